"""vanesim.response against vanesim-cli response: the CSV, the report, the table, the refusals."""


import pytest

import vanesim
from conftest import EXAMPLES, assert_table_is_csv, interrupted, run_cli

# A short sweep: three frequencies, a fixed settling, in calm water and in waves.
SWEEPS = {
    "calm": "input EdSetCourse 5\noutput Course e RudderRot\nfrequencies 0.05 0.2 0.5\nperiods 4 2\nstep 100\n",
    "waves": "input EdSpeed 0,5\noutput Course\nfrequencies log 0.02 0.4 3\nperiods 4 3\nclick CbWave\nstep 50\n",
}


@pytest.mark.parametrize("name", SWEEPS)
def test_a_sweep_is_what_vanesim_cli_writes(tmp_path, name):
    path = tmp_path / f"{name}.response"
    path.write_text(SWEEPS[name])
    out = tmp_path / "rows.csv"
    printed = run_cli(["response", str(path), "-o", str(out), "-j", "2", "--quiet"]).stdout
    for workers in (1, 4):
        response = vanesim.response(SWEEPS[name], workers=workers)
        assert response.csv == out.read_text()
        assert response.report == printed == str(response)
    assert_table_is_csv(response.table, response.csv)


def test_the_example_sweep_reads_from_its_path():
    response = vanesim.response(EXAMPLES / "course_tracking.response")
    assert set(response.table["output"]) == {"Course", "e", "RudderRot"}
    assert len(response.table) == 16 * 3 and (response.table["status"] == "ok").all()


@pytest.mark.parametrize("text, message", [
    ("input EdNothing 5\noutput Course\nfrequencies 0.1 0.2\nstep 1\n", "<text>:1: "),
    ("input EdSetCourse 5\noutput Course\nfrequencies 0.1 9\nstep 1\n", "<text>:3: "),
])
def test_refusals_say_what_vanesim_cli_says(tmp_path, text, message):
    path = tmp_path / "bad.response"
    path.write_text(text)
    stderr = run_cli(["response", str(path)], check=False).stderr
    with pytest.raises(vanesim.StudyError) as raised:
        vanesim.response(text)
    assert str(raised.value).startswith(message)
    with pytest.raises(vanesim.StudyError) as from_path:
        vanesim.response(path)
    assert stderr == f"vanesim-cli: {from_path.value}\n"


def test_ctrl_c_stops_a_sweep():
    code = ("import vanesim\nprint('ready', flush=True)\ntry:\n"
            "    vanesim.response('input EdSetCourse 5\\noutput Course\\nfrequencies 0.001 0.002 0.003\\n"
            "periods 40 40\\nstep 100\\n', workers=2)\n"
            "except KeyboardInterrupt:\n    print('interrupted', flush=True)\n")
    assert interrupted(code, wait=0.5) == ("interrupted\n", 0)
