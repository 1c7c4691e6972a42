"""What the module's tests share: the vanesim-cli they compare with, the example files, and
runs of a script through vanesim-cli.

CTest runs each test file with PYTHONPATH at the built module and VANESIM_CLI, VANESIM_EXAMPLES
set (python/CMakeLists.txt)."""

import csv
import io
import math
import os
import pathlib
import signal
import subprocess
import sys
import time

import pytest

CLI = os.environ.get("VANESIM_CLI", "")
EXAMPLES = pathlib.Path(os.environ.get("VANESIM_EXAMPLES", pathlib.Path(__file__).parents[2] / "examples"))


def run_cli(args, stdin=None, cwd=None, check=True):
    """vanesim-cli with `args` (and `stdin` as its standard input): the finished process."""
    if not CLI:
        pytest.skip("VANESIM_CLI names no vanesim-cli")
    done = subprocess.run([CLI, *args], input=stdin, capture_output=True, text=True, cwd=cwd)
    if check and done.returncode != 0:
        raise AssertionError(f"vanesim-cli {args} ended with {done.returncode}: {done.stderr}")
    return done


def cli_script(text, chart=None, cwd=None):
    """What vanesim-cli prints for a script read from standard input, and its status."""
    args = [] if chart is None else ["--chart", chart]
    done = run_cli([*args, "-"], stdin=text, cwd=cwd, check=False)
    return done.stdout, done.returncode, done.stderr


def interrupted(code, *args, cwd=None, wait=0.3):
    """Ctrl-C in a long call: runs `code` in a child Python, which prints "ready" before the
    call; sends it SIGINT as Ctrl-C does, `wait` seconds later, and returns what the child
    printed after and its exit status. The call itself would run for minutes: a child that has
    not ended within 30 s fails the test."""
    child = subprocess.Popen([sys.executable, "-c", code, *args], stdout=subprocess.PIPE, text=True, cwd=cwd)
    try:
        assert child.stdout.readline() == "ready\n"
        time.sleep(wait)
        child.send_signal(signal.SIGINT)
        out, _ = child.communicate(timeout=30)
    finally:
        child.kill()
    return out, child.returncode


def assert_table_is_csv(table, text):
    """The table holds the CSV's content, value for value: its texts as they stand, its numbers
    as a CSV reader reads them (a real number's shortest text reads back to the same double),
    NaN where a field is empty."""
    header, *rows = list(csv.reader(io.StringIO(text)))
    assert list(table.columns) == header and len(table) == len(rows)
    for c, column in enumerate(header):
        for value, row in zip(table[column].tolist(), rows):
            if isinstance(value, str):
                assert value == row[c], column
            elif isinstance(value, float) and math.isnan(value):
                assert row[c] == "", column
            else:
                assert value == type(value)(row[c]), column
