"""extract_all on every kind of str the interpreter stores (ASCII, one, two
and four bytes per character) finds exactly what the core's scan finds in the
same text's UTF-8 bytes.

The module reads an ASCII str in place and converts any other from its
fixed-width characters, a piece at a time. The reference is the other way the
core is run: `quandora extract --all --json` on the UTF-8 file, which scans it
whole, in place. Each phrase it reports parses, alone, to the expression the
scan found there, so its text gives the expected expression.
"""

import json
import os
import shutil
import subprocess
import sysconfig

import pytest

import quandora
from cases import LOCALE, pt

# What the module's conversion is built around: 256 KB of UTF-8 at a time,
# converted sixteen characters at a time.
PIECE = 256 * 1024

# Phrases of every shape: accented, with digits, long, and one whose blanks
# run on for longer than a piece.
PHRASES = ["hoje", "amanhã", "daqui 3 dias", "próxima sexta", "primeira segunda de março",
           "em dez dias", "sábado", "qui.", "prox. dom", "terceiro domingo de out."]
LONG_PHRASE = "daqui" + " " * (PIECE + 100) + "007 dias"

# Neighbours of each width: ASCII stops and letters, Latin-1 (a letter a
# phrase holds, one it does not, a no-break space), two-byte (curly quotes, a
# sign, the last one below the surrogates, the first above them), four-byte
# (emoji, the last code point).
NEIGHBOURS = {
    "ascii": [",", "x", "\n", "\x00", " "],
    "latin1": ["ç", "é", "ÿ", "\xa0", "\x80"],
    "ucs2": ["“", "”", "€", "\u07ff", "\u0800", "\ud7ff", "\ue000", "\uffff"],
    "ucs4": ["😀", "\U00010000", "\U0010ffff"],
}
KINDS = ["ascii", "latin1", "ucs2", "ucs4"]


def kind_of(text):
    widest = max(map(ord, text))
    return "ascii" if widest < 0x80 else "latin1" if widest < 0x100 else "ucs2" if widest < 0x10000 else "ucs4"


def up_to(kind, texts):
    return [t for t in texts if KINDS.index(kind_of(t)) <= KINDS.index(kind)]


def neighbours_up_to(kind):
    return up_to(kind, [c for k in KINDS for c in NEIGHBOURS[k]])


def phrases_beside_every_neighbour(kind):
    """Each phrase directly after and before each neighbour, and glued to
    the next phrase by it."""
    parts = []
    for c in neighbours_up_to(kind):
        for phrase in up_to(kind, PHRASES):
            parts.append(c + phrase + c + phrase + phrase + c)
    return "".join(parts)


def across_pieces(kind):
    """Phrases at every offset around the end of the first pieces (in
    characters and in bytes), and a phrase longer than a piece, among
    characters of the widest kind."""
    wide = NEIGHBOURS[kind][0]
    unit = wide + wide.join(up_to(kind, PHRASES)) + ","
    filler = wide * 7 + "x"
    return (filler * (PIECE // 4 // len(filler) - 40) + unit * 400
            + LONG_PHRASE + wide + unit * 40
            + (wide + LONG_PHRASE.replace("daqui", "em")) * 2 + unit * 40)


def astral_prose():
    """Prose as the module's users write it, in four-byte characters."""
    line = "Reunião 📅 próxima sexta às 10h 👍; o relatório fica pronto daqui 3 dias 🙂 ou amanhã!\n"
    return line * 3_000


TEXTS = {f"{kind} beside every neighbour": phrases_beside_every_neighbour(kind) for kind in KINDS}
TEXTS.update({f"{kind} across pieces": across_pieces(kind) for kind in KINDS})
TEXTS["astral prose"] = astral_prose()


@pytest.fixture(scope="module")
def program():
    path = (os.environ.get("QUANDORA") or shutil.which("quandora")
            or shutil.which("quandora", path=sysconfig.get_path("scripts")))
    if not path:
        pytest.fail("no quandora program: install it (pip install .) or set QUANDORA")
    return path


def scanned_by_the_command(program, text, tmp_path):
    path = tmp_path / "text.txt"
    path.write_bytes(text.encode("utf-8"))
    result = subprocess.run([program, "extract", "--all", "--json", str(path)],
                            capture_output=True, timeout=300, check=False)
    assert result.returncode in (0, 1), result.stderr
    return [json.loads(line)["text"] for line in result.stdout.splitlines()]


def test_the_texts_are_of_the_kinds_they_are_named_for():
    for name, text in TEXTS.items():
        expected = "ucs4" if name == "astral prose" else name.split()[0]
        assert kind_of(text) == expected, name


@pytest.mark.parametrize("name", TEXTS)
def test_every_kind_of_str_gives_what_the_core_finds_in_its_utf8(name, program, tmp_path):
    text = TEXTS[name]
    expected = scanned_by_the_command(program, text, tmp_path)
    assert len(expected) > 50
    found = quandora.extract_all(text, LOCALE)
    assert len(found) == len(expected)
    assert found == [pt(phrase) for phrase in expected]
