"""The JSON Lines of `quandora extract --json`: every field of every kind of
record, and, on fuzzed inputs, valid JSON whose offsets, lines, columns and
texts agree with the bytes of the input."""

import datetime
import json
import os
import random

import pytest

NOW = "2024-05-15"


def records(run, *args, cwd=None, stdin=b""):
    result = run("extract", "--json", "--now", NOW, *args, cwd=cwd, stdin=stdin)
    assert result.returncode in (0, 1), result.stderr
    assert result.stderr == b""
    return [json.loads(line) for line in result.stdout.splitlines()]


def test_every_kind_of_record(run):
    text = ("hoje amanhã; daqui 3 dias, próxima sexta e sábado; "
            "quinta segunda de fevereiro\n\"primeira segunda de março\"\tdaqui 999999999 dias")
    got = records(run, stdin=text.encode())
    common = {"file": "-"}
    assert got == [
        {**common, "line": 1, "column": 1, "start": 0, "end": 4, "text": "hoje",
         "expr": {"kind": "RelativeDay", "day": "Today"}, "date": "2024-05-15", "status": "ok"},
        {**common, "line": 1, "column": 6, "start": 5, "end": 12, "text": "amanhã",
         "expr": {"kind": "RelativeDay", "day": "Tomorrow"}, "date": "2024-05-16", "status": "ok"},
        {**common, "line": 1, "column": 14, "start": 14, "end": 26, "text": "daqui 3 dias",
         "expr": {"kind": "InNDays", "count": 3}, "date": "2024-05-18", "status": "ok"},
        {**common, "line": 1, "column": 28, "start": 28, "end": 42, "text": "próxima sexta",
         "expr": {"kind": "NextWeekWeekday", "weekday": "Friday"}, "date": "2024-05-24",
         "status": "ok"},
        {**common, "line": 1, "column": 44, "start": 45, "end": 52, "text": "sábado",
         "expr": {"kind": "ThisWeekWeekday", "weekday": "Saturday"}, "date": "2024-05-18",
         "status": "ok"},
        {**common, "line": 1, "column": 52, "start": 54, "end": 81,
         "text": "quinta segunda de fevereiro",
         "expr": {"kind": "OrdinalWeekdayOfMonth", "ordinal": 4, "weekday": "Monday",
                  "month": "February"}, "date": None, "status": "absent"},
        {**common, "line": 2, "column": 2, "start": 83, "end": 109,
         "text": "primeira segunda de março",
         "expr": {"kind": "OrdinalWeekdayOfMonth", "ordinal": 0, "weekday": "Monday",
                  "month": "March"}, "date": "2024-03-04", "status": "ok"},
        {**common, "line": 2, "column": 29, "start": 111, "end": 131,
         "text": "daqui 999999999 dias",
         "expr": {"kind": "InNDays", "count": 999999999}, "date": None,
         "status": "out_of_range"},
    ]


# Pieces that fuzzed inputs are made of: phrases and their keywords, blanks,
# separators, characters of every width, JSON's special characters, control
# characters, and ill-formed UTF-8.
PIECES = [
    "hoje", "amanhã", "depois de amanhã", "daqui", "em", "3", "15", "dez", "dia", "dias",
    "próxima", "prox.", "sexta", "sexta-feira", "dom.", "qua", "primeira", "quinta", "de",
    "março", "fev", "esta", "quando", "aqui", "terra",
    " ", "  ", "\t", "\n", "\r\n", "\r", ".", ",", "-", "(", "\"", "\\", "/", "“", "”",
    "\u00a0", "\u2028", "ç", "é", "€", "😀", "e\u0301", "×", "\x00", "\x1b", "\x7f", "\x85",
]
BAD_BYTES = [b"\xff", b"\xc3", b"\xe2\x82", b"\xed\xa0\x80", b"\xc0\xaf", b"\xf4\x90\x80\x80",
             b"\x80", b"\xf0\x9f\x98"]


def fuzzed_input(rng):
    parts = []
    for _ in range(rng.randint(0, 40)):
        if rng.random() < 0.1:
            parts.append(rng.choice(BAD_BYTES))
        else:
            parts.append(rng.choice(PIECES).encode())
    return b"".join(parts)


def is_word_character(c):
    code = ord(c)
    return ((c.isascii() and c.isalnum()) or (0xC0 <= code <= 0x24F and code not in (0xD7, 0xF7))
            or 0x300 <= code <= 0x36F)


def check_record(record, data, whole_words):
    start, end = record["start"], record["end"]
    assert 0 <= start < end <= len(data)
    assert record["text"] == data[start:end].decode("utf-8", "replace")
    line_start = data.rfind(b"\n", 0, start) + 1
    assert record["line"] == data.count(b"\n", 0, start) + 1
    assert record["column"] == len(data[line_start:start].decode("utf-8", "replace")) + 1
    if whole_words:
        before = data[:start].decode("utf-8", "replace")[-1:]
        after = data[end:].decode("utf-8", "replace")[:1]
        assert not (before and is_word_character(before))
        assert not (after and is_word_character(after) and is_word_character(record["text"][-1]))


def module_dates(text):
    """What the Python module gives for the same text, as (date, status)."""
    import quandora

    now = datetime.date.fromisoformat(NOW)
    found = []
    for expr in quandora.extract_all(text, "pt-BR"):
        try:
            date = expr.relative_to(now)
        except OverflowError:
            found.append((None, "out_of_range"))
            continue
        found.append((None, "absent") if date is None else (date.isoformat(), "ok"))
    return found


@pytest.mark.parametrize("seed", range(4))
@pytest.mark.parametrize("mode", ["--all", "--words", "reader"])
def test_fuzzed_inputs_give_exact_json(run, tmp_path, seed, mode):
    rng = random.Random(seed)
    inputs = {f"input-{i}.txt": fuzzed_input(rng) for i in range(100)}
    for name, data in inputs.items():
        (tmp_path / name).write_bytes(data)
    whole_words = mode != "--all"
    mode = [] if mode == "reader" else [mode]
    by_file = {name: [] for name in inputs}
    for record in records(run, *mode, *inputs, cwd=tmp_path):
        by_file[record["file"]].append(record)

    try:
        import quandora  # noqa: F401
        have_module = True
    except ImportError:
        have_module = False
    for name, data in inputs.items():
        for record in by_file[name]:
            check_record(record, data, whole_words)
        starts = [r["start"] for r in by_file[name]]
        assert starts == sorted(starts)
        ends = [r["end"] for r in by_file[name]]
        assert all(e <= s for e, s in zip(ends, starts[1:])), "phrases overlap"
        if have_module and mode == ["--all"]:
            try:
                text = data.decode("utf-8")
            except UnicodeDecodeError:
                continue
            assert [(r["date"], r["status"]) for r in by_file[name]] == module_dates(text)


def test_file_names_in_json(run, tmp_path):
    name = b"odd \"name\"\\\x01\xff.txt"
    with open(os.path.join(os.fsencode(tmp_path), name), "wb") as f:
        f.write(b"hoje")
    [record] = records(run, name, cwd=tmp_path)
    assert record["file"] == "odd \"name\"\\\x01\ufffd.txt"
