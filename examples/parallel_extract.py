"""Find the date phrases of many text files in parallel processes.

    python examples/parallel_extract.py [--reference YYYY-MM-DD] [--jobs N] FILE...

Prints one line per phrase found, in file order and text order: the file and
line number, a tab, and the day the phrase names from the reference date
(default: today) as YYYY-MM-DD, or "no such day" (a fifth Monday of a month
that has four) or "out of range" (a day beyond the year 9999).

Every call of quandora holds the interpreter's lock, so threads would take
turns; processes run side by side. Each file is one task of a process pool.
"""

import argparse
import concurrent.futures
import datetime
import itertools
import os
import sys

import quandora


def resolve(expr, reference):
    """The day an expression names, as text."""
    try:
        day = expr.relative_to(reference)
    except OverflowError:
        return "out of range"
    return "no such day" if day is None else day.isoformat()


def dates_in_lines(lines, reference):
    """(line number, day) for every phrase of the lines, numbered from 1.

    No phrase holds a line feed, so reading line by line finds exactly the
    phrases of the whole text, and keeps each call small.
    """
    return [
        (number, resolve(expr, reference))
        for number, line in enumerate(lines, 1)
        for expr in quandora.extract_all(line, "pt-BR")
    ]


def dates_in_file(path, reference):
    """Runs in a worker process. Expressions cannot be pickled, so they are
    resolved here and only plain values go back to the parent."""
    with open(path, encoding="utf-8", errors="replace") as file:
        return dates_in_lines(file, reference)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n", 1)[0])
    parser.add_argument("files", nargs="+", metavar="FILE")
    parser.add_argument("--reference", type=datetime.date.fromisoformat,
                        default=datetime.date.today(), help="YYYY-MM-DD (default: today)")
    parser.add_argument("--jobs", type=int, default=None,
                        help="worker processes (default: one per CPU)")
    args = parser.parse_args(argv)

    jobs = args.jobs or os.cpu_count() or 1
    # Several files per task when there are many keep the cost of sending
    # tasks low, while four tasks per process still balance the load.
    chunksize = max(1, len(args.files) // (4 * jobs))
    with concurrent.futures.ProcessPoolExecutor(max_workers=jobs) as pool:
        results = pool.map(dates_in_file, args.files, itertools.repeat(args.reference),
                           chunksize=chunksize)
        for path, found in zip(args.files, results):
            sys.stdout.write("".join(f"{path}:{number}\t{day}\n" for number, day in found))


if __name__ == "__main__":
    main()
