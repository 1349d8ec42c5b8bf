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
