#!/usr/bin/env python3
"""Throughput of `quandora extract` on a large file against the core's scan
of the same bytes already in memory.

    cmake -S . -B build/rel -DCMAKE_BUILD_TYPE=Release -DQUANDORA_BUILD_TESTS=OFF \\
          -DQUANDORA_BUILD_BENCH=ON && cmake --build build/rel
    python3 bench/cli_throughput.py [--size-mb 100] [--rounds 5] [--build build/rel]

The file is Portuguese prose with a date phrase now and then. Each round
times the core once and each command line once, side by side; medians are
printed with the command's speed as a fraction of the core's. A benchmark,
not a test: it asserts nothing. Run it on a quiet machine.
"""

import argparse
import re
import statistics
import subprocess
import time
from pathlib import Path

PARAGRAPH = (
    "Oi Ana, tudo bem? Recebi o relatório ontem e achei ótimo. Podemos conversar "
    "amanhã de manhã ou, se preferir, na próxima sexta depois do almoço. O prazo "
    "final é daqui 15 dias, então temos tempo. A reunião do conselho será na "
    "primeira segunda de março, como sempre. Abraços, João.\n"
).encode()


def make_file(path: Path, size: int) -> None:
    if path.exists() and path.stat().st_size >= size:
        return
    path.parent.mkdir(parents=True, exist_ok=True)
    with open(path, "wb") as f:
        f.write(PARAGRAPH * (size // len(PARAGRAPH) + 1))


def core_mb_per_s(scan_file: Path, data: Path, words: bool) -> float:
    args = [str(scan_file), str(data), "1"] + (["--words"] if words else [])
    out = subprocess.run(args, check=True, capture_output=True, text=True).stdout
    return float(re.match(r"([0-9.]+) MB/s", out).group(1))


def command_mb_per_s(program: Path, data: Path, extra: list[str]) -> float:
    start = time.perf_counter()
    subprocess.run([str(program), "extract", "--now", "2024-05-15", *extra, str(data)],
                   check=True, stdout=subprocess.DEVNULL)
    return data.stat().st_size / (time.perf_counter() - start) / 1e6


def main() -> None:
    parser = argparse.ArgumentParser()
    parser.add_argument("--size-mb", type=int, default=100)
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--build", type=Path, default=Path("build/rel"))
    args = parser.parse_args()

    data = args.build / "bench-data" / f"prose-{args.size_mb}mb.txt"
    make_file(data, args.size_mb * 1_000_000)
    program = args.build / "cli" / "quandora"
    scan_file = args.build / "bench" / "quandora_scan_file"

    cases = {
        "core scan": lambda: core_mb_per_s(scan_file, data, False),
        "quandora extract": lambda: command_mb_per_s(program, data, []),
        "quandora extract --json": lambda: command_mb_per_s(program, data, ["--json"]),
        "core scan, word mode": lambda: core_mb_per_s(scan_file, data, True),
        "quandora extract --words": lambda: command_mb_per_s(program, data, ["--words"]),
    }
    results = {name: [] for name in cases}
    for _ in range(args.rounds):
        for name, measure in cases.items():
            results[name].append(measure())

    medians = {name: statistics.median(values) for name, values in results.items()}
    print(f"{data.stat().st_size / 1e6:.0f} MB, median of {args.rounds} rounds")
    for name, value in medians.items():
        base = medians["core scan, word mode" if "word" in name else "core scan"]
        print(f"  {name:28} {value:8.1f} MB/s   core / this = {base / value:.2f}")


if __name__ == "__main__":
    main()
