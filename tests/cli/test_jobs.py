"""quandora extract on several threads (-j N): the output is byte for byte
what one thread writes, for many files at once and for one large input cut
into pieces at line feeds; and -r, the walk of a directory."""

import json
import os
import random
import subprocess
import time

import pytest

MODES = [[], ["--words"], ["--all"]]

# A piece of a large input holds about a megabyte (cli/extract.cpp): inputs
# of several megabytes are cut into several pieces.
PIECE = 1 << 20


def extract(program, *args, stdin=None, cwd=None):
    result = subprocess.run([program, "extract", "--now", "2024-05-15", *args], input=stdin,
                            capture_output=True, cwd=cwd, timeout=300)
    return result.returncode, result.stdout, result.stderr


def piped(program, path, *args):
    """extract reading `path` through a pipe, not mapped."""
    with open(path, "rb") as source:
        cat = subprocess.Popen(["cat"], stdin=source, stdout=subprocess.PIPE)
        result = subprocess.run([program, "extract", "--now", "2024-05-15", *args], stdin=cat.stdout,
                                capture_output=True, timeout=300)
        cat.wait()
    return result.returncode, result.stdout, result.stderr


# ---- many files -----------------------------------------------------------------

NAMES = [b"plain.txt", b"with space.txt", b"new\nline.txt", b"\xff\xfe latin1 \xe9.txt", b"-dash.txt",
         b"--json", "ação.txt".encode(), b"tab\there"]

CONTENTS = [
    b"",
    b"hoje",                                    # a phrase alone, no final line feed
    b"amanh\xc3\xa3\n",
    b"Hoje cedo; pr\xc3\xb3xima sexta, daqui 3 dias.\nNada aqui. ter\n14h e SEG A SEX",
    b"hoje\x00amanh\xc3\xa3\x00\xff\xfe sexta\r\nter\xc3\xa7a\r\n\r\n",   # NUL, ill-formed bytes, CRLF
    b"ter 9h " * 30000 + b"hoje",               # one long line, a phrase at its end
    b"\n" * 5000 + b"sexta",
    b"Seg: Ana\nTer: Bruno\nqua - livre\nhoje em dia n\xc3\xa3o, tel_dom_fmt\n" * 2000,
]


@pytest.fixture(scope="module")
def many_files(tmp_path_factory):
    """A folder of files of hostile names and contents, and the operands that
    name them in an order with repeats, a missing file and a directory among
    them, and standard input."""
    folder = tmp_path_factory.mktemp("many")
    rng = random.Random(3)
    names = []
    for i in range(40):
        name = NAMES[i % len(NAMES)] + b".%d" % i
        content = CONTENTS[i % len(CONTENTS)]
        if i % 7 == 3:
            content = content * 3 + big_text(rng, 3 * PIECE)  # cut into pieces too
        with open(os.path.join(os.fsencode(folder), name), "wb") as f:
            f.write(content)
        names.append(name)
    os.mkdir(folder / "a folder")
    operands = names[:10] + [b"missing.txt", names[2], b"a folder", b"-"] + names[10:]
    return folder, [b"--", *operands]


@pytest.mark.parametrize("mode", MODES)
@pytest.mark.parametrize("json_output", [[], ["--json"]])
def test_many_files_give_on_any_number_of_threads_what_one_gives(program, many_files, mode, json_output):
    folder, operands = many_files
    stdin = CONTENTS[3] * 100
    one = extract(program, "-j1", *mode, *json_output, *operands, stdin=stdin, cwd=folder)
    assert one[0] == 2 and b"missing.txt: No such file" in one[2] and b"a folder: Is a directory" in one[2]
    assert one[1].count(b"\n") > 1000
    for jobs in ("-j2", "-j3", "--jobs=8"):
        assert extract(program, jobs, *mode, *json_output, *operands, stdin=stdin, cwd=folder) == one, jobs


def test_messages_keep_their_place_among_the_records(program, many_files):
    """stdout and stderr to one pipe: an unreadable input's message stands
    where its records would."""
    folder, operands = many_files

    def merged(jobs):
        return subprocess.run([program, "extract", "--now", "2024-05-15", jobs, *operands], input=b"hoje",
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, cwd=folder).stdout

    one = merged("-j1")
    assert b"\nquandora: missing.txt: No such file or directory\n" in one
    assert merged("-j4") == one


@pytest.mark.skipif(not hasattr(os, "sched_setaffinity") or not os.path.isdir("/proc/self/task"),
                    reason="needs a Linux affinity mask")
def test_threads_by_default_are_one_per_processor_it_may_run_on(program):
    """Under taskset or a container's cpuset, the default is the processors
    allowed, not the machine's: one scanning thread each, beside the main
    thread, which reads."""
    allowed = sorted(os.sched_getaffinity(0))
    for cpus in ({allowed[0]}, set(allowed[:2])):
        reader = subprocess.Popen([program, "extract", "--now", "2024-05-15"], stdin=subprocess.PIPE,
                                  stdout=subprocess.DEVNULL, preexec_fn=lambda c=cpus: os.sched_setaffinity(0, c))
        try:
            tasks = f"/proc/{reader.pid}/task"
            # The threads start before the first read, which waits on the pipe.
            deadline = time.monotonic() + 10
            while len(os.listdir(tasks)) < len(cpus) + 1 and time.monotonic() < deadline:
                time.sleep(0.01)
            time.sleep(0.2)
            assert len(os.listdir(tasks)) == len(cpus) + 1, cpus
        finally:
            reader.stdin.close()
            assert reader.wait(timeout=60) == 1  # found nothing


# ---- one large input in pieces --------------------------------------------------

# Lines whose first and last words are read as dates or not by what stands
# across the line feed: "ter" at the end of a line is Tuesday before a time
# on the next ("ter\n14h"), the verb otherwise; "dom" at the start of one is
# Sunday after a list's comma on the one before ("sex,\ndom").
LINE_ENDS = ["reunião ter", "sex,", "x sex", "a segunda", "hoje", "Próxima sexta"]
LINE_STARTS = ["14h com Ana", "dom é bom", "vez que", "fase 2", "em dia", "às 9"]
FILLERS = ["", " ", " ação 😀 ", " amanhã; daqui 3 dias ", "\r", " \xff ", " SEG A SEX ", " " * 300]


def big_text(rng, size):
    lines = []
    length = 0
    while length < size:
        line = " ".join([rng.choice(LINE_STARTS), rng.choice(FILLERS), rng.choice(LINE_ENDS)])
        lines.append(line)
        length += len(line) + 1
    return "\n".join(lines).encode().replace("\xff".encode(), b"\xff")


@pytest.fixture(scope="module")
def large_file(tmp_path_factory):
    path = tmp_path_factory.mktemp("large") / "large.txt"
    path.write_bytes(big_text(random.Random(1), 6 * PIECE))
    return path


def test_the_reader_looks_across_line_feeds(program, large_file):
    """The text that the split must get right: the reader's verdicts at the
    ends of lines depend on the lines around."""
    data = large_file.read_bytes()
    _, out, _ = extract(program, "-j1", "--json", str(large_file))
    starts = {record["start"] for record in map(json.loads, out.splitlines())}
    ter_ends = [at for at in find_all(data, b"ter\n")]
    before_a_time = {at for at in ter_ends
                     if data.startswith(b"14h", at + 4) or data.startswith("às 9".encode(), at + 4)}
    assert before_a_time and len(before_a_time) < len(ter_ends)
    assert starts & set(ter_ends) == before_a_time
    dom_starts = [at + 1 for at in find_all(data, b"\ndom")]
    after_a_comma = {at for at in dom_starts if data[:at].endswith(b"sex,\n")}
    assert after_a_comma and len(after_a_comma) < len(dom_starts)
    assert starts & set(dom_starts) == after_a_comma


def find_all(data, needle):
    at = data.find(needle)
    while at >= 0:
        yield at
        at = data.find(needle, at + 1)


@pytest.mark.parametrize("mode", MODES)
def test_a_large_input_in_pieces_gives_what_it_gives_whole(program, large_file, mode):
    whole = extract(program, "-j1", "--json", *mode, str(large_file))
    assert whole[0] == 0
    assert extract(program, "-j2", "--json", *mode, str(large_file)) == whole
    name = json.dumps(str(large_file)).encode()
    assert piped(program, large_file, "-j2", "--json", *mode) == \
        (0, whole[1].replace(b'"file":' + name, b'"file":"-"'), b"")
    text = extract(program, "-j1", *mode, str(large_file))
    assert extract(program, "-j3", *mode, str(large_file)) == text


@pytest.mark.parametrize("mode", MODES)
def test_a_stream_with_lines_longer_than_a_piece(program, tmp_path, mode):
    """A line longer than a piece goes to one thread as it is read; the lines
    after it are cut into pieces again."""
    rng = random.Random(2)
    long_line = (b"ter 14h, Hoje, sex,dom " + b"nada mais " * 8) * (3 * PIECE // 103)
    data = b"".join([big_text(rng, 2 * PIECE), b"\n", long_line, b"\n", big_text(rng, 2 * PIECE), b"\n",
                     long_line, b"x" * 600, b"\nsex,\n", long_line])
    path = tmp_path / "long-lines.txt"
    path.write_bytes(data)
    whole = piped(program, path, "-j1", "--json", *mode)
    assert whole[0] == 0
    assert piped(program, path, "-j2", "--json", *mode) == whole
    assert piped(program, path, "-j5", *mode) == piped(program, path, "-j1", *mode)


def test_memory_stays_flat_on_a_long_stream_in_pieces(peak_memory):
    def lines_of(size):
        line = "Reunião na terça, HOJE não; amanhã talvez, daqui 3 dias sim.\n".encode()
        return (f"import sys\nline = {line!r} * 20000\nleft = {size}\n"
                "while left > 0:\n    sys.stdout.buffer.write(line[:left])\n    left -= len(line)\n")

    # The peak of the process counts the interpreter that started it: only a
    # difference tells.
    short = peak_memory(["-j2"], lines_of(4 * PIECE))
    long = peak_memory(["-j2"], lines_of(96 * PIECE))
    # Twenty-four times the text, and the same memory give or take a few pieces.
    assert long - short < 16 * 1024, (short, long)


def test_memory_stays_flat_over_many_files(peak_memory, tmp_path):
    for i in range(2000):
        (tmp_path / f"{i:04}.txt").write_bytes(b"hoje e amanh\xc3\xa3\n" * 50)

    def peak(count):
        script = f"import sys\nsys.stdout.write({'hoje '!r})"
        names = [f"{i:04}.txt" for i in range(count)]
        return peak_memory(["-j4", "-", *[str(tmp_path / name) for name in names]], script)

    assert peak(2000) - peak(100) < 4 * 1024


# ---- -r ---------------------------------------------------------------------------

@pytest.fixture
def tree(tmp_path):
    """A folder to walk: names whose byte order differs from other orders,
    a folder inside, symbolic links and a pipe that the walk leaves alone."""
    root = tmp_path / "notes"
    for name in [b"b.txt", b"a.txt", b"B.txt", b"sub/z.txt", b"sub/deeper/y.txt", b"\xc3\xa9.txt",
                 b"\xff.txt", b"a b.txt", b"sub.txt"]:
        path = os.path.join(os.fsencode(root), name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(b"hoje\n")
    os.symlink("sub", root / "link-to-sub")
    os.symlink("a.txt", root / "link-to-a")
    os.symlink("..", root / "sub" / "loop")
    os.mkfifo(root / "fifo")
    return tmp_path


# As the FILE field shows them: an ill-formed byte as \\xHH.
WALKED = ["notes/B.txt", "notes/a b.txt", "notes/a.txt", "notes/b.txt", "notes/sub/deeper/y.txt",
          "notes/sub/z.txt", "notes/sub.txt", "notes/é.txt", "notes/\\xff.txt"]


@pytest.mark.parametrize("jobs", ["-j1", "-j3"])
def test_recursive_walks_in_byte_order_of_names_and_follows_no_link(program, tree, jobs):
    status, out, err = extract(program, "-r", jobs, "notes", cwd=tree)
    assert (status, err) == (0, b"")
    assert out.decode() == "".join(f"{name}:1:1: hoje\t2024-05-15\n" for name in WALKED)


def test_recursive_operands(program, tree):
    # A trailing slash is not doubled; a link named on the command line is
    # followed; a file operand is read as it is.
    status, out, _ = extract(program, "--recursive", "notes/sub/", "notes/link-to-sub", "notes/a.txt",
                             cwd=tree)
    assert status == 0
    assert [line.split(b":")[0] for line in out.splitlines()] == [
        b"notes/sub/deeper/y.txt", b"notes/sub/z.txt", b"notes/link-to-sub/deeper/y.txt",
        b"notes/link-to-sub/z.txt", b"notes/a.txt"]


def test_a_directory_without_recursive_is_an_error(program, tree):
    status, out, err = extract(program, "notes/a.txt", "notes", "notes/b.txt", cwd=tree)
    assert (status, err) == (2, b"quandora: notes: Is a directory\n")
    assert out.count(b"hoje") == 2
