"""Small helpers for the reliability checks: memory readings and a runner for
scripts that must start in a fresh interpreter."""

import gc
import subprocess
import sys
import textwrap
import tracemalloc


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
