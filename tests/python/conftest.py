"""What the module's tests share: the vanesim-cli they compare with, the example files, and
runs of a script through vanesim-cli.

CTest runs each test file with PYTHONPATH at the built module and VANESIM_CLI, VANESIM_EXAMPLES
set (python/CMakeLists.txt)."""

import os
import pathlib
import subprocess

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
