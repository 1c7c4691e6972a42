"""vanesim.rollout: the same bytes at any number of workers, the runs made one at a time, the
forms of its values, its refusals, and Ctrl-C."""

import textwrap

import numpy as np
import pandas as pd
import pytest

import vanesim
from conftest import interrupted


def panel_in_waves():
    panel = vanesim.Panel()
    panel.click("CbWave")
    panel["EdSpeed"] = "3,5"
    return panel


VALUES = {"EdTcVRot": [0.5, 2.11474, 3, 8, "4,5", 1.25e-4], "Vane": ["USU", "USD", "USU", "USD", "USU", "USU"],
          "CbWCA": [0, 1, True, 0.0, "1", 0], "EdHeel": [15, 10, 20, 15, 5, 15]}


def test_the_bytes_do_not_depend_on_the_workers():
    panel = panel_in_waves()
    seeds = list(range(100, 112))
    values = {name: column * 2 for name, column in VALUES.items()}
    one = vanesim.rollout(panel, values, 300, seeds=seeds, workers=1)
    for workers in (3, 8):
        many = vanesim.rollout(panel, values, 300, seeds=seeds, workers=workers)
        assert many.samples.tobytes() == one.samples.tobytes()
        assert many.samples.shape == one.samples.shape
        assert np.array_equal(many.counts, one.counts)
        pd.testing.assert_frame_equal(many.metrics, one.metrics)


def test_each_run_is_the_panel_run_alone():
    panel = panel_in_waves()
    seeds = [3, 1, 4, 1, 5, 9]
    result = vanesim.rollout(panel, VALUES, 250, seeds=seeds, workers=4, measure={"from": 5, "band": 1.5})
    samples, metrics = result
    assert samples.shape[1] == max(result.counts) and samples.dtype == np.longdouble
    for run, seed in enumerate(seeds):
        alone = vanesim.Panel(chart=None)
        alone.run_script(panel.to_script())
        for name, column in VALUES.items():
            value = column[run]
            if name == "Vane":
                alone.set("Rb" + value, True)
            elif name == "CbWCA":
                alone.set(name, float(value) == 1)
            else:
                alone[name] = value
                if name == "EdHeel":
                    alone.key(name, 13)
        alone.seed(seed)
        alone.measure(from_=5, band=1.5)
        alone.step(250)
        mine = alone.samples().view((np.longdouble, len(vanesim.COLUMNS)))
        assert len(mine) == result.counts[run] > metrics["samples"][run]  # the metric window starts at 5 s
        assert np.array_equal(samples[run, :len(mine)], mine)
        assert np.isnan(samples[run, len(mine):].astype(float)).all()
        row = metrics.iloc[run]
        for name, value in alone.metrics().items():
            assert (value is None and np.isnan(row[name])) or row[name] == value, (run, name)
        assert row["status"] == "ok"
    # The values as the program types them, the shortest decimal at the field's decimals (texts
    # verbatim): a column of texts, since "4,5" is no plain number.
    assert metrics["EdTcVRot"].tolist() == ["0.5", "2.1147", "3", "8", "4,5", "0.000125"]
    assert metrics["EdHeel"].tolist() == [15.0, 10.0, 20.0, 15.0, 5.0, 15.0]


def test_values_as_a_dict_or_an_array_with_fields():
    panel = vanesim.Panel()
    grid = np.array([[speed, tilt] for speed in (1.5, 3.0, 6.0) for tilt in (15.0, 25.0)])
    as_array = vanesim.rollout(panel, grid, 120, fields=["EdSpeed", "EdVaneTilt"], workers=2)
    as_dict = vanesim.rollout(panel, {"EdSpeed": grid[:, 0], "EdVaneTilt": list(grid[:, 1])}, 120, workers=2)
    as_frame = vanesim.rollout(panel, pd.DataFrame(grid, columns=["EdSpeed", "EdVaneTilt"]), 120, workers=3)
    for other in (as_dict, as_frame):
        assert as_array.samples.tobytes() == other.samples.tobytes()
        pd.testing.assert_frame_equal(as_array.metrics, other.metrics)
    assert list(as_array.metrics.columns[:3]) == ["run", "EdSpeed", "EdVaneTilt"]
    assert as_array.columns == vanesim.COLUMNS
    # No values: one run of the panel as it stands; a seed for every run alike.
    single = vanesim.rollout(panel, None, 50)
    assert single.samples.shape[0] == 1 and list(single.metrics["run"]) == [0]
    same = vanesim.rollout(panel, {"EdSpeed": [3, 3]}, 50, seeds=7)
    assert same.samples[0].tobytes() == same.samples[1].tobytes() and list(same.metrics["seed"]) == [7, 7]


def test_runs_go_on_after_a_fault_as_a_study_s_run_does():
    panel = vanesim.Panel()
    result = vanesim.rollout(panel, {"EdVSturnTrm": [0.5, 20]}, 40)
    assert list(result.metrics["status"]) == ["ok", "fault: Ungültige Gleitkommaoperation."]
    assert list(result.metrics["faults"]) == [0, 40]
    assert list(result.counts) == [result.metrics["samples"][0], 0] and result.samples.shape[:2] == (2, result.counts[0])


def test_without_samples_only_the_metrics_are_kept():
    panel = panel_in_waves()
    kept = vanesim.rollout(panel, None, 200, seeds=[1, 2])
    bare = vanesim.rollout(panel, None, 200, seeds=[1, 2], samples=False)
    assert bare.samples.shape == (2, 0, 6)
    pd.testing.assert_frame_equal(kept.metrics, bare.metrics)


REFUSALS = [
    ({"values": {"EdNothing": [1]}}, KeyError, 'unknown name "EdNothing"'),
    ({"values": {"EdTcVrot": [1]}}, KeyError, 'unknown name "EdTcVrot" (did you mean "EdTcVRot"?)'),
    ({"values": {"Button1": [1]}}, KeyError, '"Button1" is not a numeric field, a check box or Vane'),
    ({"values": {"Seed": [1]}}, ValueError, "the seeds are given as seeds="),
    ({"values": {"EdSpeed": ["fast"]}}, ValueError, 'bad number "fast" for EdSpeed'),
    ({"values": {"EdSpeed": [float("nan")]}}, ValueError, 'bad number "nan" for EdSpeed'),
    ({"values": {"CbWave": [2]}}, ValueError, 'bad value "2" for the check box CbWave (0 or 1)'),
    ({"values": {"Vane": ["USX"]}}, ValueError, 'bad value "USX" for Vane (USU or USD)'),
    ({"values": {"EdSpeed": [1, 2], "EdHeel": [1]}}, ValueError, 'values["EdHeel"] has 1 values for 2 runs'),
    ({"values": [[1, 2]], "fields": ["EdSpeed"]}, ValueError, "values= has 2 columns for 1 fields"),
    ({"values": [[1, 2]]}, ValueError, "needs fields="),
    ({"values": {"EdSpeed": [1, 2]}, "seeds": [1]}, ValueError, "seeds= has 1 seeds for 2 runs"),
    ({"seeds": [2**32]}, ValueError, 'bad seed "4294967296"'),
    ({"workers": 0}, ValueError, "bad number of workers 0"),
    ({"steps": -1}, ValueError, "bad number of steps -1"),
    ({"measure": {"from": 9, "to": 1}}, ValueError, "the window must not end before it starts"),
    ({"measure": {"start": 1}}, ValueError, 'unknown setting "start"'),
]


@pytest.mark.parametrize("arguments, error, message", REFUSALS)
def test_refusals(arguments, error, message):
    arguments = {"values": None, "steps": 10, **arguments}
    with pytest.raises(error) as raised:
        vanesim.rollout(vanesim.Panel(), **arguments)
    assert message in str(raised.value)


# A child process starts a long call, the test sends it SIGINT as Ctrl-C does, and the child
# reports what it found once KeyboardInterrupt reached it.
INTERRUPTED = textwrap.dedent("""
    import sys, vanesim
    panel = vanesim.Panel(chart=None)
    panel.click("CbWave")
    print("ready", flush=True)
    try:
        if sys.argv[1] == "rollout":
            vanesim.rollout(panel, None, 10**8, seeds=list(range(8)), workers=4, samples=False)
        elif sys.argv[1] == "step":
            panel.step(10**9)
        else:
            panel.run_script("record run.csv\\nstep 1000000000\\n")
    except KeyboardInterrupt:
        steps = round(panel.value("EdTime") * 10)
        print("interrupted", "stepping" if steps > 0 or sys.argv[1] == "rollout" else "idle", flush=True)
        print(panel.run_script("step\\nprint EdTime\\n"), end="", flush=True)
        print("time", steps + 1 == round(panel.value("EdTime") * 10), flush=True)
""")


@pytest.mark.parametrize("call", ["rollout", "step", "run_script"])
def test_ctrl_c_stops_a_long_call(call, tmp_path):
    out, _ = interrupted(INTERRUPTED, call, cwd=tmp_path)
    lines = out.splitlines()
    assert lines[0] == "interrupted stepping"
    # The panel is whole and goes on from where the call stopped.
    assert lines[-1] == "time True"
    if call == "run_script":
        # The recording was closed after its last whole row.
        record = (tmp_path / "run.csv").read_text()
        rows = record.splitlines()
        assert record.endswith("\n") and len(rows) > 100
        assert all(len(row.split(",")) == 6 for row in rows)
