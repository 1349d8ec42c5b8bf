#!/usr/bin/env python3
"""One machine's cores through each way of scaling out: processes, the
command, Spark and Dask, on a corpus of at least 200 MB.

    python bench/scaling_out.py [--size-mb 200] [--files 8] [--repeats 2]
                                [--quandora PATH] [--only NAME]

Run it with the Python of an environment that has quandora, pyspark, pandas,
pyarrow and dask[distributed] (scripts/check-clusters makes one:
build/clusters-venv), and Java 17 or later.

The corpus is Debian's fortunes-br text (/usr/share/games/fortunes/brasil)
repeated, in a temporary folder, two ways:

- files: FILES files of text. Every phrase of every file with its date:
  through the module (per line, as examples/parallel_extract.py reads, and
  per file), through the command (one run per file in turn, its JSON read
  as the cluster examples' workers read it; `quandora extract -j N` over all
  the files, its JSON to /dev/null, when the command has -j), and through
  examples/spark_extract.py and examples/dask_extract.py;
- messages: a Parquet table of the same text, a line per message, each with
  its own reference date; the dates of each message as a new column, through
  the module in one process and through the two examples.

Each engine runs in a process of its own: its start-up is timed apart, then
each job REPEATS times, and the best is kept (the first pays for starting
the workers). MB/s counts the corpus's bytes; speed-up is against the row
named in its last column. Spark's local[N] and Dask's N
workers give N cores; the machine's other work shares them too. A
benchmark, not a test: it asserts nothing. Run it on a quiet machine.
"""

import argparse
import datetime
import json
import multiprocessing
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT / "examples"))

import date_finds  # noqa: E402
import parallel_extract  # noqa: E402
import quandora  # noqa: E402

FORTUNES = pathlib.Path("/usr/share/games/fortunes/brasil")
REFERENCE = datetime.date(2024, 5, 15)
MB = 1_000_000


# ---- the corpus ----------------------------------------------------------------

def make_corpus(folder, size, files):
    """FILES files of the fortunes text, together at least SIZE bytes, and a
    table of their lines as messages. Returns (paths, table, text bytes)."""
    text = FORTUNES.read_bytes()
    copies = -(-size // (files * len(text)))
    paths = []
    for number in range(files):
        path = folder / f"fortunes-{number:02d}.txt"
        path.write_bytes(text * copies)
        paths.append(str(path))
    table = folder / "messages.parquet"
    write_messages(text.decode("utf-8"), files * copies, table)
    return paths, str(table), files * copies * len(text)


def write_messages(text, copies, path):
    """Each line a message, sent on one of 1000 days, in row groups of
    128 Ki rows (one write of many small tables would give a row group for
    each, and Dask a partition for each)."""
    import pyarrow as pa
    import pyarrow.parquet as pq

    lines = text.split("\n")
    first = datetime.date(2020, 1, 1)
    days = [first + datetime.timedelta(days=n % 1000) for n in range(len(lines))]
    chunk = pa.table({"text": lines, "sent": pa.array(days, pa.date32())})
    pq.write_table(pa.concat_tables([chunk] * copies), path, row_group_size=128 * 1024)


# ---- one process ----------------------------------------------------------------

def module_per_line(path):
    return len(parallel_extract.dates_in_file(path, REFERENCE))


def module_per_file(path):
    with open(path, encoding="utf-8", errors="replace") as file:
        text = file.read()
    return len([date_finds.resolve(expr, REFERENCE)
                for expr in quandora.extract_all(text, "pt-BR")])


def command_per_file(paths, command):
    return sum(1 for path in paths for _ in date_finds.finds_in_file(path, REFERENCE, command))


def messages_in_process(table):
    import pyarrow.parquet as pq

    count = 0
    for batch in pq.ParquetFile(table).iter_batches(batch_size=64 * 1024):
        count += len(date_finds.message_dates_array(batch.column("text"), batch.column("sent")))
    return count


def best_of(repeats, job):
    times = []
    for _ in range(repeats):
        begun = time.perf_counter()
        job()
        times.append(time.perf_counter() - begun)
    return min(times)


# ---- engines, each in a process of its own ----------------------------------

def cpu_seconds():
    """CPU seconds of this process and its descendants, the JVM's ("java")
    apart from the rest, read from /proc. A process that ended counts in
    its parent once reaped."""
    ticks = os.sysconf("SC_CLK_TCK")
    parent, used = {}, {}
    for entry in os.scandir("/proc"):
        if not entry.name.isdigit():
            continue
        try:
            stat = pathlib.Path(entry.path, "stat").read_text()
        except OSError:
            continue
        name, fields = stat[stat.index("(") + 1:stat.rindex(")")], stat[stat.rindex(")") + 2:].split()
        pid = int(entry.name)
        parent[pid] = int(fields[1])
        used[pid] = (name, sum(map(int, fields[11:15])) / ticks)  # utime stime cutime cstime
    ours, total = {os.getpid()}, {"java": 0.0, "other": 0.0}
    for pid in sorted(parent):  # a child's number is seldom below its parent's; check all
        chain, at = [], pid
        while at in parent and at not in ours and at > 1:
            chain.append(at)
            at = parent[at]
        if at in ours:
            ours.update(chain)
    for pid in ours:
        if pid in used:
            name, seconds = used[pid]
            total["java" if name == "java" else "other"] += seconds
    return total


def jvm_share(job):
    """Runs job; the JVM's part of the CPU time it took, all processes
    counted."""
    before = cpu_seconds()
    job()
    after = cpu_seconds()
    java, other = (after[kind] - before[kind] for kind in ("java", "other"))
    return java / (java + other) if java + other else 0.0


def run_spark(master, paths, table, command, repeats, scratch):
    import spark_extract

    begun = time.perf_counter()
    spark = spark_extract.start_session(master, "scaling_out")
    width = spark.sparkContext.defaultParallelism
    spark.sparkContext.parallelize(range(width), width).map(abs).count()  # the workers started
    startup = time.perf_counter() - begun
    result = {"startup": startup}

    def files():
        spark_extract.file_finds(spark, paths, REFERENCE, command) \
            .write.mode("overwrite").parquet(scratch + "/finds")

    def messages():
        spark_extract.with_message_dates(spark.read.parquet(table)) \
            .write.mode("overwrite").parquet(scratch + "/messages")

    try:
        for name, job in (("files", files), ("messages", messages)):
            result[name] = best_of(repeats, job)
            result[name + " jvm"] = jvm_share(job)
    finally:
        spark.stop()
    return result


def run_dask(workers, paths, table, command, repeats, scratch):
    import dask_extract

    def write(frame, name):
        shutil.rmtree(os.path.join(scratch, name), ignore_errors=True)
        dask_extract.write_parquet(frame, os.path.join(scratch, name))

    begun = time.perf_counter()
    client = dask_extract.start_client(workers)
    client.run(lambda: None)
    startup = time.perf_counter() - begun
    try:
        files = best_of(repeats, lambda: write(
            dask_extract.file_finds(paths, REFERENCE, command), "finds"))
        messages = best_of(repeats, lambda: write(dask_extract.with_message_dates(
            dask_extract.read_messages(table)), "messages"))
    finally:
        dask_extract.stop_client(client)
    return {"startup": startup, "files": files, "messages": messages}


def engine_in_child(engine, width, paths, table, command, repeats, scratch):
    """Runs one engine with WIDTH cores in a fresh interpreter: a JVM or a
    cluster of its own, and nothing left running after it."""
    request = json.dumps({"engine": engine, "width": width, "paths": paths, "table": table,
                          "command": command, "repeats": repeats, "scratch": scratch})
    result = subprocess.run([sys.executable, __file__, "--child", request],
                            capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"{engine} ({width}) failed:\n{result.stderr[-3000:]}")
    return json.loads(result.stdout.strip().splitlines()[-1])


def child(request):
    request = json.loads(request)
    os.makedirs(request["scratch"], exist_ok=True)
    arguments = (request["paths"], request["table"], request["command"], request["repeats"],
                 request["scratch"])
    if request["engine"] == "spark":
        result = run_spark(f"local[{request['width']}]", *arguments)
    else:
        result = run_dask(request["width"], *arguments)
    print(json.dumps(result))


# ---- the table ----------------------------------------------------------------

def command_has_jobs(command):
    help_text = subprocess.run([command, "extract", "--help"], capture_output=True,
                               text=True).stdout
    return re.search(r"(^|[\s,\[])-j\b", help_text, re.MULTILINE) is not None


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n", 1)[0])
    parser.add_argument("--size-mb", type=int, default=200)
    parser.add_argument("--files", type=int, default=8)
    parser.add_argument("--repeats", type=int, default=2)
    parser.add_argument("--quandora", default=None,
                        help="the command (default: the one beside this Python)")
    parser.add_argument("--only", choices=["processes", "command", "spark", "dask"],
                        action="append", help="run only these rows (may repeat)")
    parser.add_argument("--child", help=argparse.SUPPRESS)
    args = parser.parse_args()
    if args.child:
        return child(args.child)
    if not FORTUNES.exists():
        sys.exit(f"{FORTUNES} is missing: apt-get install fortunes-br")
    command = args.quandora or date_finds.quandora_command()
    wanted = set(args.only or ["processes", "command", "spark", "dask"])

    rows = []  # (shape, run, workers, seconds, baseline run)
    baselines = {}

    def add(shape, run, workers, seconds, baseline=None):
        if baseline is None:
            baselines[shape, run] = seconds
        rows.append((shape, run, workers, seconds, baseline))

    with tempfile.TemporaryDirectory(prefix="scaling_out-") as folder:
        folder = pathlib.Path(folder)
        paths, table, size = make_corpus(folder, args.size_mb * MB, args.files)
        print(f"corpus: {size / MB:.0f} MB in {len(paths)} files, and as "
              f"{os.path.getsize(table) / MB:.0f} MB of Parquet messages; "
              f"{os.cpu_count()} cores, load average {os.getloadavg()[0]:.1f}", flush=True)
        repeats = args.repeats
        in_process = "one process, module per file"
        by_command = "one process, command per file"
        messages_base = "one process, module per message"

        if "processes" in wanted:
            add("files", "one process, module per line", 1,
                best_of(repeats, lambda: [module_per_line(path) for path in paths]),
                in_process)
            add("files", in_process, 1,
                best_of(repeats, lambda: [module_per_file(path) for path in paths]))
            with multiprocessing.Pool(2) as pool:
                pool.map(abs, [0, 0])  # both workers started
                add("files", "multiprocessing, module per file", 2,
                    best_of(repeats, lambda: pool.map(module_per_file, paths, chunksize=1)),
                    in_process)
            add("messages", messages_base, 1,
                best_of(repeats, lambda: messages_in_process(table)))
        if wanted & {"command", "spark", "dask"}:
            add("files", by_command, 1, best_of(repeats, lambda: command_per_file(paths, command)))
        if "command" in wanted:
            if command_has_jobs(command):
                # The command alone, its JSON read by nobody: against itself.
                for jobs in (1, 2):
                    argv = [command, "extract", "-j", str(jobs), "--json",
                            "--now", REFERENCE.isoformat(), "--", *paths]
                    add("files", f"quandora extract -j {jobs}", jobs, best_of(
                        repeats, lambda: subprocess.run(argv, stdout=subprocess.DEVNULL,
                                                        check=False)),
                        None if jobs == 1 else "quandora extract -j 1")
            else:
                rows.append(("files", "quandora extract -j 1, -j 2", None, None, "skipped"))
        startups, shares = [], []
        for engine, label in (("spark", "Spark local[{}]"), ("dask", "Dask, {} workers")):
            if engine not in wanted:
                continue
            for width in (1, 2):
                timing = engine_in_child(engine, width, paths, table, args.quandora,
                                         repeats, str(folder / "out"))
                name = label.format(width)
                startups.append(f"{name} {timing['startup']:.1f} s")
                if "files jvm" in timing:
                    shares.append(f"{name}: {timing['files jvm']:.0%} of the files job, "
                                  f"{timing['messages jvm']:.0%} of the messages job")
                add("files", name, width, timing["files"], by_command)
                add("messages", name, width, timing["messages"], messages_base)
        print_table(rows, baselines, size)
        if startups:
            print("\nstart-up (session or cluster, and its workers' first task): "
                  + "; ".join(startups))
        if shares:
            print("the JVM's part of the CPU time (one more run of each job): " + "; ".join(shares))


def print_table(rows, baselines, size):
    print("\n| shape | run | cores | s | MB/s | speed-up | against |")
    print("|---|---|---|---|---|---|---|")
    for shape, run, workers, seconds, baseline in sorted(rows, key=lambda row: row[0]):
        if seconds is None:
            print(f"| {shape} | {run} | | | | | {baseline} |")
            continue
        base = baselines.get((shape, baseline or run))
        speedup = f"{base / seconds:.2f}×" if base else ""
        print(f"| {shape} | {run} | {workers} | {seconds:.2f} | {size / MB / seconds:.0f} | "
              f"{speedup} | {baseline or ''} |")


if __name__ == "__main__":
    main()
