#!/usr/bin/env python3
"""What reader mode finds in text that has no labels, laid out for a person to judge.

    python3 bench/reader_audit.py [--quandora PATH] [--turned-down] FILE...

For each file: its size, the phrases `quandora extract` reports in reader mode (its
default) and how many that is per MB, each with the words around it; with
--turned-down, also the phrases that --words reports and reader mode does not, counted
by word, each with its words around it. Reading both lists against the labelling rule
of tests/data/reader/README.md gives the false finds per MB and the misses among the
keyword hits on any text, such as the manuals of other Debian packages (`man -l PAGE |
col -b` gives a manual page as text). A tool for looking, not a test: it asserts
nothing and judges nothing.
"""

import argparse
import collections
import json
import shutil
import subprocess
import sys
from pathlib import Path

NOW = "2024-05-15"
MB = 1e6


def finds(quandora, flags, path):
    """(start, end) byte spans of the command's finds in one file. The command exits
    with 1 when it finds nothing, as grep does."""
    run = subprocess.run([quandora, "extract", "--now", NOW, "--json", *flags, str(path)],
                         capture_output=True, text=True)
    if run.returncode not in (0, 1):
        sys.exit(run.stderr.strip() or f"quandora extract failed on {path}")
    return [(r["start"], r["end"]) for r in map(json.loads, run.stdout.splitlines())]


def context(data, start, end, width=50):
    """The find in brackets, with up to `width` bytes on each side, on one line."""
    def shown(b):
        return b.decode("utf-8", "replace").replace("\n", " ").replace("\t", " ")
    return f"{shown(data[max(0, start - width):start])}[{shown(data[start:end])}]{shown(data[end:end + width])}"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("files", nargs="+", type=Path)
    parser.add_argument("--quandora", default=shutil.which("quandora"), help="the command (default: on PATH)")
    parser.add_argument("--turned-down", action="store_true",
                        help="also list what --words reports and reader mode does not")
    args = parser.parse_args()
    if not args.quandora:
        sys.exit("no quandora command on PATH: give --quandora PATH")

    total_bytes = total_finds = 0
    for path in args.files:
        try:
            data = path.read_bytes()
        except OSError as err:
            sys.exit(f"{path}: {err.strerror}")
        reader = finds(args.quandora, [], path)
        total_bytes += len(data)
        total_finds += len(reader)
        print(f"{path}: {len(data) / MB:.2f} MB, reader mode reports {len(reader)} "
              f"({len(reader) / max(len(data) / MB, 1e-9):.1f} per MB)")
        for start, end in reader:
            print(f"  @{start:<9} {context(data, start, end)}")
        if args.turned_down:
            kept = set(reader)
            down = [s for s in finds(args.quandora, ["--words"], path) if s not in kept]
            by_word = collections.Counter(data[s:e].decode("utf-8", "replace").lower() for s, e in down)
            shown = ", ".join(f"{w} {n}" for w, n in by_word.most_common())
            print(f"  turned down ({len(down)}): {shown or 'none'}")
            for start, end in down:
                print(f"    @{start:<9} {context(data, start, end)}")
    if len(args.files) > 1:
        print(f"all: {total_bytes / MB:.2f} MB, reader mode reports {total_finds} "
              f"({total_finds / max(total_bytes / MB, 1e-9):.1f} per MB)")


if __name__ == "__main__":
    main()
