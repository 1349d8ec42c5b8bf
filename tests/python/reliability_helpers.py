"""Small helpers for the reliability checks: expressions and dates that reach
each outcome of relative_to, memory readings and a runner for scripts that must
start in a fresh interpreter."""

import datetime
import gc
import subprocess
import sys
import textwrap
import tracemalloc

from cases import pt

# relative_to gives a date for EXPR and OTHER, None for ABSENT (February has
# no fifth Monday), and raises for TOO_FAR and for EXPR from LAST_DAY (both
# past the dates Python has). NOW_TIME is a datetime, which counts as its date.
EXPR = pt("amanhã")
OTHER = pt("próxima sexta")
ABSENT = pt("quinta segunda de fevereiro")
TOO_FAR = pt("daqui 3000000000 dias")
LAST_DAY = datetime.date(9999, 12, 31)
NOW_TIME = datetime.datetime(2024, 5, 15, 10, 30)


def rss_bytes():
    """Resident set size of this process now (not the peak)."""
    with open("/proc/self/statm") as statm:
        resident_pages = int(statm.read().split()[1])
    import resource

    return resident_pages * resource.getpagesize()


def call_many(function, times):
    """Calls `function` `times` times, swallowing the exception it may raise,
    so that error paths are exercised the same way as successful ones."""
    for _ in range(times):
        try:
            function()
        except Exception:
            pass


def traced_growth(function, times):
    """Bytes of Python-allocated memory still held after `times` more calls."""
    gc.collect()
    tracemalloc.start()
    try:
        before = tracemalloc.get_traced_memory()[0]
        call_many(function, times)
        gc.collect()
        after = tracemalloc.get_traced_memory()[0]
    finally:
        tracemalloc.stop()
    return after - before


def run_fresh_interpreter(source, timeout=120):
    """Runs `source` in a new interpreter; returns the completed process."""
    return subprocess.run(
        [sys.executable, "-c", textwrap.dedent(source)],
        capture_output=True,
        text=True,
        timeout=timeout,
    )
