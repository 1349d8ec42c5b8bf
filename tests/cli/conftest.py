"""Runs the quandora command as a user does: the program named by the
environment variable QUANDORA, or else the `quandora` found on PATH, or else
the one that pip installed next to this interpreter."""

import os
import shutil
import subprocess
import sysconfig

import pytest


@pytest.fixture(scope="session")
def program():
    path = (os.environ.get("QUANDORA") or shutil.which("quandora")
            or shutil.which("quandora", path=sysconfig.get_path("scripts")))
    if not path:
        pytest.fail("no quandora program: install it (pip install .) or set QUANDORA")
    return os.path.abspath(path)


@pytest.fixture
def run(program):
    """run(*args, stdin=b"", env=None, **popen) -> CompletedProcess with bytes.

    `stdin` is the bytes to pipe in, or an open file to read from."""

    def run(*args, stdin=b"", env=None, **kwargs):
        full_env = dict(os.environ, LC_ALL="C.UTF-8")
        full_env.update(env or {})
        feed = {"input": stdin} if isinstance(stdin, bytes) else {"stdin": stdin}
        return subprocess.run(
            [program, *args],
            capture_output=True,
            env=full_env,
            timeout=300,
            **feed,
            **kwargs,
        )

    return run


@pytest.fixture
def peak_memory(program):
    """peak_memory(args, writer_script) -> the peak resident memory in KB of
    `quandora extract --now 2024-05-15 ARGS` reading, from a pipe, what the
    Python program `writer_script` writes. The peak counts the interpreter
    that started the process: only a difference of two tells."""

    def measure(args, writer_script):
        writer = subprocess.Popen(["python3", "-c", writer_script], stdout=subprocess.PIPE)
        reader = subprocess.Popen([program, "extract", "--now", "2024-05-15", *args], stdin=writer.stdout,
                                  stdout=subprocess.DEVNULL)
        writer.stdout.close()
        _, status, usage = os.wait4(reader.pid, 0)
        writer.wait()
        assert os.waitstatus_to_exitcode(status) == 0
        return usage.ru_maxrss

    return measure
