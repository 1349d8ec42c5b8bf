#!/usr/bin/env python3
"""Throughput of `quandora extract` on a large file against the core's scan
of the same bytes already in memory, in the same mode.

    cmake -S . -B build/rel -DCMAKE_BUILD_TYPE=Release -DQUANDORA_BUILD_TESTS=OFF \\
          -DQUANDORA_BUILD_BENCH=ON && cmake --build build/rel
    python3 bench/cli_throughput.py [--size-mb 100] [--rounds 5] [--build build/rel]
                                    [--text prose|fortunes ...] [--jobs N] [--taskset CPUS]

Two texts: Portuguese prose with a date phrase every few words (one
paragraph repeated), and Debian's Brazilian fortunes
(/usr/share/games/fortunes/brasil, apt-get install fortunes-br; left out when
absent), each repeated to --size-mb. Each mode of the command (reader, the
default; --words; --all), as text and as --json, is timed with its output
written to /dev/null and drained through a pipe by `cat`, against
`quandora_scan_file` in the same mode. Each round times every case once,
side by side; medians are printed with the command's speed as a fraction of
the core's. A benchmark, not a test: it asserts nothing. Run it on a quiet
machine.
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
FORTUNES = Path("/usr/share/games/fortunes/brasil")

# The command's option for each mode, and quandora_scan_file's.
MODES = {"reader": ([], "--reader"), "words": (["--words"], "--words"), "all": (["--all"], "--all")}


def make_file(path: Path, size: int, text: bytes) -> None:
    if path.exists() and path.stat().st_size >= size:
        return
    path.parent.mkdir(parents=True, exist_ok=True)
    with open(path, "wb") as f:
        f.write(text * (size // len(text) + 1))


def core_mb_per_s(prefix: list[str], scan_file: Path, data: Path, mode: str) -> float:
    args = [*prefix, str(scan_file), str(data), "1", MODES[mode][1]]
    out = subprocess.run(args, check=True, capture_output=True, text=True).stdout
    return float(re.match(r"([0-9.]+) MB/s", out).group(1))


def command_mb_per_s(command: list[str], data: Path, piped: bool) -> float:
    start = time.perf_counter()
    if piped:
        producer = subprocess.Popen(command, stdout=subprocess.PIPE)
        drain = subprocess.run(["cat"], stdin=producer.stdout, stdout=subprocess.DEVNULL)
        producer.stdout.close()
        if producer.wait() != 0 or drain.returncode != 0:
            raise subprocess.CalledProcessError(producer.returncode, command)
    else:
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
    return data.stat().st_size / (time.perf_counter() - start) / 1e6


def main() -> None:
    parser = argparse.ArgumentParser()
    parser.add_argument("--size-mb", type=int, default=100)
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--build", type=Path, default=Path("build/rel"))
    parser.add_argument("--text", choices=["prose", "fortunes"], action="append")
    parser.add_argument("--mode", choices=list(MODES), action="append")
    parser.add_argument("--jobs", type=int, help="the command's -j (default: its own)")
    parser.add_argument("--taskset", help="CPU list for taskset -c, for every process timed")
    args = parser.parse_args()

    size = args.size_mb * 1_000_000
    texts = {}
    for name in args.text or ["prose", "fortunes"]:
        if name == "fortunes" and not FORTUNES.exists():
            print(f"fortunes: {FORTUNES} is missing (apt-get install fortunes-br), left out")
            continue
        data = args.build / "bench-data" / f"{name}-{args.size_mb}mb.txt"
        make_file(data, size, PARAGRAPH if name == "prose" else FORTUNES.read_bytes())
        texts[name] = data
    program = args.build / "cli" / "quandora"
    scan_file = args.build / "bench" / "quandora_scan_file"
    prefix = ["taskset", "-c", args.taskset] if args.taskset else []
    jobs = [f"-j{args.jobs}"] if args.jobs else []

    cases = {}  # (text, mode) -> {label: measure}
    for text, data in texts.items():
        for mode in args.mode or list(MODES):
            row = {"core scan": lambda d=data, m=mode: core_mb_per_s(prefix, scan_file, d, m)}
            for json in ([], ["--json"]):
                options = [*jobs, *MODES[mode][0], *json]
                command = [*prefix, str(program), "extract", "--now", "2024-05-15", *options, str(data)]
                shown = " ".join(["extract", *options])
                for piped in (False, True):
                    label = f"{shown} {'| cat' if piped else '> /dev/null'}"
                    row[label] = lambda c=command, d=data, p=piped: command_mb_per_s(c, d, p)
            cases[(text, mode)] = row

    results = {key: {label: [] for label in row} for key, row in cases.items()}
    for _ in range(args.rounds):
        for key, row in cases.items():
            for label, measure in row.items():
                results[key][label].append(measure())

    print(f"{size / 1e6:.0f} MB of each text, median of {args.rounds} rounds (MB/s, and x core scan)")
    for (text, mode), row in results.items():
        medians = {label: statistics.median(values) for label, values in row.items()}
        core = medians["core scan"]
        print(f"{text}, {mode} mode:")
        for label, value in medians.items():
            print(f"  {label:44} {value:8.1f} MB/s   {value / core:5.2f}x core")


if __name__ == "__main__":
    main()
