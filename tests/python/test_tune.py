"""vanesim.tune against vanesim-cli tune: the CSV, the report, the best point's script, at any
number of workers; pagmo2 loaded only by a process that tunes."""

import subprocess
import sys

import pytest

import vanesim
from conftest import assert_table_is_csv, interrupted, run_cli

TUNES = {
    "one objective": "tune EdTcVRot log 0.5 20\ntune Vane USU USD\nminimize rms_error\nbudget 16\n"
                     "click CbWave\nstep 100\n",
    "two objectives": "tune EdTcVRot log 0.5 20\ntune EdSRTrm 0.5 2\nminimize rms_error\nminimize rudder_rms\n"
                      "subject rudder_max <= 30\nseeds 1 2\nbudget 24 3\nclick CbWave\nstep 100\n",
}


@pytest.mark.parametrize("name", TUNES)
def test_a_tune_is_what_vanesim_cli_writes(tmp_path, name):
    path = tmp_path / "search.tune"
    path.write_text(TUNES[name])
    done = run_cli(["tune", str(path), "-o", str(tmp_path / "out.csv"), "--best", str(tmp_path / "best.vsc"), "-j",
                    "2"], cwd=tmp_path)
    for workers in (1, 5):
        tuned = vanesim.tune(path, workers=workers)
        assert tuned.csv == (tmp_path / "out.csv").read_text()
        assert tuned.report == done.stdout == str(tuned)
        assert tuned.best_script == (tmp_path / "best.vsc").read_text()
    assert_table_is_csv(tuned.table, tuned.csv)
    assert tuned.table["eval"][tuned.best] == tuned.best and tuned.table["feasible"][tuned.best] == 1
    if name == "two objectives":
        assert tuned.table["front"][tuned.best] == 1


def test_only_a_process_that_tunes_loads_pagmo():
    code = ("import sys, vanesim\n"
            "def pagmo(): return 'libpagmo' in open('/proc/self/maps').read()\n"
            "p = vanesim.Panel(); p.step(10); vanesim.study('vary EdSpeed 1 2\\nstep 5\\n')\n"
            "print(pagmo(), '_vanesim_tune' in sys.modules)\n"
            "vanesim.tune('tune EdSpeed 1 3\\nminimize rms_error\\nbudget 8\\nstep 20\\n', workers=2)\n"
            "print(pagmo(), '_vanesim_tune' in sys.modules)\n")
    done = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True)
    assert done.stdout == "False False\nTrue True\n", done.stderr


def test_no_feasible_point_has_no_best():
    tuned = vanesim.tune("tune EdSpeed 1 3\nminimize rms_error\nsubject rms_error <= -1\nbudget 8\nstep 20\n")
    assert tuned.best is None and tuned.best_script is None
    assert (tuned.table["feasible"] == 0).all()


def test_refusals_say_what_vanesim_cli_says(tmp_path):
    path = tmp_path / "bad.tune"
    path.write_text("tune EdSpeed 1 3\nminimize nothing\nstep 20\n")
    stderr = run_cli(["tune", str(path)], check=False).stderr
    with pytest.raises(vanesim.StudyError) as raised:
        vanesim.tune(path)
    assert stderr == f"vanesim-cli: {raised.value}\n" and raised.value.line == 2


def test_ctrl_c_stops_a_tune():
    code = ("import vanesim\nprint('ready', flush=True)\ntry:\n"
            "    vanesim.tune('tune EdTcVRot log 0.5 20\\nminimize rms_error\\nbudget 100000\\nstep 3000\\n', workers=2)\n"
            "except KeyboardInterrupt:\n    print('interrupted', flush=True)\n")
    assert interrupted(code, wait=1.0) == ("interrupted\n", 0)
