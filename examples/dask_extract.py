"""Date phrases on a Dask cluster, in two shapes.

    python examples/dask_extract.py --output DIR [--reference YYYY-MM-DD]
        [--messages TABLE] [--workers N | --scheduler ADDRESS]
        [--quandora PATH] [FILE...]

- Files: every phrase of the FILEs that a reader would take for a date,
  written to DIR/finds (Parquet) as rows of (file, line, column, phrase,
  date, status), with the real file and line. A bag over the files: the
  workers run the quandora command on each file, whole, and read its JSON.
- Messages: TABLE (Parquet) with a `text` and a `sent` column, written to
  DIR/messages with a new column `dates`: for every phrase of the text, a
  struct of (date, status) resolved from that row's own `sent` date. A
  dataframe read a row group per partition, the workers calling the Python
  module on each partition.

status is "ok" (date given), "absent" (a day that does not exist: date null)
or "out_of_range" (after the year 9999: date null); a text without a phrase
gives an empty list. So none of the three is mistaken for another, and no
phrase can fail the job.

Without --scheduler it starts a LocalCluster of N worker processes (default
2), one thread each: quandora holds the interpreter's lock, so threads would
take turns. Needs dask[distributed], pandas and pyarrow (run with dask
2026.11, pandas 2.3, pyarrow 26), and quandora installed for the Python the
workers run.
"""

import argparse
import datetime
import os

import dask.bag as db
import dask.dataframe as dd
import pandas as pd
import pyarrow as pa
from dask.distributed import Client, LocalCluster

import date_finds  # beside this file; uploaded to the workers below

# Typed Arrow columns, so that every partition has the same schema and
# to_parquet writes dates and lists as such (a column of Python objects
# would leave it to guess, partition by partition).
FILE_FINDS_META = pd.DataFrame({
    field.name: pd.Series([], dtype=pd.ArrowDtype(field.type))
    for field in date_finds.FILE_FINDS_SCHEMA
})
MESSAGE_DATES_DTYPE = pd.ArrowDtype(date_finds.MESSAGE_DATES_TYPE)


def start_client(workers=2, scheduler=None):
    """A client of the cluster at `scheduler`, else of a LocalCluster of
    worker processes."""
    if scheduler:
        client = Client(scheduler)
    else:
        cluster = LocalCluster(n_workers=workers, threads_per_worker=1, processes=True,
                               dashboard_address=None)
        client = Client(cluster)
    # The worker functions live in date_finds, which the workers import by
    # name: it must reach them, also workers that join later.
    client.upload_file(date_finds.__file__)
    return client


def stop_client(client):
    cluster = client.cluster
    client.close()
    if cluster is not None:
        cluster.close()


def file_finds(paths, reference, command=None, partitions=None):
    """A dataframe of the finds of every file, in file order and text order.

    One file is one command, so lines count from the start of each file;
    the paths must name the same files on every worker.
    """
    partitions = partitions or max(1, min(len(paths), 8))
    files = db.from_sequence(paths, npartitions=partitions)
    rows = files.map_partitions(
        lambda part: [row for path in part
                      for row in date_finds.finds_in_file(path, reference, command)])
    return rows.to_dataframe(meta=FILE_FINDS_META)


def read_messages(table):
    """The table a row group per partition: without split_row_groups a
    single file is a single partition, on a single worker. Arrow dtypes
    keep nulls as nulls and dates as dates."""
    return dd.read_parquet(table, split_row_groups=True, dtype_backend="pyarrow")


def with_message_dates(messages, text="text", sent="sent", column="dates"):
    """The messages with a new column: the dates of each text, resolved
    from its own sent date."""
    def add_dates(frame):
        dates = date_finds.message_dates_array(pa.array(frame[text]), pa.array(frame[sent]))
        return frame.assign(**{column: pd.Series(pd.arrays.ArrowExtensionArray(dates),
                                                 index=frame.index)})

    meta = messages._meta.assign(**{column: pd.Series([], dtype=MESSAGE_DATES_DTYPE)})
    return messages.map_partitions(add_dates, meta=meta)


def write_parquet(frame, path):
    """One file a partition, named so that their order by name is the
    partitions' order (part.10 would come before part.2)."""
    frame.to_parquet(path, write_index=False, name_function=lambda i: f"part-{i:05d}.parquet")


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n", 1)[0])
    parser.add_argument("files", nargs="*", metavar="FILE")
    parser.add_argument("--output", required=True, metavar="DIR",
                        help="where finds/ and messages/ are written")
    parser.add_argument("--reference", type=datetime.date.fromisoformat,
                        default=datetime.date.today(),
                        help="the day the files' phrases count from (default: today)")
    parser.add_argument("--messages", metavar="TABLE",
                        help="a Parquet table with a text and a sent column")
    cluster = parser.add_mutually_exclusive_group()
    cluster.add_argument("--workers", type=int, default=2,
                         help="worker processes of the local cluster (default 2)")
    cluster.add_argument("--scheduler", metavar="ADDRESS",
                         help="the scheduler of a running cluster, e.g. tcp://host:8786")
    parser.add_argument("--quandora", metavar="PATH",
                        help="the command on the workers (default: the one beside their Python)")
    args = parser.parse_args(argv)
    if not args.files and not args.messages:
        parser.error("give FILEs, --messages TABLE, or both")

    client = start_client(args.workers, args.scheduler)
    try:
        if args.files:
            finds = file_finds(args.files, args.reference, args.quandora)
            write_parquet(finds, os.path.join(args.output, "finds"))
        if args.messages:
            messages = with_message_dates(read_messages(args.messages))
            write_parquet(messages, os.path.join(args.output, "messages"))
    finally:
        stop_client(client)


if __name__ == "__main__":
    main()
