"""Reliability of the module under volume, threads, sub-interpreters, huge and
hostile texts, and odd but legal arguments.

Nothing here measures speed: every test checks results or memory, and the
inputs are sized so the whole file runs in well under two minutes. How the
time grows with the size of hostile inputs is measured by bench/scaling.py.
"""

import copy
import datetime
import sys
import threading
import weakref

import pytest

import quandora
from reliability_helpers import LOCALE, call_many, rss_bytes, run_fresh_interpreter, traced_growth

REFERENCE = datetime.date(2024, 5, 15)  # a Wednesday


def pt(text):
    return quandora.parse(text, LOCALE)


def day(offset):
    return REFERENCE + datetime.timedelta(days=offset)


class DateWithOtherFields(datetime.date):
    """A date whose public fields lie; the binding must read the stored ones."""

    year = property(lambda self: 1999)
    month = property(lambda self: 1)
    day = property(lambda self: 1)


class DateTimeWithOtherFields(datetime.datetime):
    year = property(lambda self: 1999)


class StrThatLies(str):
    """A str whose __str__ and __eq__ disagree with its value; only the value counts."""

    def __str__(self):
        return "amanhã"

    def __eq__(self, other):
        return True

    __hash__ = str.__hash__


EXPR = pt("amanhã")
OTHER = pt("próxima sexta")
ABSENT = pt("quinta segunda de fevereiro")
TOO_FAR = pt("daqui 3000000000 dias")
LAST_DAY = datetime.date(9999, 12, 31)
NOW_TIME = datetime.datetime(2024, 5, 15, 10, 30)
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


def test_a_call_leaves_no_converted_text_on_the_callers_str():
    text = "ação, próxima sexta; " * 100_000
    size = sys.getsizeof(text)
    quandora.extract_all(text, LOCALE)
    with pytest.raises(RuntimeError):
        quandora.parse(text, LOCALE)
    assert sys.getsizeof(text) == size


# ---- threads ---------------------------------------------------------------

THREAD_TEXTS = [
    "hoje", "amanhã", "daqui 3 dias", "em vinte dias", "primeira segunda de março",
    "quinta quinta-feira de dez", "esta sexta", "sábado", "próxima segunda-feira",
    "xyz", "hoje ", "próxima", "próxima xyz\na", "", "daqui 99999999999999999999 dias",
]


def outcome_of_parse(text):
    try:
        return ("expr", quandora.parse(text, LOCALE))
    except RuntimeError as error:
        return ("report", str(error))


def outcome_of_relative_to(expression, now):
    try:
        return ("date", expression.relative_to(now))
    except OverflowError as error:
        return ("overflow", str(error))


def test_threads_sharing_texts_and_objects_get_single_threaded_results():
    shared_text = " | ".join(THREAD_TEXTS) * 20
    shared_exprs = quandora.extract_all(shared_text, LOCALE) + [ABSENT, TOO_FAR]
    dates = [REFERENCE, datetime.date(2024, 2, 29), LAST_DAY, NOW_TIME]

    expected_parses = [outcome_of_parse(text) for text in THREAD_TEXTS]
    expected_extract = quandora.extract_all(shared_text, LOCALE)
    expected_dates = [[outcome_of_relative_to(e, now) for now in dates] for e in shared_exprs]

    rounds, threads = 40, 8
    barrier = threading.Barrier(threads)
    mismatches = []

    def hammer():
        barrier.wait()
        for _ in range(rounds):
            if [outcome_of_parse(text) for text in THREAD_TEXTS] != expected_parses:
                mismatches.append("parse")
            if quandora.extract_all(shared_text, LOCALE) != expected_extract:
                mismatches.append("extract_all")
            got = [[outcome_of_relative_to(e, now) for now in dates] for e in shared_exprs]
            if got != expected_dates:
                mismatches.append("relative_to")

    interval = sys.getswitchinterval()
    sys.setswitchinterval(1e-5)  # switch threads as often as the interpreter allows
    try:
        workers = [threading.Thread(target=hammer) for _ in range(threads)]
        for worker in workers:
            worker.start()
        for worker in workers:
            worker.join()
    finally:
        sys.setswitchinterval(interval)
    assert mismatches == []


def test_threads_racing_to_the_first_call_in_a_fresh_interpreter():
    # The expression type is made on first need: eight threads need it at once.
    result = run_fresh_interpreter(
        """
        import datetime, threading, quandora
        barrier = threading.Barrier(8)
        results = []
        def first_use():
            barrier.wait()
            expr = quandora.parse("próxima sexta", "pt-BR")
            found = quandora.extract_all("hoje e amanhã", "pt-BR")
            results.append((type(expr), expr.relative_to(datetime.date(2024, 5, 15)), len(found)))
        threads = [threading.Thread(target=first_use) for _ in range(8)]
        for t in threads: t.start()
        for t in threads: t.join()
        assert len(results) == 8 and len(set(results)) == 1, results
        print(results[0][1])
        """
    )
    assert result.returncode == 0, result.stderr
    assert result.stdout.strip() == "2024-05-24"


# ---- sub-interpreters ------------------------------------------------------


def test_second_interpreter_gets_import_error_and_main_keeps_working():
    result = run_fresh_interpreter(
        """
        import os, sys
        try:
            import _interpreters as interpreters
        except ImportError:
            try:
                import _xxsubinterpreters as interpreters
            except ImportError:
                sys.exit(77)
        import quandora
        before = quandora.parse("amanhã", "pt-BR")
        read_end, write_end = os.pipe()
        code = f'''
        import os
        try:
            import quandora
            outcome = "imported"
        except ImportError as error:
            outcome = "ImportError: " + str(error)
        except BaseException as error:
            outcome = type(error).__name__
        os.write({write_end}, outcome.encode())
        '''
        interpreter = interpreters.create()
        interpreters.run_string(interpreter, code.replace("\\n        ", "\\n"))
        interpreters.destroy(interpreter)
        os.close(write_end)
        print(os.read(read_end, 4096).decode())
        after = quandora.parse("amanhã", "pt-BR")
        assert after == before and after.relative_to(__import__("datetime").date(2024, 5, 15)).day == 16
        print(quandora.extract_all("hoje e amanhã", "pt-BR") == [quandora.parse("hoje", "pt-BR"), after])
        """
    )
    if result.returncode == 77:
        pytest.skip("this interpreter has no sub-interpreter module")
    assert result.returncode == 0, result.stderr
    outcome, still_works = result.stdout.splitlines()
    assert outcome.startswith("ImportError: ")
    assert still_works == "True"


# ---- huge and hostile texts ------------------------------------------------

MB = 1024 * 1024

HOSTILE_PARSES = {
    # After the next-week word the blank run is read to its end and the
    # weekday is missing: the failure stands after the blanks.
    "blanks after próxima": ("próxima" + " " * (8 * MB) + "x", None),
    "blanks then weekday": ("próxima" + " \t" * (4 * MB) + "sexta", day(9)),
    "blanks after esta": ("esta" + " " * (8 * MB) + "domingo", day(4)),
    "blanks around the count": ("em" + " " * (4 * MB) + "3" + "\t" * (4 * MB) + "dias", day(3)),
    "leading zeros": ("daqui " + "0" * (8 * MB) + "7 dias", day(7)),
    "digits past 64 bits": ("em " + "9" * (8 * MB) + " dias", None),
}


@pytest.mark.parametrize("text, expected", HOSTILE_PARSES.values(), ids=HOSTILE_PARSES.keys())
def test_hostile_single_phrases(text, expected):
    if expected is None:
        with pytest.raises(RuntimeError) as raised:
            quandora.parse(text, LOCALE)
        report = str(raised.value)
        assert report.startswith(text) and report.endswith("^\n")
    else:
        assert pt(text).relative_to(REFERENCE) == expected
    # The scanner reads the same run once per start word, not once per blank.
    found = quandora.extract_all(text, LOCALE)
    assert [e.relative_to(REFERENCE) for e in found] == ([expected] if expected else [])


def test_hostile_failure_offset_after_a_huge_blank_run():
    blanks = 3 * MB
    with pytest.raises(RuntimeError) as raised:
        quandora.parse("próxima" + " " * blanks + "xyz\nsegunda linha", LOCALE)
    header = str(raised.value).split("\n", 1)[0]
    assert header == f"parse error at line 1, column {7 + blanks + 1}"


@pytest.mark.parametrize(
    "unit, count, expected",
    [
        ("qua", 2_000_000, day(0)),  # every "qua" is a Wednesday
        ("sexsex ", 1_000_000, day(2)),  # two Fridays per unit
        ("próx", 2_000_000, None),  # a next-week word never followed by blanks
        ("em ", 2_000_000, None),  # an introducer never followed by a count
        ("segunda segunda ", 1_000_000, day(5)),  # ordinals that never reach "de"
    ],
    ids=["qua", "sexsex", "próx", "em", "segunda segunda"],
)
def test_millions_of_candidate_prefixes(unit, count, expected):
    text = unit * count
    found = quandora.extract_all(text, LOCALE)
    if expected is None:
        assert found == []
        return
    per_unit = len(found) // count
    assert len(found) == per_unit * count and per_unit >= 1
    assert found[0].relative_to(REFERENCE) == expected
    assert found[-1] == found[0] and found[len(found) // 2] == found[0]


def test_tens_of_megabytes_of_prose_with_phrases():
    filler = "Lorem ipsum; xyz 12, " * 50  # contains no phrase
    assert quandora.extract_all(filler, LOCALE) == []
    block = filler + "próxima sexta " + filler + "daqui 3 dias\n"
    blocks = (32 * MB) // len(block.encode())
    text = block * blocks
    found = quandora.extract_all(text, LOCALE)
    assert len(found) == 2 * blocks
    assert found[0] == OTHER and found[1] == pt("daqui 3 dias") and found[-1] == found[1]
    with pytest.raises(RuntimeError) as raised:
        quandora.parse(text, LOCALE)
    assert str(raised.value).startswith("parse error at line 1, column 1\n")


# ---- strange but legal arguments -------------------------------------------


def test_str_subclass_is_read_by_its_value():
    assert quandora.parse(StrThatLies("hoje"), LOCALE) == pt("hoje")
    assert quandora.extract_all(StrThatLies("hoje e esta sexta"), StrThatLies(LOCALE)) == [
        pt("hoje"),
        pt("esta sexta"),
    ]
    with pytest.raises(ValueError) as raised:
        quandora.parse("hoje", StrThatLies("en"))
    assert str(raised.value) == "Unknown locale: en"
    with pytest.raises(RuntimeError) as raised:
        quandora.parse(StrThatLies("xyz"), LOCALE)
    assert str(raised.value) == "xyz\n^\n"


@pytest.mark.parametrize(
    "now",
    [DateWithOtherFields(2024, 5, 15), DateTimeWithOtherFields(2024, 5, 15, 23, 59)],
    ids=["date subclass", "datetime subclass"],
)
def test_date_subclass_is_read_by_its_stored_fields(now):
    result = EXPR.relative_to(now)
    assert result == datetime.date(2024, 5, 16)
    assert type(result) is datetime.date
    assert pt("primeira segunda de março").relative_to(now) == datetime.date(2024, 3, 4)


@pytest.mark.parametrize(
    "text, report",
    [
        ("😀", "😀\n^\n"),  # a non-BMP character is read whole
        ("hoje😀", "hoje😀\n    ^\n"),
        ("próxima 😀", "próxima 😀\n         ^\n"),
        # On the first byte of a longer character the column counts bytes.
        ("próxima 😀\nx", "parse error at line 1, column 10\n  |\n1 | próxima 😀\n  | " + " " * 9 + "^\n"),
        ("hoje\x00amanhã", "hoje\x00amanhã\n    ^\n"),  # NUL is text, not an end
    ],
)
def test_unusual_characters_in_reports(text, report):
    with pytest.raises(RuntimeError) as raised:
        quandora.parse(text, LOCALE)
    assert str(raised.value) == report


def test_unusual_characters_in_scanned_text():
    found = quandora.extract_all("😀hoje😀\x00amanhã\U0010FFFFsexta", LOCALE)
    assert found == [pt("hoje"), pt("amanhã"), pt("sexta")]


@pytest.mark.parametrize(
    "locale_name", ["pt-BR\x00", "pt-BR\x00x", "😀", "pt-BR\U0001F600", "pt\u2011BR"]
)
def test_locale_names_that_only_look_right(locale_name):
    with pytest.raises(ValueError) as raised:
        quandora.parse("hoje", locale_name)
    assert str(raised.value) == "Unknown locale: " + locale_name


@pytest.mark.parametrize(
    "call",
    [
        lambda: quandora.parse("hoje\ud800", LOCALE),
        lambda: quandora.parse("\udfff", LOCALE),
        lambda: quandora.extract_all("amanhã \udc00 hoje", LOCALE),
        lambda: quandora.parse("hoje", "pt-BR\ud800"),
    ],
    ids=["input high", "input low", "extract_all", "locale_name"],
)
def test_lone_surrogates_raise_unicode_encode_error(call):
    with pytest.raises(UnicodeEncodeError):
        call()
    assert pt("hoje").relative_to(REFERENCE) == REFERENCE  # nothing left behind
