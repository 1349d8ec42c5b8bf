#!/usr/bin/env python3
"""quandora side by side with two pure-Python date parsers and with floors.

Every figure is the median of several rounds, and every round times all the
contestants of a row one after the other, so a ratio compares timings taken
moments apart on the same machine. Figures are printed as ratios:

- parse: time per call of each phrase of the README, against one call of
  datetime.date(2024, 5, 15);
- relative_to: against d + td (a date plus a timedelta made beforehand);
- parse and relative_to with the phrases and the dates varied from call to
  call, nothing made beforehand: each parse against a datetime.date(y, m, d)
  of varied parts, each relative_to against d + timedelta(days=3) of a varied
  d, both sides looping over the same list;
- extract_all: MB/s on a real text, against text.encode('utf-8') of the same
  str, and against a two-keyword re scan;
- extract_all on each kind of str the interpreter stores (one, two and four
  bytes per character: the same text as it is, with curly quotes, and with
  an emoji on every 20th line as well), against text.encode('utf-8') of the
  same str; and on one short message of each kind, against message.split();
- the peers, dateparser (search_dates) and parsedatetime (nlp), on the same
  phrases and on a slice of the same text (they are too slow for all of it);
- MB/s against input size, 1 KB to 64 MB;
- peak memory of extract_all on the 10 MB text (tracemalloc and RSS).

Its dependencies are not the module's:

    python -m pip install . dateparser parsedatetime matplotlib
    python bench/compare.py [--quick] [--plot docs/performance.png]

The text is the `brasil` file of Debian's fortunes-br package
(apt-get install fortunes-br), repeated to 10 MB.
"""

from __future__ import annotations

import argparse
import datetime
import gc
import re
import statistics
import time
import tracemalloc

import quandora

LOCALE = "pt-BR"
FORTUNES = "/usr/share/games/fortunes/brasil"
NOW = datetime.date(2024, 5, 15)
README_PHRASES = [
    "hoje", "amanhã", "depois de amanhã", "daqui 3 dias", "em dez dias", "sexta",
    "esta sexta-feira", "próxima sexta", "prox. dom", "primeira segunda de março",
    "terceiro domingo de out.",
]
MB = 1_000_000


def per_call(fn, loops):
    """Seconds per call of fn, timed over `loops` calls."""
    start = time.perf_counter()
    for _ in range(loops):
        fn()
    return (time.perf_counter() - start) / loops


def side_by_side(contestants, loops, rounds):
    """Median seconds per call of each contestant, timed in alternation."""
    samples = {name: [] for name in contestants}
    for _ in range(rounds):
        for name, (fn, n) in contestants.items():
            samples[name].append(per_call(fn, n if n else loops))
    return {name: statistics.median(times) for name, times in samples.items()}


def load_text(size, rewrite=lambda base: base):
    """The text, rewritten by `rewrite`, repeated to `size` characters."""
    with open(FORTUNES, encoding="utf-8") as f:
        base = rewrite(f.read())
    return (base * (size // len(base.encode()) + 1))[: size]


def curly_quotes(text):
    """Straight double quotes made curly, opening and closing in turn: a str
    of two bytes per character."""
    parts = text.split('"')
    return "".join(part + ("\u201c" if i % 2 == 0 else "\u201d") for i, part in enumerate(parts[:-1])) + parts[-1]


def emoji_lines(text):
    """An emoji at the end of every 20th line: a str of four bytes per character."""
    lines = curly_quotes(text).split("\n")
    return "\n".join(line + "\U0001F600" * (i % 20 == 19) for i, line in enumerate(lines))


# The kinds of str the interpreter stores, each the fortunes text.
STR_KINDS = {
    "one byte (as it is)": lambda text: text,
    "two bytes (curly quotes)": curly_quotes,
    "four bytes (emoji)": emoji_lines,
}

# Short messages of each kind, 20 to 120 bytes of UTF-8.
MESSAGES = {
    "ascii": ["see you tomorrow at 10", "please call me today, ok", "meet me next friday!",
              "o prazo acaba daqui 3 dias, ok?"],
    "one byte": ["reunião amanhã às 10h", "te vejo na próxima sexta, ok?", "o prazo é daqui 3 dias",
                 "ligo hoje à noite, ok?"],
    "two bytes": ["pagamento até o terceiro domingo de out. — obrigado", "“hoje” não dá, só depois de amanhã",
                  "entrega em dez dias – frete grátis"],
    "four bytes": ["festa no sábado 🎉", "👍 combinado, próxima segunda às 9h", "😀 até amanhã, então!"],
}


def status_kib(field):
    """A memory figure of this process from /proc/self/status, in KiB."""
    with open("/proc/self/status") as status:
        for line in status:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    return 0


def reset_rss_peak():
    with open("/proc/self/clear_refs", "w") as f:
        f.write("5")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--quick", action="store_true", help="fewer rounds and sizes")
    parser.add_argument("--plot", help="write a PNG of the figures to this path")
    args = parser.parse_args()
    rounds = 5 if args.quick else 11

    import dateparser
    import parsedatetime
    from dateparser.search import search_dates

    base = datetime.datetime(2024, 5, 15)
    dp_settings = {"RELATIVE_BASE": base, "PREFER_DATES_FROM": "future"}
    pdt = parsedatetime.Calendar(parsedatetime.Constants("pt_BR"))
    dateparser.parse("amanhã", languages=["pt"], settings=dp_settings)  # warm its caches

    figures = {}

    # ---- parse -------------------------------------------------------------
    print("parse: time per call, and ratio to datetime.date(2024, 5, 15)")
    print(f"{'phrase':28} {'quandora':>10} {'ratio':>6} {'dateparser':>11} {'ratio':>7} "
          f"{'parsedatetime':>13} {'ratio':>7}")
    date = datetime.date
    parse_rows = []
    for phrase in README_PHRASES:
        t = side_by_side({
            "floor": (lambda: date(2024, 5, 15), 0),
            "quandora": (lambda: quandora.parse(phrase, LOCALE), 0),
            "dateparser": (lambda: dateparser.parse(phrase, languages=["pt"], settings=dp_settings), 20),
            "parsedatetime": (lambda: pdt.parse(phrase, base), 200),
        }, loops=20_000, rounds=rounds)
        parse_rows.append((phrase, t))
        print(f"{phrase:28} {t['quandora'] * 1e9:8.0f}ns {t['quandora'] / t['floor']:6.2f} "
              f"{t['dateparser'] * 1e6:9.0f}us {t['dateparser'] / t['floor']:7.0f} "
              f"{t['parsedatetime'] * 1e6:11.1f}us {t['parsedatetime'] / t['floor']:7.0f}")
    figures["parse"] = parse_rows

    # ---- relative_to -------------------------------------------------------
    # One expression of each way of resolving: a day count, a weekday of next
    # week, and an ordinal weekday of a month (which decodes the reference
    # date's year and the result). The first is the headline figure.
    d, td = NOW, datetime.timedelta(days=3)
    print("\nrelative_to: time per call, and ratio to d + td")
    for phrase in ["daqui 3 dias", "próxima sexta", "primeira segunda de março"]:
        expr = quandora.parse(phrase, LOCALE)
        t = side_by_side({"floor": (lambda: d + td, 0), "quandora": (lambda: expr.relative_to(d), 0)},
                         loops=50_000, rounds=rounds)
        print(f"{phrase:28} {t['quandora'] * 1e9:8.0f}ns {t['quandora'] / t['floor']:6.2f} "
              f"(d + td: {t['floor'] * 1e9:.0f} ns)")
        figures.setdefault("relative_to", t)

    # ---- parse and relative_to, varied ------------------------------------
    # Every call differs from the one before: its phrase, its reference date,
    # the floor's parts. Both sides run the same comprehension over the same
    # list of rows, so the loop's own cost falls on both.
    dates = [NOW + datetime.timedelta(days=37 * k) for k in range(len(README_PHRASES) * 3)]
    rows = [(phrase, quandora.parse(phrase, LOCALE), day, day.year, day.month, day.day)
            for phrase, day in zip(README_PHRASES * 3, dates)]
    timedelta = datetime.timedelta
    print(f"\nvaried: {len(rows)} calls of different phrases and dates, time per call")
    for what, floor_name, floor, ours in [
        ("parse", "date(y, m, d)", lambda: [date(y, m, d) for p, e, n, y, m, d in rows],
         lambda: [quandora.parse(p, LOCALE) for p, e, n, y, m, d in rows]),
        ("relative_to", "d + timedelta(days=3)", lambda: [n + timedelta(days=3) for p, e, n, y, m, d in rows],
         lambda: [e.relative_to(n) for p, e, n, y, m, d in rows]),
    ]:
        t = side_by_side({"floor": (floor, 0), "quandora": (ours, 0)}, loops=2_000, rounds=rounds)
        print(f"{what:14} {t['quandora'] / len(rows) * 1e9:6.0f}ns {t['quandora'] / t['floor']:6.2f} "
              f"({floor_name}: {t['floor'] / len(rows) * 1e9:.0f} ns)")
        figures[f"varied {what}"] = t

    # ---- extract_all on the 10 MB text --------------------------------------
    text = load_text(10 * MB)
    size = len(text.encode())
    two_keywords = re.compile("hoje|amanhã")
    t = side_by_side({
        "encode": (lambda: text.encode("utf-8"), 3),
        "re": (lambda: sum(1 for _ in two_keywords.finditer(text)), 1),
        "quandora": (lambda: quandora.extract_all(text, LOCALE), 3),
    }, loops=3, rounds=rounds)
    print(f"\nextract_all on {size / MB:.1f} MB of fortunes-br text ({len(quandora.extract_all(text, LOCALE))} phrases):")
    for name in ("quandora", "encode", "re"):
        print(f"  {name:10} {size / t[name] / MB:8.1f} MB/s  time ratio to encode {t[name] / t['encode']:5.2f}")
    sample = text[:2_000]
    sample_size = len(sample.encode())
    peers = side_by_side({
        "quandora": (lambda: quandora.extract_all(sample, LOCALE), 2_000),
        "dateparser": (lambda: search_dates(sample, languages=["pt"], settings=dp_settings), 1),
        "parsedatetime": (lambda: pdt.nlp(sample, base), 3),
    }, loops=1, rounds=3 if args.quick else 5)
    print(f"  on its first {sample_size} bytes, MB/s and time ratio to quandora:")
    for name in ("quandora", "dateparser", "parsedatetime"):
        print(f"  {name:13} {sample_size / peers[name] / MB:10.3f} MB/s  {peers[name] / peers['quandora']:9.0f}x")
    figures["scan"] = {name: size / t[name] / MB for name in t}
    figures["scan_peers"] = {name: sample_size / peers[name] / MB for name in peers}

    # ---- the kinds of str -----------------------------------------------------
    # An ASCII str is read in place; any other is converted from the
    # interpreter's fixed-width storage, a piece at a time.
    print("\nextract_all on each kind of str, time ratio to text.encode('utf-8') of the same str:")
    kinds = {}
    for name, rewrite in STR_KINDS.items():
        kind_text = load_text(10 * MB, rewrite)
        t = side_by_side({
            "encode": (lambda: kind_text.encode("utf-8"), 3),
            "quandora": (lambda: quandora.extract_all(kind_text, LOCALE), 3),
        }, loops=3, rounds=rounds)
        kinds[name] = t["quandora"] / t["encode"]
        print(f"  {name:26} {t['quandora'] * 1e3:7.2f} ms  encode {t['encode'] * 1e3:7.2f} ms  "
              f"ratio {kinds[name]:5.2f}")
    figures["kinds"] = kinds

    print("\nextract_all on one short message, time ratio to message.split():")
    messages = {}
    for kind, texts in MESSAGES.items():
        for message in texts:
            t = side_by_side({
                "split": (lambda: message.split(), 0),
                "quandora": (lambda: quandora.extract_all(message, LOCALE), 0),
            }, loops=20_000, rounds=rounds)
            messages.setdefault(kind, []).append(t["quandora"] / t["split"])
            print(f"  {kind:10} {len(message.encode()):4} B  {t['quandora'] * 1e9:6.0f} ns  "
                  f"split {t['split'] * 1e9:5.0f} ns  ratio {t['quandora'] / t['split']:5.2f}  {message!r}")
    figures["messages"] = messages

    # ---- MB/s against size ---------------------------------------------------
    sizes = [1_000, 16_000, 256_000, 4 * MB] + ([] if args.quick else [64 * MB])
    scaling = []
    print("\nMB/s against input size (extract_all, encode):")
    for n in sizes:
        chunk = load_text(n)
        loops = max(1, 2 * MB // n)
        t = side_by_side({
            "encode": (lambda: chunk.encode("utf-8"), loops),
            "quandora": (lambda: quandora.extract_all(chunk, LOCALE), loops),
        }, loops=loops, rounds=3 if n >= 4 * MB else rounds)
        nbytes = len(chunk.encode())
        row = {name: nbytes / t[name] / MB for name in t}
        scaling.append((nbytes, row))
        print(f"  {nbytes:>10} bytes  quandora {row['quandora']:8.1f}  encode {row['encode']:8.1f}  "
              f"time ratio {t['quandora'] / t['encode']:5.2f}")
    figures["scaling"] = scaling

    # ---- memory ------------------------------------------------------------
    gc.collect()
    tracemalloc.start()
    found = quandora.extract_all(text, LOCALE)
    traced_peak = tracemalloc.get_traced_memory()[1]
    tracemalloc.stop()
    del found
    gc.collect()
    reset_rss_peak()
    before = status_kib("VmRSS")
    found = quandora.extract_all(text, LOCALE)
    rss_added = status_kib("VmHWM") - before
    results = len(found) * (found[0].__sizeof__() + 8) if found else 0
    print(f"\nextract_all on the {size / MB:.1f} MB text: {len(found)} results (~{results / MB:.2f} MB of objects "
          f"and list slots)\n  tracemalloc peak {traced_peak / MB:.2f} MB, resident peak added "
          f"{rss_added / 1024:.2f} MiB (the text itself: {size / MB:.1f} MB, held by the caller)")
    figures["memory"] = {"traced_peak": traced_peak, "rss_added_kib": rss_added, "results": results}

    if args.plot:
        plot(figures, args.plot)
        print(f"\nwrote {args.plot}")


def plot(figures, path):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    fig, axes = plt.subplots(1, 4, figsize=(21, 5.2))

    ax = axes[0]
    rows = figures["parse"]
    names = [p for p, _ in rows]
    y = range(len(rows))
    for offset, (key, label) in enumerate([("quandora", "quandora"), ("floor", "datetime.date(...)"),
                                           ("parsedatetime", "parsedatetime"), ("dateparser", "dateparser")]):
        ax.barh([i + offset * 0.2 for i in y], [t[key] * 1e6 for _, t in rows], height=0.2, label=label)
    ax.set_yticks([i + 0.3 for i in y], names, fontsize=8)
    ax.set_xscale("log")
    ax.set_xlabel("time per parse call (µs, log)")
    ax.legend(fontsize=8, loc="upper center", bbox_to_anchor=(0.5, -0.14), ncol=2)
    ax.set_title("parse, one phrase")

    ax = axes[1]
    scan = figures["scan"]
    peers = figures["scan_peers"]
    labels = ["quandora\nextract_all", "str.encode", "re,\n2 words", "date-\nparser", "parse-\ndatetime"]
    values = [scan["quandora"], scan["encode"], scan["re"], peers["dateparser"], peers["parsedatetime"]]
    ax.bar(labels, values, color=["C0", "C1", "C1", "C3", "C2"])
    ax.set_yscale("log")
    ax.set_ylabel("MB/s (log)")
    ax.set_title("scanning Portuguese prose")
    ax.tick_params(axis="x", labelsize=8)

    ax = axes[2]
    sizes = [n for n, _ in figures["scaling"]]
    for key, label in [("quandora", "quandora extract_all"), ("encode", "str.encode")]:
        ax.plot(sizes, [row[key] for _, row in figures["scaling"]], marker="o", label=label)
    ax.set_xscale("log")
    ax.set_xlabel("input size (bytes, log)")
    ax.set_ylabel("MB/s")
    ax.legend(fontsize=8)
    ax.set_title("MB/s against input size")

    ax = axes[3]
    kinds = figures["kinds"]
    messages = figures["messages"]
    labels = [f"10 MB, {name}" for name in kinds] + [f"message, {kind}" for kind in messages]
    values = list(kinds.values()) + [max(ratios) for ratios in messages.values()]
    ax.barh(labels, values, color=["C0"] * len(kinds) + ["C2"] * len(messages))
    ax.axvline(1.0, color="grey", linewidth=0.8)
    ax.invert_yaxis()
    ax.tick_params(axis="y", labelsize=8)
    ax.set_xlabel("time ratio: 10 MB to str.encode,\nthe worst message to str.split")
    ax.set_title("each kind of str")

    fig.suptitle("quandora against pure-Python peers and floors (medians, one process)")
    fig.tight_layout()
    fig.savefig(path, dpi=110)


if __name__ == "__main__":
    main()
