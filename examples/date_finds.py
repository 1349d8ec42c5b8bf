"""What the cluster examples run in their workers, in one place.

- `finds_in_file` gives the finds of one file with their file, line and
  column, through the `quandora` command (reader mode), since the Python
  module gives neither positions nor reader mode.
- `dates_in_message` gives the dates of one message through the module,
  resolved from that message's own reference date.

Both keep a find's day apart from its status, in the command's words:
"ok" (the day is given), "absent" (a day that does not exist, such as a
fifth Monday of a month that has four) and "out_of_range" (after the year
9999). A message without a phrase gives an empty list. Every error of one
phrase becomes its status, so one bad phrase never fails a job.

Plain functions over plain values, so that any engine can map them: they run
on the workers, so this module must reach them (Spark: `addPyFile`; Dask:
`Client.upload_file`), and so must quandora itself (the wheel installed for
the workers' Python).
"""

import datetime
import json
import os
import shutil
import subprocess
import sysconfig

import pyarrow as pa

import quandora

OK, ABSENT, OUT_OF_RANGE = "ok", "absent", "out_of_range"

# One row per find of a file.
FILE_FINDS_SCHEMA = pa.schema([
    ("file", pa.string()),
    ("line", pa.int64()),
    ("column", pa.int64()),
    ("phrase", pa.string()),
    ("date", pa.date32()),
    ("status", pa.string()),
])

# The dates of a message: one (date, status) per phrase, in text order.
MESSAGE_DATES_TYPE = pa.list_(pa.struct([("date", pa.date32()), ("status", pa.string())]))


def quandora_command():
    """The `quandora` that pip installed beside this interpreter, else the
    one on PATH: a worker's PATH seldom holds a virtual environment's
    scripts folder."""
    found = (shutil.which("quandora", path=sysconfig.get_path("scripts"))
             or shutil.which("quandora"))
    if found is None:
        raise FileNotFoundError("no quandora command beside this Python or on PATH")
    return found


def display_name(path):
    """A file name as text, whatever bytes it holds: ill-formed UTF-8
    becomes U+FFFD, as in the command's own JSON."""
    return os.fsencode(path).decode("utf-8", "replace")


def finds_in_file(path, reference, command=None):
    """Yields (file, line, column, phrase, date, status) for every phrase
    that a reader would take for a date, in text order.

    The file is read whole by one command, so lines count from the start of
    the file, whatever the engine's partitions. The name is an argument of
    its own (never a shell's word) and is made absolute, so that neither "-"
    (standard input) nor a leading dash can turn it into something else.
    """
    argv = [command or quandora_command(), "extract", "--json",
            "--now", reference.isoformat(), "--", os.path.abspath(path)]
    name = display_name(path)
    with subprocess.Popen(argv, stdout=subprocess.PIPE, stderr=subprocess.PIPE) as process:
        for line in process.stdout:
            find = json.loads(line)
            day = find["date"] and datetime.date.fromisoformat(find["date"])
            yield (name, find["line"], find["column"], find["text"], day, find["status"])
        error = process.stderr.read()
    # Status 1 only says that the file holds no phrase.
    if process.returncode not in (0, 1):
        raise OSError(f"quandora extract failed on {name!r}: "
                      f"{error.decode('utf-8', 'replace').strip()}")


def dates_in_message(text, sent):
    """[(date, status)] for every phrase of a message, resolved from the
    day it was sent; None when either is missing."""
    if text is None or sent is None:
        return None
    return [resolve(expr, sent) for expr in quandora.extract_all(text, "pt-BR")]


def resolve(expr, reference):
    """(date, status) of one expression. Only OverflowError can come out of
    relative_to for a real date: a day that does not exist is None."""
    try:
        day = expr.relative_to(reference)
    except OverflowError:
        return (None, OUT_OF_RANGE)
    return (day, OK) if day is not None else (None, ABSENT)


def message_dates_array(texts, sents):
    """The dates of each message as one typed Arrow column: the messages'
    texts and reference dates come in as Arrow arrays (or lists), so that
    nulls stay None and a date stays a `datetime.date`."""
    texts, sents = _pylist(texts), _pylist(sents)
    return pa.array([dates_in_message(text, sent) for text, sent in zip(texts, sents)],
                    type=MESSAGE_DATES_TYPE)


def _pylist(values):
    if not isinstance(values, (pa.Array, pa.ChunkedArray)):
        return list(values)
    if pa.types.is_date32(values.type):
        # Through NumPy, several times quicker than to_pylist, which makes
        # each date in Python; a null comes out as None all the same.
        return values.to_numpy(zero_copy_only=False).astype(object).tolist()
    return values.to_pylist()
