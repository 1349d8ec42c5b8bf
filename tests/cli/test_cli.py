"""The quandora command driven as a user drives it: command lines with the
output and exit status they must give, hostile inputs included."""

import datetime
import fcntl
import importlib.metadata
import json
import os
import re
import shlex
import signal
import subprocess
import threading
from pathlib import Path

import pytest

def check(result, stdout, stderr, status):
    assert (result.stdout.decode(), result.stderr.decode(), result.returncode) == (
        stdout,
        stderr,
        status,
    )


# ---- one phrase ---------------------------------------------------------------

PHRASES = [
    (["--now", "2024-05-15", "próxima", "sexta"], "2024-05-24\n"),
    (["--now=2024-05-15", "próxima sexta"], "2024-05-24\n"),
    (["próxima", "sexta", "--now", "2024-05-15"], "2024-05-24\n"),
    (["--now", "2024-05-15", "--", "hoje"], "2024-05-15\n"),
    (["--now", "2023-12-31", "amanhã"], "2024-01-01\n"),
    (["--now", "0001-01-01", "hoje"], "0001-01-01\n"),
    (["--now", "2024-05-15", "--format", "%A, %d de %B de %Y", "depois", "de", "amanhã"],
     "sexta-feira, 17 de maio de 2024\n"),
    (["--now", "2024-01-10", "--format=%Y|%m|%d|%j|%a|%A|%b|%B|%%", "primeira segunda de março"],
     "2024|03|04|064|seg|segunda-feira|mar|março|%\n"),
    (["--now", "2024-05-18", "--format", "%a %A %b %B", "hoje"], "sáb sábado mai maio\n"),
    (["--now", "2023-12-31", "--format", "%j %a %A", "hoje"], "365 dom domingo\n"),
    (["--now", "2024-12-31", "--format", "%j", "hoje"], "366\n"),
    (["--now", "2024-05-15", "--format", "", "hoje"], "\n"),
]


@pytest.mark.parametrize("args, stdout", PHRASES)
def test_phrase_prints_its_date(run, args, stdout):
    check(run(*args), stdout, "", 0)


# A phrase that does not parse gets the parse error report of the library.
# It repeats the phrase, so whatever a terminal would act on is blanked out
# (U+FFFD, one column wide like the byte it replaces).
NOT_PHRASES = [
    (["próxima", "semana"], "próxima semana\n         ^\n"),
    ([""], "\n^\n"),
    (["hoje", ""], "hoje \n    ^\n"),
    (["Hoje"], "Hoje\n^\n"),
    (["hoje\namanhã"], "parse error at line 1, column 5\n  |\n1 | hoje\n  |     ^\n"),
    (["\x1b]0;x\x07hoje\rok"], "\ufffd]0;x\ufffdhoje\ufffdok\n^\n"),
    (["\u202ehoje"], "\ufffdhoje\n^\n"),
]


@pytest.mark.parametrize("args, report", NOT_PHRASES)
def test_arguments_that_are_no_phrase_get_the_report(run, args, report):
    check(run(*args), "", report, 1)


NO_DATE = [
    (["--now", "2024-01-01", "quinta", "segunda", "de", "fevereiro"],
     "quandora: no such day in 2024: quinta segunda de fevereiro\n"),
    (["--now", "9999-12-31", "amanhã"],
     "quandora: the day lies outside the years 1 to 9999: amanhã\n"),
    # A day the calendar has, but past 9999.
    (["--now", "2024-05-15", "daqui 95000000 dias"],
     "quandora: the day lies outside the years 1 to 9999: daqui 95000000 dias\n"),
    # Past the end of the calendar itself.
    (["--now", "2024-05-15", "daqui 3000000000 dias"],
     "quandora: the day lies outside the years 1 to 9999: daqui 3000000000 dias\n"),
]


@pytest.mark.parametrize("args, stderr", NO_DATE)
def test_phrase_without_a_printable_date(run, args, stderr):
    check(run(*args), "", stderr, 1)


USAGE_ERRORS = [
    ([], "no phrase given"),
    (["--now"], "option '--now' needs a value"),
    (["--now", "2024-02-30", "hoje"],
     "invalid date '2024-02-30' for --now: expected YYYY-MM-DD, in the years 0001 to 9999"),
    (["--now", "2024-5-15", "hoje"],
     "invalid date '2024-5-15' for --now: expected YYYY-MM-DD, in the years 0001 to 9999"),
    (["--now", "0000-01-01", "hoje"],
     "invalid date '0000-01-01' for --now: expected YYYY-MM-DD, in the years 0001 to 9999"),
    (["--now=", "hoje"],
     "invalid date '' for --now: expected YYYY-MM-DD, in the years 0001 to 9999"),
    (["--now", "2024-05-15\x1b[2J", "hoje"],
     "invalid date '2024-05-15\\x1b[2J' for --now: expected YYYY-MM-DD, in the years 0001 to 9999"),
    (["--format", "%x", "hoje"], "invalid --format '%x': unknown field %x"),
    (["--format", "fim %", "hoje"], "invalid --format 'fim %': it ends with a lone %"),
    (["--format", "%\x1b", "hoje"], "invalid --format '%\\x1b': unknown field after % (byte 27)"),
    (["--bogus", "hoje"], "unknown option '--bogus'"),
    (["-x"], "unknown option '-x'"),
    (["--json", "hoje"], "--json is an option of 'quandora extract' only"),
    (["--words", "hoje"], "--words is an option of 'quandora extract' only"),
    (["--all", "hoje"], "--all is an option of 'quandora extract' only"),
    (["extract", "--all", "--words"], "--all and --words exclude each other"),
    (["extract", "--format", "%Y"], "--format is not an option of 'quandora extract'"),
    (["--version=2"], "option '--version' takes no value"),
    (["extract", "--json=yes"], "option '--json' takes no value"),
    (["extract", "-j", "0"], "invalid number '0' for --jobs: expected 1 to 256"),
    (["extract", "-j257"], "invalid number '257' for --jobs: expected 1 to 256"),
    (["extract", "--jobs=2x"], "invalid number '2x' for --jobs: expected 1 to 256"),
    (["extract", "-j", "-1"], "invalid number '-1' for --jobs: expected 1 to 256"),
    (["extract", "-rj2"], "unknown option '-rj2'"),
]


@pytest.mark.parametrize("args, message", USAGE_ERRORS)
def test_usage_errors(run, usage, args, message):
    expected = f"quandora: {message}\n{usage}Try 'quandora --help' for more information.\n"
    check(run(*args), "", expected, 2)


# ---- the options as --help lists them ------------------------------------------
# The usage lines and the option list of --help are made from the same table
# as the parser; these tests hold the three to each other, and to the manual.

@pytest.fixture(scope="module")
def help_text(program):
    result = subprocess.run([program, "--help"], capture_output=True,
                            env=dict(os.environ, LC_ALL="C.UTF-8"))
    assert (result.returncode, result.stderr) == (0, b"")
    return result.stdout.decode()


@pytest.fixture(scope="module")
def usage(help_text):
    """The usage lines: --help begins with them, and usage errors repeat them."""
    return help_text[: help_text.index("\n\n") + 1]


def listed_options(help_text):
    """(short name or "", name, value name or "") of each option in the
    Options section of --help: "  -j, --jobs N" or "      --now YYYY-MM-DD"."""
    section = help_text.split("\nOptions:\n", 1)[1].split("\n\n", 1)[0]
    return re.findall(r"^  (?:(-[a-z]), |    )(--[a-z]+)(?: ([A-Z][A-Z-]*))?  ", section, re.MULTILINE)


def usage_forms(usage):
    """{form: [option names]}, from the usage lines (a form's line may go on
    on the next lines)."""
    forms = {}
    for form in re.split(r"\n(?=.*quandora)", usage):
        after = form.split("quandora", 1)[1]
        forms["extract" if after.startswith(" extract") else "phrase"] = re.findall(
            r"\[(--[a-z]+)", after)
    return forms


# A value of each kind that the help names.
SAMPLE_VALUES = {"YYYY-MM-DD": "2024-05-15", "FORMAT": "%d", "N": "2"}


def test_the_parser_knows_every_option_that_the_help_lists(run, help_text, usage):
    options = listed_options(help_text)
    assert {"--help", "--version", "--jobs"} <= {name for _, name, _ in options}
    for names in usage_forms(usage).values():
        assert set(names) <= {name for _, name, _ in options}
    for short_name, name, value_name in options:
        for written in filter(None, (name, short_name)):
            if value_name:
                assert value_name in SAMPLE_VALUES
                message = f"option '{written}' needs a value"
                args = [written]
            else:
                message = f"option '{written}' takes no value"
                args = [f"{written}=x"]
            check(run(*args), "",
                  f"quandora: {message}\n{usage}Try 'quandora --help' for more information.\n", 2)


def test_each_form_takes_the_options_of_its_usage_line_and_refuses_the_others(
        run, help_text, usage):
    values = {name: value_name for _, name, value_name in listed_options(help_text)}
    forms = usage_forms(usage)
    misplaced = {"phrase": "is an option of 'quandora extract' only",
                 "extract": "is not an option of 'quandora extract'"}
    for form, taken in forms.items():
        for name in {name for names in forms.values() for name in names}:
            option = [name, SAMPLE_VALUES[values[name]]] if values[name] else [name]
            args = option + ["hoje"] if form == "phrase" else ["extract", *option, "-"]
            result = run(*args, stdin=b"hoje")
            if name in taken:
                assert (result.returncode, result.stderr) == (0, b""), args
            else:
                assert result.returncode == 2, args
                assert result.stderr.startswith(f"quandora: {name} {misplaced[form]}\n".encode())


def test_the_manual_shows_the_usage_lines(usage):
    manual = (Path(__file__).parents[2] / "docs" / "command.md").read_text()
    synopsis = [line.strip() for line in manual.split("```\n", 2)[1].splitlines()]
    lines = [line.strip().removeprefix("Usage: ") for line in usage.splitlines()]
    assert synopsis[: len(lines)] == lines


def test_the_manuals_session_prints_what_it_shows(program, tmp_path):
    """Each `$ ` line of the manual's sessions, run in a folder of its own,
    prints exactly the lines under it."""
    manual = (Path(__file__).parents[2] / "docs" / "command.md").read_text()
    sessions = [block for block in manual.split("```\n")[1::2] if block.startswith("$ ")]
    assert sessions, "the manual shows no session"
    for block in sessions:
        for step in block.split("$ ")[1:]:
            command, _, shown = step.partition("\n")
            result = subprocess.run(["bash", "-c", command], cwd=tmp_path, capture_output=True,
                                    env=dict(os.environ, LC_ALL="C.UTF-8",
                                             PATH=f"{Path(program).parent}:{os.environ['PATH']}"))
            assert (result.stdout.decode(), result.returncode) == (shown, 0), command


def project_version():
    cmake = (Path(__file__).parents[2] / "CMakeLists.txt").read_text()
    return re.search(r"project\(quandora VERSION ([0-9.]+)", cmake).group(1)


def test_version_is_the_project_version(run):
    check(run("--version"), f"quandora {project_version()}\n", "", 0)


def test_python_distribution_has_the_same_version():
    try:
        installed = importlib.metadata.version("quandora")
    except importlib.metadata.PackageNotFoundError:
        pytest.skip("the Python distribution is not installed here")
    assert installed == project_version()


def test_help_examples_print_what_they_promise(run):
    result = run("--help")
    assert result.returncode == 0 and result.stderr == b""
    text = result.stdout.decode()
    promised = re.findall(r"^  quandora (.*?)\s+# (.*)$", text, re.MULTILINE)
    assert promised
    for command, output in promised:
        check(run(*shlex.split(command)), output + "\n", "", 0)


@pytest.mark.parametrize("tz, hours", [("UTC0", 0), ("XXX-14", 14), ("YYY12", -12)])
def test_now_defaults_to_the_local_date(run, tz, hours):
    zone = datetime.timezone(datetime.timedelta(hours=hours))
    before = datetime.datetime.now(zone).date()
    result = run("hoje", env={"TZ": tz})
    after = datetime.datetime.now(zone).date()
    assert result.returncode == 0
    assert result.stdout.decode() in {f"{before}\n", f"{after}\n"}


def test_output_that_cannot_be_written_fails(program):
    if not os.path.exists("/dev/full"):
        pytest.skip("no /dev/full")
    for args in (["--now", "2024-05-15", "hoje"], ["extract", "--now", "2024-05-15", "-"]):
        with open("/dev/full", "wb") as full:
            result = subprocess.run([program, *args], input=b"hoje\n", stdout=full,
                                    stderr=subprocess.PIPE)
        assert result.returncode == 2
        assert result.stderr == b"quandora: write error: No space left on device\n"


def test_a_pipe_it_writes_to_is_widened_to_its_output_buffer(program):
    # Output goes out a megabyte at a time; through a pipe of the default
    # 64 KB each write would be sixteen hand-overs to the reader.
    if not hasattr(fcntl, "F_GETPIPE_SZ"):
        pytest.skip("no F_GETPIPE_SZ here")
    with open("/proc/sys/fs/pipe-max-size") as limit:
        widest = min(1 << 20, int(limit.read()))
    read_end, write_end = os.pipe()
    try:
        subprocess.run([program, "extract", "--now", "2024-05-15", "-"], input=b"hoje\n", stdout=write_end,
                       check=True)
        os.close(write_end)
        write_end = None
        assert os.read(read_end, 100) == b"-:1:1: hoje\t2024-05-15\n"
        assert fcntl.fcntl(read_end, fcntl.F_GETPIPE_SZ) >= widest
    finally:
        os.close(read_end)
        if write_end is not None:
            os.close(write_end)


# ---- extract ----------------------------------------------------------------

TEXT = "Podemos falar amanhã ou daqui 15 dias?\nquando\taqui, próxima sexta-feira\n"

# One sentence in the three modes: what a reader takes for a date, every
# whole-word phrase as written, every phrase wherever it begins.
MODES = "Vou ter aula hoje; hoje em dia é assim. Próxima sexta, aqui.\n"

EXTRACTS = [
    ([], MODES,
     "notes.txt:1:14: hoje\t2024-05-15\n"
     "notes.txt:1:41: Próxima sexta\t2024-05-24\n", 0),
    (["--words"], MODES,
     "notes.txt:1:5: ter\t2024-05-21\n"
     "notes.txt:1:14: hoje\t2024-05-15\n"
     "notes.txt:1:20: hoje\t2024-05-15\n"
     "notes.txt:1:49: sexta\t2024-05-17\n", 0),
    (["--all"], MODES,
     "notes.txt:1:5: ter\t2024-05-21\n"
     "notes.txt:1:14: hoje\t2024-05-15\n"
     "notes.txt:1:20: hoje\t2024-05-15\n"
     "notes.txt:1:49: sexta\t2024-05-17\n"
     "notes.txt:1:57: qui.\t2024-05-16\n", 0),
    # Phrases inside words are found with --all ...
    (["--all"], TEXT,
     "notes.txt:1:15: amanhã\t2024-05-16\n"
     "notes.txt:1:25: daqui 15 dias\t2024-05-30\n"
     "notes.txt:2:1: qua\t2024-05-15\n"
     "notes.txt:2:9: qui\t2024-05-16\n"
     "notes.txt:2:14: próxima sexta-feira\t2024-05-24\n", 0),
    # ... and not in word mode or by default.
    (["--words"], TEXT,
     "notes.txt:1:15: amanhã\t2024-05-16\n"
     "notes.txt:1:25: daqui 15 dias\t2024-05-30\n"
     "notes.txt:2:14: próxima sexta-feira\t2024-05-24\n", 0),
    ([], TEXT,
     "notes.txt:1:15: amanhã\t2024-05-16\n"
     "notes.txt:1:25: daqui 15 dias\t2024-05-30\n"
     "notes.txt:2:14: próxima sexta-feira\t2024-05-24\n", 0),
    (["--words"], "nada aqui, quando terminar a segurança\n", "", 1),
    ([], "", "", 1),
    # No final newline, CRLF line ends; a CR is an ordinary character.
    ([], b"hoje\r\n\ramanh\xc3\xa3", "notes.txt:1:1: hoje\t2024-05-15\nnotes.txt:2:2: amanhã\t2024-05-16\n", 0),
    # Ill-formed bytes and NUL count as one character each, like a U+FFFD.
    ([], b"\xff\xfehoje\x00amanh\xc3\xa3\xe2\x82",
     "notes.txt:1:3: hoje\t2024-05-15\nnotes.txt:1:8: amanhã\t2024-05-16\n", 0),
    ([], b"\xe2\x82hoje\xf0\x9f\x98\x80amanh\xc3\xa3",
     "notes.txt:1:2: hoje\t2024-05-15\nnotes.txt:1:7: amanhã\t2024-05-16\n", 0),
    # A tab inside the phrase: the date follows the last tab.
    ([], "daqui\t3 dias", "notes.txt:1:1: daqui\t3 dias\t2024-05-18\n", 0),
    # No printable day: - when it does not exist, out-of-range past the years 1 to 9999.
    (["--now", "2024-01-01"],
     "quinta segunda de fevereiro, daqui 3000000000 dias e daqui 95000000 dias",
     "notes.txt:1:1: quinta segunda de fevereiro\t-\n"
     "notes.txt:1:30: daqui 3000000000 dias\tout-of-range\n"
     "notes.txt:1:54: daqui 95000000 dias\tout-of-range\n", 0),
]


@pytest.mark.parametrize("args, content, stdout, status", EXTRACTS)
def test_extract(run, tmp_path, args, content, stdout, status):
    (tmp_path / "notes.txt").write_bytes(content if isinstance(content, bytes) else content.encode())
    args = ["--now", "2024-05-15", *args] if "--now" not in args else args
    check(run("extract", *args, "notes.txt", cwd=tmp_path), stdout, "", status)


def test_standard_input_from_a_pipe_and_a_file(run, tmp_path):
    expected = "-:2:1: hoje\t2024-05-15\n"
    check(run("extract", "--now", "2024-05-15", stdin=b"\nhoje"), expected, "", 0)
    check(run("extract", "--now", "2024-05-15", "-", stdin=b"\nhoje"), expected, "", 0)
    (tmp_path / "in.txt").write_bytes(b"\nhoje")
    with open(tmp_path / "in.txt", "rb") as redirected:
        check(run("extract", "--now", "2024-05-15", stdin=redirected), expected, "", 0)


def test_unreadable_files_are_named_and_the_others_read(run, tmp_path):
    (tmp_path / "a.txt").write_text("hoje")
    (tmp_path / "b.txt").write_text("amanhã")
    (tmp_path / "dir").mkdir()
    result = run("extract", "--now", "2024-05-15", "a.txt", "missing", "dir", "b.txt",
                 cwd=tmp_path)
    check(result,
          "a.txt:1:1: hoje\t2024-05-15\nb.txt:1:1: amanhã\t2024-05-16\n",
          "quandora: missing: No such file or directory\nquandora: dir: Is a directory\n", 2)
    # Nothing found and nothing readable is still an error, not "none found".
    check(run("extract", "missing", cwd=tmp_path), "",
          "quandora: missing: No such file or directory\n", 2)


# File names come from outside: the FILE field and messages show them escaped,
# so that no name can drive the terminal or pass for another.
NAMES = [
    (b"plain.txt", "plain.txt", "plain.txt"),
    (b"a\x1b[31mb\nc", "a\\x1b[31mb\\x0ac", "a\x1b[31mb\nc"),
    (b"back\\slash", "back\\\\slash", "back\\slash"),
    (b"\xff.txt", "\\xff.txt", "\ufffd.txt"),
    (b"\xe2\x80\xaeevil", "\\xe2\\x80\\xaeevil", "\u202eevil"),
    ("ação.txt".encode(), "ação.txt", "ação.txt"),
]


@pytest.mark.parametrize("name, shown, in_json", NAMES)
def test_file_names_are_shown_inert(run, tmp_path, name, shown, in_json):
    with open(os.path.join(os.fsencode(tmp_path), name), "wb") as f:
        f.write(b"hoje")
    check(run("extract", "--now", "2024-05-15", name, cwd=tmp_path),
          f"{shown}:1:1: hoje\t2024-05-15\n", "", 0)
    record = json.loads(run("extract", "--json", "--now", "2024-05-15", name, cwd=tmp_path).stdout)
    assert record["file"] == in_json
    check(run("extract", name + b".missing", cwd=tmp_path), "",
          f"quandora: {shown}.missing: No such file or directory\n", 2)


def test_a_phrase_may_hold_a_long_run_of_blanks(run):
    blanks = b" \t" * 3_000_000
    data = b"ok daqui" + blanks + b"3 dias!"
    record = json.loads(run("extract", "--json", "--now", "2024-05-15", stdin=data).stdout)
    assert (record["start"], record["end"], record["column"]) == (3, len(data) - 1, 4)
    assert record["date"] == "2024-05-18"


def test_named_pipe(run, tmp_path):
    fifo = tmp_path / "fifo"
    os.mkfifo(fifo)

    def feed():
        with open(fifo, "wb") as f:
            for _ in range(1000):
                f.write(b"x" * 1000)
            f.write(b" amanh\xc3\xa3")

    writer = threading.Thread(target=feed)
    writer.start()
    result = run("extract", "--now", "2024-05-15", str(fifo))
    writer.join()
    check(result, f"{fifo}:1:1000002: amanhã\t2024-05-16\n", "", 0)


@pytest.mark.parametrize("jobs", ["-j1", "-j2"])
def test_records_longer_than_the_output_buffer_and_across_its_ends(run, tmp_path, jobs):
    # The output goes out a megabyte at a time: many records of unequal
    # length end that buffer at every place within a record, and a phrase of
    # blanks makes one record longer than the whole buffer.
    lines = [b"hoje amanh\xc3\xa3 " + b"x" * (n % 7) + b" daqui 3 dias" for n in range(40_000)]
    lines.append(b"x pr\xc3\xb3xima" + b" " * 1_500_000 + b"sexta")
    lines += [b"%d hoje" % n for n in range(40_000)]
    path = tmp_path / "many.txt"
    path.write_bytes(b"\n".join(lines) + b"\n")
    expected = []
    for number, line in enumerate(lines[:40_000], 1):
        expected += [f"{path}:{number}:1: hoje\t2024-05-15\n", f"{path}:{number}:6: amanhã\t2024-05-16\n",
                     f"{path}:{number}:{14 + (number - 1) % 7}: daqui 3 dias\t2024-05-18\n"]
    expected.append(f"{path}:40001:3: próxima{' ' * 1_500_000}sexta\t2024-05-24\n")
    for n in range(40_000):
        expected.append(f"{path}:{40_002 + n}:{len(str(n)) + 2}: hoje\t2024-05-15\n")
    check(run("extract", jobs, "--now", "2024-05-15", str(path)), "".join(expected), "", 0)

    records = [json.loads(line) for line in run("extract", jobs, "--json", "--now", "2024-05-15", str(path)).stdout.splitlines()]
    assert len(records) == 3 * 40_000 + 1 + 40_000
    long = records[3 * 40_000]
    assert (long["line"], long["column"], long["text"], long["date"]) == (40_001, 3, f"próxima{' ' * 1_500_000}sexta", "2024-05-24")
    assert [r["line"] for r in records[-2:]] == [80_000, 80_001]


def test_closed_output_pipe(program, tmp_path):
    big = tmp_path / "big.txt"
    big.write_bytes(b"hoje\n" * 200_000)

    def first_line_then_close(ignore_sigpipe):
        process = subprocess.Popen(
            [program, "extract", "--now", "2024-05-15", str(big)],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE,
            preexec_fn=(lambda: signal.signal(signal.SIGPIPE, signal.SIG_IGN))
            if ignore_sigpipe else None)
        line = process.stdout.readline()
        process.stdout.close()
        stderr = process.stderr.read()
        return line, process.wait(timeout=60), stderr

    # As with any Unix filter, SIGPIPE ends it quietly ...
    assert first_line_then_close(False) == (
        f"{big}:1:1: hoje\t2024-05-15\n".encode(), -signal.SIGPIPE, b"")
    # ... and where SIGPIPE is ignored the write error is reported.
    line, status, stderr = first_line_then_close(True)
    assert (status, stderr) == (2, b"quandora: write error: Broken pipe\n")


@pytest.mark.skipif(not os.environ.get("QUANDORA_HUGE_TESTS"),
                    reason="writes a sparse 4 GiB file and scans it; set QUANDORA_HUGE_TESTS=1")
def test_offsets_past_four_gigabytes(run, tmp_path):
    huge = tmp_path / "huge.bin"
    size = 1 << 32
    with open(huge, "wb") as f:
        f.truncate(size)
        f.seek(size)
        f.write(b"\nhoje")
    for mode in ([], ["--words"]):
        record = json.loads(run("extract", "--json", *mode, "--now", "2024-05-15", str(huge)).stdout)
        assert (record["start"], record["line"], record["column"]) == (size + 1, 2, 1)
