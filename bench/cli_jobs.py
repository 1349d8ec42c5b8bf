#!/usr/bin/env python3
"""`quandora extract -j 2` against `-j 1`: wall-clock time on files of
unequal size, on one large file, and on the same large file as a stream, the
output drained through a pipe.

    cmake -S . -B build/rel -DCMAKE_BUILD_TYPE=Release -DQUANDORA_BUILD_TESTS=OFF \\
          && cmake --build build/rel --target quandora_cli
    python3 bench/cli_jobs.py [--size-mb 1024] [--rounds 5] [--build build/rel] [--mode ...]

The text is the Brazilian fortunes of Debian's fortunes-br package
(/usr/share/games/fortunes/brasil: apt-get install fortunes-br) repeated:
one file of --size-mb, and ten files whose sizes double from one to the next
and add up to a third of it. Each round runs -j 1 and -j 2 of every case
one after the other, in alternating order; medians are printed with the
ratio -j 1 / -j 2 and the CPU time of each. The load average is printed
before and after: two threads gain only what the machine has free. A
benchmark, not a test: it asserts nothing.
"""

import argparse
import os
import resource
import statistics
import subprocess
import time
from pathlib import Path

FORTUNES = Path("/usr/share/games/fortunes/brasil")


def make_file(path: Path, size: int, text: bytes) -> None:
    if path.exists() and path.stat().st_size == size:
        return
    path.parent.mkdir(parents=True, exist_ok=True)
    with open(path, "wb") as f:
        left = size
        while left > 0:
            f.write(text[:left])
            left -= len(text)


def run(command: str) -> tuple[float, float]:
    """Wall-clock and CPU seconds (user and system, of every process) of a
    shell pipeline."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    subprocess.run(["bash", "-c", "set -o pipefail; " + command], check=True)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return wall, (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


def load() -> str:
    return " ".join(f"{value:.2f}" for value in os.getloadavg())


def main() -> None:
    parser = argparse.ArgumentParser()
    parser.add_argument("--size-mb", type=int, default=1024)
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--build", type=Path, default=Path("build/rel"))
    parser.add_argument("--mode", default="", help="extra options of extract: --words, --all, --json")
    args = parser.parse_args()

    text = FORTUNES.read_bytes()
    data = args.build / "bench-data"
    big = data / f"fortunes-{args.size_mb}mb.txt"
    make_file(big, args.size_mb << 20, text)
    # Ten files, each twice the one before, a third of the large one in all.
    unit = (args.size_mb << 20) // 3 // 1023
    files = [data / "files" / f"{i:02}.txt" for i in range(10)]
    for i, path in enumerate(files):
        make_file(path, unit << i, text)

    program = (args.build / "cli" / "quandora").resolve()
    extract = f"{program} extract --now 2024-05-15 {args.mode}"
    names = " ".join(str(path) for path in files)
    cases = {
        "10 files of unequal size": lambda jobs: f"{extract} -j{jobs} {names} | cat > /dev/null",
        f"one file of {args.size_mb} MB": lambda jobs: f"{extract} -j{jobs} {big} | cat > /dev/null",
        f"a stream of {args.size_mb} MB": lambda jobs: f"cat {big} | {extract} -j{jobs} | cat > /dev/null",
    }

    print(f"load average before: {load()}")
    times = {(case, jobs): [] for case in cases for jobs in (1, 2)}
    for round_ in range(args.rounds):
        for case, command in cases.items():
            for jobs in (1, 2) if round_ % 2 == 0 else (2, 1):
                times[case, jobs].append(run(command(jobs)))
    print(f"load average after:  {load()}")
    print(f"medians of {args.rounds} rounds, {args.mode or 'reader mode'}:")
    for case in cases:
        one = statistics.median(wall for wall, _ in times[case, 1])
        two = statistics.median(wall for wall, _ in times[case, 2])
        cpu_one = statistics.median(cpu for _, cpu in times[case, 1])
        cpu_two = statistics.median(cpu for _, cpu in times[case, 2])
        print(f"  {case:28} -j1 {one:6.2f} s (cpu {cpu_one:5.2f} s)   -j2 {two:6.2f} s (cpu {cpu_two:5.2f} s)"
              f"   -j1/-j2 = {one / two:.2f}")


if __name__ == "__main__":
    main()
