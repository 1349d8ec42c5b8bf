#!/usr/bin/env python3
"""How parse and extract_all time grows with the size of hostile inputs.

Each input family is built at two sizes (1 MB and 8 MB by default) and each
call is timed as the median of several repeats; the ratio of the two medians is
printed (linear growth gives about 8). The peak resident memory that a call at
the larger size adds on top of the process is printed too.

    python3 bench/scaling.py [--small MB] [--large MB] [--repeats N] [--family NAME]

A benchmark, not a test: it asserts nothing. Run it on a quiet machine.
"""

import argparse
import statistics
import time

import quandora

LOCALE = "pt-BR"
MB = 1024 * 1024


def fill(unit, size, head="", tail=""):
    """`head`, then `unit` repeated to about `size` bytes of UTF-8, then `tail`."""
    count = max(1, size // len(unit.encode()))
    return head + unit * count + tail


# name -> builder of a text of about `size` bytes
FAMILIES = {
    "blanks after próxima": lambda size: fill(" ", size, head="próxima", tail="x"),
    "blanks after esta": lambda size: fill(" ", size, head="esta", tail="x"),
    "blanks after em": lambda size: fill("\t", size, head="em", tail="3 dias"),
    "blanks between words": lambda size: fill(" ", size // 2, head="em") + fill(" ", size // 2, head="3", tail="dias"),
    "digit run past 64 bits": lambda size: fill("9", size, head="em ", tail=" dias"),
    "leading zeros": lambda size: fill("0", size, head="daqui ", tail="7 dias"),
    "candidate prefixes próx": lambda size: fill("próx", size),
    "candidate prefixes em": lambda size: fill("em ", size),
    "phrases qua (one per 3 bytes)": lambda size: fill("qua", size),
    "ordinals without de": lambda size: fill("segunda segunda ", size),
    "prose with phrases": lambda size: fill("Lorem ipsum, próxima sexta ou daqui 3 dias; xyz\n", size),
    "non-BMP and accented text": lambda size: fill("\U0001F600 ação próx ", size),
}


def call_parse(text):
    try:
        quandora.parse(text, LOCALE)
    except RuntimeError:
        pass


def call_extract_all(text):
    quandora.extract_all(text, LOCALE)


OPERATIONS = {"parse": call_parse, "extract_all": call_extract_all}


def median_seconds(operation, text, repeats):
    timings = []
    for _ in range(repeats):
        start = time.perf_counter()
        operation(text)
        timings.append(time.perf_counter() - start)
    return statistics.median(timings)


def resident_kib(field):
    with open("/proc/self/status") as status:
        for line in status:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    raise RuntimeError(f"no {field} in /proc/self/status")


def peak_added_mib(operation, text):
    """Peak resident memory during one call, above the resident memory before it."""
    with open("/proc/self/clear_refs", "w") as clear_refs:
        clear_refs.write("5")  # resets the peak (VmHWM) to the current size
    before = resident_kib("VmRSS")
    operation(text)
    return (resident_kib("VmHWM") - before) / 1024


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--small", type=float, default=1, help="smaller size in MB")
    parser.add_argument("--large", type=float, default=8, help="larger size in MB")
    parser.add_argument("--repeats", type=int, default=5)
    parser.add_argument("--family", action="append", help="only these families")
    args = parser.parse_args()

    small, large = int(args.small * MB), int(args.large * MB)
    families = {name: build for name, build in FAMILIES.items()
                if not args.family or name in args.family}
    print(f"sizes {args.small:g} MB and {args.large:g} MB, median of {args.repeats}; "
          f"linear growth gives a ratio of about {large / small:.1f}")
    print(f"{'family':32} {'call':12} {'small ms':>9} {'large ms':>9} {'ratio':>6} {'peak MiB':>9}")
    for name, build in families.items():
        small_text, large_text = build(small), build(large)
        for op_name, operation in OPERATIONS.items():
            t_small = median_seconds(operation, small_text, args.repeats)
            t_large = median_seconds(operation, large_text, args.repeats)
            peak = peak_added_mib(operation, large_text)
            print(f"{name:32} {op_name:12} {t_small * 1e3:9.2f} {t_large * 1e3:9.2f} "
                  f"{t_large / t_small:6.2f} {peak:9.1f}")


if __name__ == "__main__":
    main()
