"""Reliability of the module under threads, sub-interpreters, huge and
hostile texts, and odd but legal arguments.

Nothing here measures speed: every test checks results or memory, and the
inputs are sized so the whole file runs in well under two minutes. How the
time grows with the size of hostile inputs is measured by bench/scaling.py.
"""

import datetime
import sys
import threading

import pytest

import quandora
from cases import LOCALE, REFERENCE, pt
from cases import days as day
from reliability_helpers import ABSENT, LAST_DAY, NOW_TIME, OTHER, TOO_FAR, run_fresh_interpreter


@pytest.mark.parametrize("text", [
    "ação, próxima sexta; " * 100_000,  # long: converted a piece at a time
    "próxima sexta",                    # short: converted on the stack
    "€ próxima sexta",                  # two bytes per character in the str
    "😀 próxima sexta",                 # four bytes per character
], ids=["long", "short", "ucs2", "ucs4"])
def test_a_call_leaves_no_converted_text_on_the_callers_str(text):
    size = sys.getsizeof(text)
    assert quandora.extract_all(text, LOCALE)
    with pytest.raises(RuntimeError):
        quandora.parse(text + " x", LOCALE)
    with pytest.raises(ValueError):
        quandora.parse("hoje", text)  # the locale name is converted too
    assert sys.getsizeof(text) == size


# A str that is not ASCII is converted to UTF-8 and scanned a piece at a time;
# phrases that straddle two pieces, and runs too long for one piece, must come
# out as from an ASCII str, which is scanned in place.
STRADDLING = [
    ("phrases at every offset", "x" * 65_530 + "hoje amanhã daqui 3 dias próxima sexta " * 3_000),
    ("one phrase longer than a piece", "daqui" + " " * 200_000 + "3 dias e hoje"),
    ("no byte to stop at for long", "qua" * 100_000 + ", em 3 dias"),
    ("digits across pieces", "em " + "0" * 150_000 + "7 dias"),
]


@pytest.mark.parametrize("text", [t for _, t in STRADDLING], ids=[n for n, _ in STRADDLING])
@pytest.mark.parametrize("prefix", ["ç", "€", "😀"], ids=["ucs1", "ucs2", "ucs4"])
def test_a_text_converted_in_pieces_gives_what_an_ascii_one_gives(text, prefix):
    ascii_text = text.replace("ã", "a").replace("ó", "o")
    assert quandora.extract_all(prefix + ascii_text, LOCALE) == quandora.extract_all("," + ascii_text, LOCALE)


@pytest.mark.parametrize("prefix", ["ç", "€", "😀"], ids=["ucs1", "ucs2", "ucs4"])
def test_accented_phrases_are_found_across_pieces(prefix):
    unit = "hoje amanhã daqui 3 dias próxima sexta, "
    found = quandora.extract_all(prefix + "x" * 65_530 + unit * 3_000, LOCALE)
    assert found == quandora.extract_all(unit, LOCALE) * 3_000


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
    # 3.11 runs the module's initialiser, which refuses ("sub-interpreters");
    # 3.12 and later refuse a single-phase module themselves ("subinterpreters").
    assert outcome.startswith("ImportError: ")
    assert "sub-interpreters" in outcome or "subinterpreters" in outcome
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


# extract_all meets a surrogate as it converts the text, a piece at a time,
# possibly after it has found phrases; the error is still the interpreter's
# own, as str.encode raises it, and nothing found before it comes out.
SURROGATE_PLACES = {
    "first, two bytes": "\ud800" + "hoje " * 30_000,
    "after pieces of phrases, two bytes": "amanhã, hoje " * 30_000 + "\udfff hoje",
    "in a block of sixteen, four bytes": "😀 hoje " + "\udc00" + "x" * 20,
    "after pieces of phrases, four bytes": "😀 próxima sexta, " * 20_000 + "\ud800",
    "among the last units, four bytes": "hoje 😀 amanhã, em dez dias" + "\udbff!",
}


@pytest.mark.parametrize("text", SURROGATE_PLACES.values(), ids=SURROGATE_PLACES.keys())
def test_a_surrogate_anywhere_raises_the_interpreters_own_error(text):
    with pytest.raises(UnicodeEncodeError) as expected:
        text.encode("utf-8")
    with pytest.raises(UnicodeEncodeError) as raised:
        quandora.extract_all(text, LOCALE)
    got, want = raised.value, expected.value
    assert (got.encoding, got.start, got.end, got.reason) == (want.encoding, want.start, want.end, want.reason)
