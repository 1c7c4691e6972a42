"""The example under examples/python/ runs as its docstring says, headless (Agg)."""

import os
import pathlib
import subprocess
import sys

from conftest import EXAMPLES


def test_the_example_draws_its_picture(tmp_path):
    script = EXAMPLES / "python" / "vane_time_constant.py"
    environment = {**os.environ, "MPLBACKEND": "Agg", "MPLCONFIGDIR": str(tmp_path / "mpl")}
    done = subprocess.run([sys.executable, str(script), "steps.png"], cwd=tmp_path, env=environment,
                          capture_output=True, text=True, timeout=120)
    assert done.returncode == 0, done.stderr
    lines = done.stdout.splitlines()
    assert lines[0].split() == ["EdTcVRot", "overshoot_pct", "settling_time", "reversals_per_min"]
    # The figures the study file's comment quotes: 43 % overshoot at 0.5, 9.6 % at 3.
    assert lines[1].split()[:2] == ["0.5", "43.294"] and lines[4].split()[:2] == ["3.0", "9.606"]
    assert lines[-1] == "wrote steps.png"
    picture = pathlib.Path(tmp_path / "steps.png").read_bytes()
    assert picture.startswith(b"\x89PNG\r\n\x1a\n")
    width, height = int.from_bytes(picture[16:20], "big"), int.from_bytes(picture[20:24], "big")
    assert (width, height) == (1100, 420)


def test_the_readme_example_runs_as_it_stands():
    readme = (EXAMPLES.parent / "README.md").read_text()
    section = readme[readme.index("## The Python module"):]
    code = section[section.index("```python\n") + len("```python\n"):section.index("```\n", section.index("```python"))]
    assert code.count("\n") <= 12
    root = EXAMPLES.parent
    done = subprocess.run([sys.executable, "-c", code], cwd=root, capture_output=True, text=True, timeout=120)
    assert done.returncode == 0, done.stderr
    course, rms = done.stdout.split()
    assert 80 < float(course.replace(",", ".")) < 100 and 0 < float(rms) < 5
