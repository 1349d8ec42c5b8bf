"""examples/spark_extract.py and examples/dask_extract.py, run as a user runs
them (by the environment's Python, which is not on PATH, in a shell-less
process), each once for both of its shapes on Spark local[2] and on a
two-worker Dask LocalCluster, every row held to the single-process result:
the command run directly for the files, plain module calls for the
messages. Run by scripts/check-clusters, in an environment with pyspark,
dask[distributed], pandas, pyarrow and quandora.
"""

import datetime
import json
import os
import pathlib
import subprocess
import sys
import sysconfig

import pyarrow as pa
import pyarrow.parquet as pq
import pytest

import quandora

ROOT = pathlib.Path(__file__).resolve().parents[2]
REFERENCE = datetime.date(2024, 5, 15)
QUANDORA = os.path.join(sysconfig.get_path("scripts"), "quandora")

LONG = "".join(f"linha {n} sem nada\n" for n in range(1, 3001))
# File names that break whatever treats them as anything but data: a shell,
# an option parser, standard input, a glob, a URI, a line-based format.
FILES = {
    "mensagens 1.txt": "Reunião amanhã às 10h.\nEntrega daqui 3 dias, revisão na próxima sexta.\n",
    "-": "Hoje não, só na segunda.\n",
    "--": "Vou ter aula hoje; hoje em dia é assim.\n",
    "-n x.txt": "PRÓXIMA SEXTA tem prova\r\n",
    "$(touch pwned); 'x'.txt": "até quarta\n",
    "a:b*?[c].txt": "primeira segunda de março\n",
    "linha\nnova.txt": "depois de amanhã\n",
    "relatório ç.txt": "Chego em dez dias.\n",
    os.fsdecode(b"bytes \xff.txt"): "Entrego amanhã\n",
    "overflow.txt": "prazo: daqui 99999999 dias\nnão existe: quinta segunda de fevereiro\namanhã\n",
    # Line numbers count from the start of the file, not of a partition.
    "longo.txt": LONG + "Último aviso: amanhã.\n" + LONG + "E hoje.\n",
    "nada.txt": "nada aqui\n",
    "vazio.txt": "",
}
MESSAGES = [
    ("Podemos falar amanhã ou daqui 15 dias?", datetime.date(2024, 5, 15)),
    ("Podemos falar amanhã ou daqui 15 dias?", datetime.date(2023, 12, 31)),
    ("Resposta em daqui 99999999 dias, ou hoje", datetime.date(2024, 5, 15)),
    ("quinta segunda de fevereiro", datetime.date(2024, 1, 1)),
    ("quinta segunda de fevereiro", datetime.date(2016, 1, 1)),
    ("amanhã", datetime.date(9999, 12, 31)),
    ("sem data nenhuma", datetime.date(2024, 5, 15)),
    ("", datetime.date(2024, 5, 15)),
    (None, datetime.date(2024, 5, 15)),
    ("amanhã", None),
    ("próxima sexta 🎉 e terceiro domingo de out.", datetime.date(2024, 5, 15)),
] * 5
ROW_GROUP = 7  # several row groups, so that a dataframe reads several partitions


@pytest.fixture(scope="session")
def corpus(tmp_path_factory):
    folder = tmp_path_factory.mktemp("corpus")
    for name, text in FILES.items():
        (folder / name).write_bytes(text.encode())
    table = pa.table({
        "id": pa.array(range(len(MESSAGES)), pa.int64()),
        "text": pa.array([text for text, _ in MESSAGES], pa.string()),
        "sent": pa.array([sent for _, sent in MESSAGES], pa.date32()),
    })
    pq.write_table(table, folder / "messages.parquet", row_group_size=ROW_GROUP)
    return folder


def run_example(script, corpus, output, *options):
    """As a user without an activated environment: the interpreter by its
    path, neither it nor quandora on PATH, no PYSPARK_PYTHON."""
    scripts = sysconfig.get_path("scripts")
    environment = {name: value for name, value in os.environ.items()
                   if name not in ("PYSPARK_PYTHON", "PYSPARK_DRIVER_PYTHON", "VIRTUAL_ENV")}
    environment["PATH"] = os.pathsep.join(
        part for part in environment.get("PATH", "").split(os.pathsep)
        if part and os.path.realpath(part) != os.path.realpath(scripts))
    result = subprocess.run(
        [sys.executable, str(ROOT / "examples" / script), "--reference", REFERENCE.isoformat(),
         "--output", str(output), "--messages", "messages.parquet", *options,
         "--", *FILES],
        cwd=corpus, env=environment, capture_output=True, timeout=900)
    assert result.returncode == 0, result.stderr.decode(errors="replace")[-5000:]
    assert not (corpus / "pwned").exists()
    return output


@pytest.fixture(scope="session")
def spark_output(corpus, tmp_path_factory):
    return run_example("spark_extract.py", corpus, tmp_path_factory.mktemp("spark") / "out",
                       "--master", "local[2]")


@pytest.fixture(scope="session")
def dask_output(corpus, tmp_path_factory):
    return run_example("dask_extract.py", corpus, tmp_path_factory.mktemp("dask") / "out",
                       "--workers", "2")


@pytest.fixture(params=["spark", "dask"])
def output(request):
    return request.getfixturevalue(f"{request.param}_output")


def read_rows(folder):
    """The rows of a written Parquet folder, its part files in name order,
    which is partition order."""
    parts = sorted(folder.glob("part-*.parquet"))
    assert parts, f"nothing written in {folder}"
    return [row for part in parts for row in pq.read_table(part).to_pylist()]


@pytest.fixture(scope="session")
def expected_finds(corpus):
    """The command over every file in one process. Absolute names, so that
    "-" is a file; each maps back to the name as given."""
    paths = [str(corpus / name) for name in FILES]
    given = {os.fsencode(path).decode("utf-8", "replace"): os.fsencode(name).decode("utf-8", "replace")
             for path, name in zip(paths, FILES)}
    result = subprocess.run([QUANDORA, "extract", "--json", "--now", REFERENCE.isoformat(),
                             "--", *paths], capture_output=True, check=True)
    rows = []
    for line in result.stdout.splitlines():
        find = json.loads(line)
        day = datetime.date.fromisoformat(find["date"]) if find["date"] else None
        rows.append({"file": given[find["file"]], "line": find["line"], "column": find["column"],
                     "phrase": find["text"], "date": day, "status": find["status"]})
    return rows


def test_file_rows_are_the_commands(output, expected_finds):
    assert read_rows(output / "finds") == expected_finds


def test_every_status_and_real_lines_come_through(output):
    rows = read_rows(output / "finds")
    assert {(row["file"], row["line"], row["phrase"], row["date"], row["status"]) for row in rows
            if row["file"] in ("overflow.txt", "longo.txt", "-", "bytes \ufffd.txt")} == {
        ("overflow.txt", 1, "daqui 99999999 dias", None, "out_of_range"),
        ("overflow.txt", 2, "quinta segunda de fevereiro", None, "absent"),
        ("overflow.txt", 3, "amanhã", datetime.date(2024, 5, 16), "ok"),
        ("longo.txt", 3001, "amanhã", datetime.date(2024, 5, 16), "ok"),
        ("longo.txt", 6002, "hoje", datetime.date(2024, 5, 15), "ok"),
        ("-", 1, "Hoje", datetime.date(2024, 5, 15), "ok"),
        ("-", 1, "segunda", datetime.date(2024, 5, 20), "ok"),
        ("bytes \ufffd.txt", 1, "amanhã", datetime.date(2024, 5, 16), "ok"),
    }


def dates_by_module(text, sent):
    if text is None or sent is None:
        return None
    dates = []
    for expr in quandora.extract_all(text, "pt-BR"):
        try:
            day = expr.relative_to(sent)
        except OverflowError:
            dates.append({"date": None, "status": "out_of_range"})
        else:
            dates.append({"date": day, "status": "ok" if day else "absent"})
    return dates


def test_message_column_is_the_modules(output):
    rows = sorted(read_rows(output / "messages"), key=lambda row: row["id"])
    assert [(row["id"], row["text"], row["sent"]) for row in rows] == [
        (number, text, sent) for number, (text, sent) in enumerate(MESSAGES)]
    assert [row["dates"] for row in rows] == [dates_by_module(text, sent) for text, sent in MESSAGES]


def test_message_column_keeps_the_outcomes_apart(output):
    rows = sorted(read_rows(output / "messages"), key=lambda row: row["id"])
    statuses = [row["dates"] and [find["status"] for find in row["dates"]] for row in rows[2:10]]
    assert statuses == [
        ["out_of_range", "ok"],  # daqui 99999999 dias, ou hoje
        ["absent"],              # no fifth Monday in February 2024
        ["ok"],                  # but one in 2016
        ["out_of_range"],        # amanhã from 9999-12-31
        [],                      # no phrase
        [],                      # an empty text
        None,                    # no text
        None,                    # no reference date
    ]


def test_dask_reads_a_single_file_in_several_partitions(dask_output):
    assert len(list((dask_output / "messages").glob("part-*.parquet"))) > 1
