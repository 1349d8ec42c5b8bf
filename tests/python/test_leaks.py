"""Reference and memory leaks: every function and method on each of its paths,
successful and failing, called thousands of times over.

A reference kept per call shows as a refcount growth proportional to the
number of calls, a Python object kept per call as traced-memory growth, and a
leak in the core's own allocations (which tracemalloc does not see) as growth
of the resident set.
"""

import copy
import datetime
import sys
import weakref

import pytest

import quandora
from cases import LOCALE, REFERENCE, pt
from reliability_helpers import (
    ABSENT,
    EXPR,
    LAST_DAY,
    NOW_TIME,
    OTHER,
    TOO_FAR,
    call_many,
    rss_bytes,
    traced_growth,
)


class DateWithOtherFields(datetime.date):
    """A date whose public fields lie; the binding reads the stored ones."""

    year = property(lambda self: 1999)


TEXT = "próxima sexta"
MIXED = "hoje, amanhã e depois de amanhã; daqui 3 dias, primeira segunda de março, esta sexta"

# Every function and method on each of its paths, successful and failing.
PATHS = {
    "parse relative day": lambda: quandora.parse("depois de amanhã", LOCALE),
    "parse in n days": lambda: quandora.parse("daqui 18446744073709551615 dias", LOCALE),
    "parse ordinal": lambda: quandora.parse("terceiro domingo de out.", LOCALE),
    "parse this week": lambda: quandora.parse("esta sexta", LOCALE),
    "parse next week": lambda: quandora.parse(input=TEXT, locale_name=LOCALE),
    "parse fails": lambda: quandora.parse("xyz", LOCALE),
    "parse leaves text": lambda: quandora.parse("hoje ", LOCALE),
    "parse fails located": lambda: quandora.parse("próxima ção\nx", LOCALE),
    "parse unknown locale": lambda: quandora.parse(TEXT, "en"),
    "parse input type": lambda: quandora.parse(b"hoje", LOCALE),
    "parse locale type": lambda: quandora.parse(TEXT, None),
    "parse lone surrogate": lambda: quandora.parse("hoje\ud800", LOCALE),
    "parse locale surrogate": lambda: quandora.parse(TEXT, "\udc80"),
    "parse missing argument": lambda: quandora.parse(TEXT),
    "parse too many": lambda: quandora.parse(TEXT, LOCALE, TEXT),
    "parse unexpected keyword": lambda: quandora.parse(TEXT, LOCALE, now=TEXT),
    "parse given twice": lambda: quandora.parse(TEXT, input=TEXT),
    "extract_all many": lambda: quandora.extract_all(MIXED, LOCALE),
    "extract_all none": lambda: quandora.extract_all("xyz xyz", LOCALE),
    "extract_all unknown locale": lambda: quandora.extract_all(MIXED, "pt_BR"),
    "extract_all input type": lambda: quandora.extract_all(123, LOCALE),
    "extract_all lone surrogate": lambda: quandora.extract_all("\ud800", LOCALE),
    # Found by the conversion pieces after the phrases it had found.
    "extract_all late surrogate": lambda: quandora.extract_all("hoje amanhã " * 10 + "x" * 70_000 + "\udfff", LOCALE),
    "extract_all missing": lambda: quandora.extract_all(),
    "relative_to date": lambda: EXPR.relative_to(REFERENCE),
    "relative_to datetime by keyword": lambda: OTHER.relative_to(now=NOW_TIME),
    "relative_to date subclass": lambda: EXPR.relative_to(DateWithOtherFields(2024, 5, 15)),
    "relative_to absent": lambda: ABSENT.relative_to(REFERENCE),
    "relative_to range failure": lambda: TOO_FAR.relative_to(REFERENCE),
    "relative_to past 9999": lambda: EXPR.relative_to(LAST_DAY),
    "relative_to type": lambda: EXPR.relative_to("2024-05-15"),
    "relative_to arguments": lambda: EXPR.relative_to(REFERENCE, now=REFERENCE),
    "equal and not equal": lambda: (EXPR == OTHER, EXPR != pt("amanhã")),
    "compare with str": lambda: (EXPR == TEXT, EXPR != TEXT),
    "ordering": lambda: EXPR < OTHER,
    "hash": lambda: hash(EXPR),
    "constructor": lambda: type(EXPR)(),
    "set attribute": lambda: setattr(EXPR, "x", 1),
    "object.__new__": lambda: object.__new__(type(EXPR)),
    "copy": lambda: copy.copy(EXPR),
    "weak reference": lambda: weakref.ref(EXPR),
    "method on another object": lambda: type(EXPR).relative_to(TEXT, REFERENCE),
}

WARM_UP_CALLS = 500
REFCOUNT_CALLS = 2000
TRACED_CALLS = 8000
# A leak of one small object per call would hold 8000 * 32 bytes or more.
ALLOWED_GROWTH = 64 * 1024
WATCHED = [LOCALE, TEXT, MIXED, REFERENCE, NOW_TIME, EXPR, OTHER, ABSENT, LAST_DAY, type(EXPR),
           datetime.date, None, True, False, NotImplemented]


@pytest.mark.parametrize("path", PATHS.values(), ids=PATHS.keys())
def test_repeated_calls_hold_no_memory_or_references(path):
    call_many(path, WARM_UP_CALLS)  # lazily made type, interned names, caches

    refcounts = [sys.getrefcount(obj) for obj in WATCHED]
    call_many(path, REFCOUNT_CALLS)
    # A reference kept per call would add 2000; the interpreter's own noise
    # (None, booleans) stays far below that.
    for obj, before in zip(WATCHED, refcounts):
        assert abs(sys.getrefcount(obj) - before) < 50, obj

    assert traced_growth(path, TRACED_CALLS) < ALLOWED_GROWTH


def test_large_payloads_keep_resident_memory_flat():
    # Reports, lists and texts of tens of kilobytes per call: a leak in the
    # core's own allocations (not traced by tracemalloc) would add hundreds
    # of megabytes here.
    failing = "próxima " + "x" * 60_000
    located = "hoje " * 10_000 + "\n" + "linha " * 5_000
    found = "hoje amanhã " * 5_000
    expressions = quandora.extract_all(found, LOCALE)

    def workload():
        for text in (failing, located):
            try:
                quandora.parse(text, LOCALE)
            except RuntimeError:
                pass
        quandora.extract_all(found, LOCALE)
        for expression in expressions[:200]:
            expression.relative_to(REFERENCE)

    call_many(workload, 30)
    before = rss_bytes()
    call_many(workload, 300)
    grown = rss_bytes() - before
    assert grown < 32 * 1024 * 1024, f"resident memory grew by {grown} bytes"
