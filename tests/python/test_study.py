"""vanesim.study, study_csv and plan against vanesim-cli study: the same bytes, the same values,
the same refusals."""

import sys
import textwrap

import numpy as np
import pytest

import vanesim
from conftest import EXAMPLES, assert_table_is_csv, interrupted, run_cli

# Studies of every kind of plan and axis, small enough to run in a moment.
STUDIES = {
    "list": EXAMPLES / "course_step_vane_tc.study",
    "grid": "vary EdTcTrnChange range 0.5 4 3\nvary EdSpeed log 1 6 3\nclick CbWave\nmeasure from 5\nstep 200\n",
    "zip": "vary EdSpeed 2 4,5 6\nvary Vane USU USD USU\nvary CbWCA 0 1 1\ncombine zip\nclick CbWave\nstep 150\n",
    "lhs": "vary EdTcVRot log 0.5 12 4\nvary Seed range 1 50 50\ncombine lhs 9 77\nclick CbWave\nstep 120\n",
    "oat": "vary EdTcVRot\nvary EdSpeed\ncombine oat 20\nclick CbWave\nstep 100\n",
    "sobol": "vary EdTcVRot log 1 10 2\nvary EdSRTrm range 0.5 2 2\ncombine sobol 4 3\nstep 100\n",
    "faults": "vary EdVSturnTrm 0,5 20\nvary EdHeel 15 1e30\nstep 50\n",
}


def study_file(tmp_path, name):
    """The study as a file for vanesim-cli, and as vanesim takes it (a path or the text)."""
    source = STUDIES[name]
    if not isinstance(source, str):
        return str(source), source
    path = tmp_path / f"{name}.study"
    path.write_text(source)
    return str(path), source


@pytest.mark.parametrize("name", STUDIES)
def test_a_study_is_the_csv_vanesim_cli_writes(tmp_path, name):
    path, source = study_file(tmp_path, name)
    expected = run_cli(["study", path, "-j", "3", "--quiet"]).stdout
    assert vanesim.study_csv(source, workers=1) == expected
    assert vanesim.study_csv(source, workers=5) == expected
    table = vanesim.study(source, workers=4)
    assert_table_is_csv(table, expected)


def test_a_plan_is_the_dry_run(tmp_path):
    path, source = study_file(tmp_path, "lhs")
    listing = run_cli(["study", path, "--dry-run"]).stdout.splitlines()[1:]
    plan = vanesim.plan(source)
    assert len(plan) == len(listing)
    for k, line in enumerate(listing):
        typed = repr(plan["EdTcVRot"][k]).removesuffix(".0")  # the shortest text, as the study typed it
        assert line == f"run {k}: EdTcVRot={typed} Seed={plan['Seed'][k]}"
    assert list(plan.columns) == ["run", "EdTcVRot", "Seed"]


def test_axis_columns_hold_numbers_only_where_every_text_is_one():
    table = vanesim.study(STUDIES["zip"], workers=2)
    assert table["EdSpeed"].tolist() == ["2", "4,5", "6"]  # "4,5" is typed verbatim: the texts stay texts
    assert table["Vane"].tolist() == ["USU", "USD", "USU"]
    assert table["CbWCA"].dtype == np.int64
    grid = vanesim.plan(STUDIES["grid"])
    assert grid["EdSpeed"].dtype == np.float64 and grid["EdSpeed"].tolist()[:3] == [1.0, 2.449, 6.0]


def test_a_search_study_gives_its_report(tmp_path):
    text = "search EdTcTrnChange 0.5 4 0.05\nclick CbWave\nstep 600\n"
    path = tmp_path / "search.study"
    path.write_text(text)
    expected = run_cli(["study", str(path), "-j", "2", "--quiet"], check=False).stdout
    result = vanesim.study(path, workers=3)
    assert result["report"] == expected == vanesim.study_csv(text, workers=1)
    assert result["stable_side"] < result["boundary"] < result["unstable_side"]
    assert result["monotone"] and len(result["probes"]) > 2
    assert result["probes"]["stable"].tolist()[:2] == [int(result["stable_at_lo"]), int(result["stable_at_hi"])]
    with pytest.raises(vanesim.StudyError, match="a search study has no plan of runs"):
        vanesim.plan(text)


def test_without_pandas_a_table_is_a_dict_of_arrays(monkeypatch):
    with_pandas = vanesim.study(STUDIES["zip"], workers=1)
    monkeypatch.setitem(sys.modules, "pandas", None)  # as if it were not installed
    table = vanesim.study(STUDIES["zip"], workers=1)
    assert isinstance(table, dict) and list(table) == list(with_pandas.columns)
    assert all(isinstance(column, np.ndarray) for column in table.values())
    assert table["rms_error"].dtype == np.float64 and table["samples"].dtype == np.int64
    assert table["status"].tolist() == with_pandas["status"].tolist()
    assert np.array_equal(table["rms_error"], with_pandas["rms_error"].to_numpy())


@pytest.mark.parametrize("source, error, message", [
    ("vary EdNothing 1 2\nstep 1\n", vanesim.StudyError, '<text>:1: unknown name "EdNothing"'),
    ("vary EdSpeed 1 2\nstep 1\nvary EdHeel 2\n", vanesim.StudyError, "<text>:3: "),
    ("vary EdSpeed 1 2\nclick EdSpeed\n", vanesim.StudyError, '<text>:2: "EdSpeed" is not a button'),
    ("/no/such/study.study", vanesim.FileError, "/no/such/study.study: "),
])
def test_refusals(source, error, message):
    with pytest.raises(error) as raised:
        vanesim.study(source)
    assert str(raised.value).startswith(message)


def test_the_script_s_warnings_are_vanesim_cli_s(tmp_path):
    path = tmp_path / "warned.study"
    path.write_text("vary EdHeel 10 20\ntype EdSpeed fast\nstep 10\n")
    stderr = run_cli(["study", str(path), "--quiet"]).stderr
    with pytest.warns(vanesim.ScriptWarning) as caught:
        vanesim.study(path)
    assert [f"vanesim-cli: {w.message}\n".replace(":2: ", ":2: warning: ") for w in caught] == [stderr]


def test_a_file_error_names_the_file_as_vanesim_cli_does(tmp_path):
    path = tmp_path / "bad.study"
    path.write_text("vary EdSpeed 1 fast\nstep 1\n")
    stderr = run_cli(["study", str(path)], check=False).stderr
    with pytest.raises(vanesim.StudyError) as raised:
        vanesim.study(path)
    assert stderr == f"vanesim-cli: {raised.value}\n" and raised.value.line == 1


INTERRUPTED = textwrap.dedent("""
    import sys, vanesim
    print("ready", flush=True)
    try:
        vanesim.study(sys.argv[1], workers=2)
    except KeyboardInterrupt:
        print("interrupted", flush=True)
""")


def interrupt(tmp_path, study):
    assert interrupted(INTERRUPTED, study, cwd=tmp_path, wait=0.5) == ("interrupted\n", 0)


def test_ctrl_c_stops_a_study(tmp_path):
    interrupt(tmp_path, "vary Seed range 1 40 40\nclick CbWave\nstep 10000000\n")


def test_ctrl_c_stops_a_search_s_probes_under_way(tmp_path):
    interrupt(tmp_path, "search EdTcTrnChange 0.5 4\nclick CbWave\nstep 1000000000\n")


def test_ctrl_c_lets_the_runs_under_way_finish_the_files_they_write(tmp_path):
    interrupt(tmp_path, "vary Seed range 1 4000 4000\nclick CbWave\nrecord run{run}.csv\nstep 2000\n")
    whole = vanesim.Panel(chart=None)
    whole.step(2000)
    written = sorted(tmp_path.glob("run*.csv"))
    assert 0 < len(written) < 4000
    for record in written:
        assert len(record.read_text().splitlines()) == 1 + len(whole.samples()), record.name
