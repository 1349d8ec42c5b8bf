"""The documents' examples, run against the installed module so that they
cannot drift from it.

- Every ```python block holding `>>>` lines is a doctest; the blocks of one
  file share one namespace, in order. Other python blocks must compile.
- In docs/phrases.md, every table with a phrase column and a "Date" column is
  a table of cases: each phrase, resolved from 2024-05-15, gives that date.
- examples/parallel_extract.py runs on a few generated files.
"""

import datetime
import doctest
import pathlib
import re
import subprocess
import sys

import pytest

import quandora

ROOT = pathlib.Path(__file__).resolve().parents[2]
DOCUMENTS = ["README.md", "docs/phrases.md", "docs/errors.md", "docs/large-inputs.md"]
TABLE_REFERENCE = datetime.date(2024, 5, 15)

PYTHON_BLOCK = re.compile(r"^```python\n(.*?)^```$", re.MULTILINE | re.DOTALL)
CODE = re.compile(r"`([^`]+)`")


class ReportChecker(doctest.OutputChecker):
    """A report ends with a line feed, so the interpreter prints a blank line
    after a RuntimeError that carries one; a doctest cannot show that line
    without <BLANKLINE>, which would only clutter the documents."""

    def check_output(self, want, got, optionflags):
        if got.startswith("RuntimeError: ") and got.endswith("\n\n"):
            got = got[:-1]
        return super().check_output(want, got, optionflags)


def python_blocks(path):
    """(line number, code) of every python block of a Markdown file."""
    text = path.read_text(encoding="utf-8")
    return [(text.count("\n", 0, match.start(1)), match.group(1))
            for match in PYTHON_BLOCK.finditer(text)]


@pytest.mark.parametrize("name", DOCUMENTS)
def test_document_examples(name):
    path = ROOT / name
    namespace = {"__name__": "__docs__"}
    runner = doctest.DocTestRunner(checker=ReportChecker())
    failures = []
    for line, block in python_blocks(path):
        if ">>>" not in block:
            compile(block, name, "exec")
            continue
        test = doctest.DocTestParser().get_doctest(block, namespace, name, str(path), line)
        runner.run(test, out=failures.append, clear_globs=False)
        namespace = test.globs  # a doctest works on a copy; the next block goes on from it
    assert not failures, "".join(failures)


def cells(line):
    return [cell.strip() for cell in line.strip().strip("|").split("|")]


def checked_tables(text):
    """(phrase, date text) from every table with a phrase column and a Date
    column. A phrase column is headed "Phrase", or by a pattern in backticks
    where … stands for each word of the cell; each Date column belongs to the
    nearest phrase column on its left."""
    cases = []
    lines = text.splitlines()
    for at, line in enumerate(lines[:-1]):
        if not (line.startswith("|") and lines[at + 1].startswith("|---")):
            continue
        pairs, phrases = [], None
        for column, title in enumerate(cells(line)):
            pattern = CODE.search(title)
            if title.startswith("Phrase"):
                phrases = (column, "…")
            elif pattern and "…" in pattern.group(1):
                phrases = (column, pattern.group(1))
            elif title.startswith("Date") and phrases:
                pairs.append((phrases, column))
        for row in lines[at + 2:]:
            if not row.startswith("|"):
                break
            row = cells(row)
            for (column, pattern), date_column in pairs:
                cases += [(pattern.replace("…", word), row[date_column])
                          for word in CODE.findall(row[column])]
    return cases


PHRASE_TABLES = checked_tables((ROOT / "docs/phrases.md").read_text(encoding="utf-8"))


def test_phrase_tables_were_found():
    # A change of the table layout must not silently turn the check off.
    assert PHRASE_TABLES


@pytest.mark.parametrize("phrase, date", PHRASE_TABLES)
def test_phrase_table_row(phrase, date):
    day = quandora.parse(phrase, "pt-BR").relative_to(TABLE_REFERENCE)
    assert (day.isoformat() if day else "None") == date


def test_parallel_extract_example(tmp_path):
    texts = {
        "a.txt": "Reunião amanhã às 10h.\nEntrega daqui 3 dias, revisão na próxima sexta.\n",
        "b.txt": "nada aqui? sim: aqui\r\nquinta segunda de fevereiro\n",
        "c.txt": "",
        "d.txt": "em 3000000 dias\n\n\xa0hoje",
    }
    for name, text in texts.items():
        (tmp_path / name).write_text(text, encoding="utf-8")

    result = subprocess.run(
        [sys.executable, str(ROOT / "examples/parallel_extract.py"), "--reference", "2024-05-15",
         "--jobs", "2", *texts],
        cwd=tmp_path, capture_output=True, text=True, encoding="utf-8", check=True,
    )
    assert result.stderr == ""
    assert result.stdout.splitlines() == [
        "a.txt:1\t2024-05-16",
        "a.txt:2\t2024-05-18",
        "a.txt:2\t2024-05-24",
        "b.txt:1\t2024-05-16",
        "b.txt:1\t2024-05-16",
        "b.txt:2\tno such day",
        "d.txt:1\tout of range",
        "d.txt:3\t2024-05-15",
    ]
