"""Reference and memory leaks on every path, successful and failing.

Each path is called many times over; a leak of one reference or one object per
call would show as a refcount or traced-memory growth proportional to the
number of calls, far above the noise allowed here.
"""

import datetime
import gc
import sys
import tracemalloc

import pytest

import quandora
from cases import LOCALE, REFERENCE, pt

CALLS = 3000

# Arguments shared by the paths, so their refcounts tell whether a call keeps
# a reference to what it was given.
TEXT = "próxima sexta"
LOCATED = "próxima ção\nx"
DATETIME = datetime.datetime(2024, 5, 15, 10, 30)
EXPR = pt("amanhã")
OTHER = pt("próxima sexta")
ABSENT = pt("quinta segunda de fevereiro")
HUGE = pt("daqui 3000000000 dias")
HumanDateExpr = type(EXPR)

PATHS = {
    "parse": lambda: quandora.parse(TEXT, LOCALE),
    "parse by keyword": lambda: quandora.parse(input=TEXT, locale_name=LOCALE),
    "parse report": lambda: quandora.parse("xyz", LOCALE),
    "parse located report": lambda: quandora.parse(LOCATED, LOCALE),
    "unknown locale": lambda: quandora.parse(TEXT, "en"),
    "input type": lambda: quandora.parse(DATETIME, LOCALE),
    "locale type": lambda: quandora.parse(TEXT, DATETIME),
    "lone surrogate": lambda: quandora.parse("\ud800", LOCALE),
    "missing argument": lambda: quandora.parse(TEXT),
    "too many arguments": lambda: quandora.parse(TEXT, LOCALE, TEXT),
    "unexpected keyword": lambda: quandora.parse(TEXT, LOCALE, x=TEXT),
    "multiple values": lambda: quandora.parse(TEXT, input=TEXT),
    "extract_all": lambda: quandora.extract_all("hoje, amanhã e próxima sexta", LOCALE),
    "extract_all nothing": lambda: quandora.extract_all(TEXT[:4], LOCALE),
    "relative_to date": lambda: EXPR.relative_to(REFERENCE),
    "relative_to datetime": lambda: EXPR.relative_to(now=DATETIME),
    "relative_to absent": lambda: ABSENT.relative_to(REFERENCE),
    "relative_to overflow": lambda: HUGE.relative_to(REFERENCE),
    "relative_to type": lambda: EXPR.relative_to(TEXT),
    "relative_to binding": lambda: EXPR.relative_to(REFERENCE, now=REFERENCE),
    "equality": lambda: (EXPR == OTHER, EXPR != EXPR),
    "other type": lambda: (EXPR == TEXT, EXPR != TEXT),
    "ordering": lambda: EXPR < OTHER,
    "constructor": lambda: HumanDateExpr(),
    "hash": lambda: hash(EXPR),
}

WATCHED = {
    "text": TEXT,
    "located text": LOCATED,
    "locale": LOCALE,
    "datetime": DATETIME,
    "reference": REFERENCE,
    "expression": EXPR,
    "other expression": OTHER,
    "class": HumanDateExpr,
    "date class": datetime.date,
    "None": None,
    "True": True,
    "False": False,
    "NotImplemented": NotImplemented,
}


def call_repeatedly(path, times):
    for _ in range(times):
        try:
            path()
        except Exception:
            pass


def refcounts():
    return {name: sys.getrefcount(value) for name, value in WATCHED.items()}


@pytest.mark.parametrize("path", PATHS.values(), ids=PATHS.keys())
def test_no_leak(path):
    call_repeatedly(path, 100)  # first-use caches: type object, datetime capsule, UTF-8 forms
    gc.collect()
    before = refcounts()
    tracemalloc.start()
    try:
        start, _ = tracemalloc.get_traced_memory()
        call_repeatedly(path, CALLS)
        gc.collect()
        end, _ = tracemalloc.get_traced_memory()
    finally:
        tracemalloc.stop()
    after = refcounts()

    changed = {name: after[name] - before[name] for name in before}
    assert {name: delta for name, delta in changed.items() if abs(delta) > CALLS // 10} == {}
    # A leaked object per call would be at least CALLS * 16 bytes.
    assert end - start < CALLS
