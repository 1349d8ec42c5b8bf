"""Date phrases at Spark's scale, in two shapes.

    python examples/spark_extract.py --output DIR [--reference YYYY-MM-DD]
        [--messages TABLE] [--master URL] [--quandora PATH] [FILE...]

- Files: every phrase of the FILEs that a reader would take for a date,
  written to DIR/finds (Parquet) as rows of (file, line, column, phrase,
  date, status), with the real file and line. The workers run the quandora
  command on each file, whole, and read its JSON.
- Messages: TABLE (Parquet) with a `text` and a `sent` column, written to
  DIR/messages with a new column `dates`: for every phrase of the text, a
  struct of (date, status) resolved from that row's own `sent` date. The
  workers call the Python module, an Arrow record batch at a time
  (`mapInArrow`).

status is "ok" (date given), "absent" (a day that does not exist: date null)
or "out_of_range" (after the year 9999: date null); a text without a phrase
gives an empty list. So none of the three is mistaken for another, and no
phrase can fail the job.

Needs pyspark and pyarrow (run with pyspark 4.3, pyarrow 26), Java 17 or
later, and quandora installed for the Python the workers run. --master defaults to Spark's own
choice (local[*] when run with python, whatever spark-submit says).
"""

import argparse
import datetime
import os
import sys

from pyspark.sql import SparkSession
from pyspark.sql import types as T

import date_finds  # beside this file; shipped to the workers below

FILE_FINDS_DDL = "file string, line bigint, column bigint, phrase string, date date, status string"
# date_finds.MESSAGE_DATES_TYPE, as Spark names it.
MESSAGE_DATES = T.ArrayType(T.StructType([
    T.StructField("date", T.DateType()),
    T.StructField("status", T.StringType()),
]))


def start_session(master=None, name="quandora"):
    # Without it the workers run whatever python3 is first on PATH, which
    # seldom has quandora: "No module named 'quandora'". On a real cluster,
    # set it (or spark.pyspark.python) to the workers' own Python instead.
    os.environ.setdefault("PYSPARK_PYTHON", sys.executable)
    if master and master.startswith("local"):
        # Everything runs on this machine: nothing to offer to others.
        os.environ.setdefault("SPARK_LOCAL_IP", "127.0.0.1")
    builder = (SparkSession.builder.appName(name)
               .config("spark.ui.enabled", "false")
               .config("spark.ui.showConsoleProgress", "false"))
    if master:
        builder = builder.master(master)
    spark = builder.getOrCreate()
    spark.sparkContext.setLogLevel("ERROR")
    # The worker functions live in date_finds, which the workers import by
    # name: it must reach them. (Functions of the script run as __main__
    # would travel by value, but not the module they call.)
    spark.sparkContext.addPyFile(date_finds.__file__)
    return spark


def file_finds(spark, paths, reference, command=None, partitions=None):
    """A DataFrame of the finds of every file, in file order and text order.

    One file is one command, so lines count from the start of each file;
    the paths must name the same files on every worker (a shared or local
    file system).
    """
    sc = spark.sparkContext
    partitions = partitions or max(1, min(len(paths), 4 * sc.defaultParallelism))
    rows = sc.parallelize(paths, partitions).flatMap(
        lambda path: date_finds.finds_in_file(path, reference, command))
    return spark.createDataFrame(rows, FILE_FINDS_DDL)


def with_message_dates(messages, text="text", sent="sent", column="dates"):
    """The messages with a new column: the dates of each text, resolved
    from its own sent date."""
    # A new StructType: .add() on messages.schema would change the
    # DataFrame's cached schema in place.
    schema = T.StructType(messages.schema.fields + [T.StructField(column, MESSAGE_DATES)])

    def add_dates(batches):
        import pyarrow as pa

        for batch in batches:
            dates = date_finds.message_dates_array(batch.column(text), batch.column(sent))
            yield pa.RecordBatch.from_arrays([*batch.columns, dates],
                                             names=[*batch.schema.names, column])

    return messages.mapInArrow(add_dates, schema)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n", 1)[0])
    parser.add_argument("files", nargs="*", metavar="FILE")
    parser.add_argument("--output", required=True, metavar="DIR",
                        help="where finds/ and messages/ are written (must not hold them yet)")
    parser.add_argument("--reference", type=datetime.date.fromisoformat,
                        default=datetime.date.today(),
                        help="the day the files' phrases count from (default: today)")
    parser.add_argument("--messages", metavar="TABLE",
                        help="a Parquet table with a text and a sent column")
    parser.add_argument("--master", help="Spark master URL, e.g. local[2]")
    parser.add_argument("--quandora", metavar="PATH",
                        help="the command on the workers (default: the one beside their Python)")
    args = parser.parse_args(argv)
    if not args.files and not args.messages:
        parser.error("give FILEs, --messages TABLE, or both")

    spark = start_session(args.master)
    try:
        if args.files:
            finds = file_finds(spark, args.files, args.reference, args.quandora)
            finds.write.parquet(os.path.join(args.output, "finds"))
        if args.messages:
            messages = with_message_dates(spark.read.parquet(args.messages))
            messages.write.parquet(os.path.join(args.output, "messages"))
    finally:
        spark.stop()


if __name__ == "__main__":
    main()
