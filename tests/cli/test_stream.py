"""quandora extract on a stream: a pipe is read a piece at a time, and gives
exactly what the same bytes give as a file, in every mode."""

import json
import random
import subprocess

import pytest

PARTS = [
    "hoje", " ", "Hoje em dia", "\n", "SEG A SEX", "ter", "é", "😀", "qua", "Próxima Sexta",
    "segunda vez", "amanhã", "x", ".", "tel_dom_fmt", "em 2 dias", "ć", "\t", "daqui 3 dias",
    "Daqui" + " " * 70000 + "3 dias",  # a phrase longer than a pipe's piece
]


def mixed_text(seed, count):
    rng = random.Random(seed)
    text = "".join(rng.choice(PARTS) for _ in range(count)).encode()
    # Ill-formed bytes too, cut anywhere by the reads.
    return text.replace("x".encode(), b"\xf0\x9f\x98", 50).replace("é".encode(), b"\x80\x80\x80\x80\x80", 50)


@pytest.mark.parametrize("mode", [[], ["--words"], ["--all"]])
def test_a_pipe_gives_what_the_file_gives(program, tmp_path, mode):
    data = mixed_text(1, 60000)  # a few MB: many pieces of a pipe
    path = tmp_path / "text.txt"
    path.write_bytes(data)
    args = [program, "extract", "--json", "--now", "2024-05-15", *mode]
    from_file = subprocess.run([*args, str(path)], capture_output=True, check=True).stdout
    with open(path, "rb") as source:
        piped = subprocess.Popen(["cat"], stdin=source, stdout=subprocess.PIPE)
        from_pipe = subprocess.run(args, stdin=piped.stdout, capture_output=True, check=True).stdout
        piped.wait()

    def records(out):
        found = [json.loads(line) for line in out.splitlines()]
        for record in found:
            del record["file"]
        return found

    assert records(from_pipe) == records(from_file)
    assert len(records(from_file)) > 1000


def text_with_phrases(stream_bytes):
    """A Python program writing that many bytes of text with phrases."""
    line = "Reunião na terça, HOJE não; amanhã talvez, daqui 3 dias sim.\n".encode()
    return (f"import sys\nline = {line!r}\nleft = {stream_bytes}\n"
            "while left > 0:\n    chunk = line * 20000\n    sys.stdout.buffer.write(chunk[:left])\n"
            "    left -= len(chunk)\n")


def test_memory_stays_flat_on_a_long_stream(peak_memory):
    short = peak_memory([], text_with_phrases(2 * 1024 * 1024))
    long = peak_memory([], text_with_phrases(32 * 1024 * 1024))
    # Sixteen times the text, and the same memory give or take a piece.
    assert long - short < 8 * 1024, (short, long)


def test_a_stream_of_zeros_finds_nothing(program):
    zeros = subprocess.Popen(["head", "-c", str(16 * 1024 * 1024), "/dev/zero"], stdout=subprocess.PIPE)
    result = subprocess.run([program, "extract"], stdin=zeros.stdout, capture_output=True)
    zeros.wait()
    assert (result.returncode, result.stdout, result.stderr) == (1, b"", b"")
