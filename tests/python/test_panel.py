"""vanesim.Panel against vanesim-cli: what a script prints, the samples, the metrics, the state,
and the errors each call raises."""

import gc
import random
import warnings
import weakref

import numpy as np
import pytest

import vanesim
from conftest import cli_script

# The white fields a user types into, with texts of the kinds users type (and some they should
# not), for the random scripts.
INPUT_FIELDS = ["EdSetCourse", "EdSpeed", "EdWindSpeed", "EdVaneTilt", "EdTcVRot", "EdVSturnTrm", "EdSRTrm",
                "EdTcSpend", "EdTcTrnChange", "EdSdStTurnSpd", "EdHeel", "EdPeriodA", "EdAddHeelA", "EdOffCA"]
SWITCHES = ["CbWave", "CbWCA", "CbWCB", "CbWCC", "RbUSU", "RbUSD"]


def random_text(rng):
    kind = rng.randrange(6)
    if kind == 0:
        return f"{rng.uniform(0.2, 20):.{rng.randrange(5)}f}"
    if kind == 1:
        return f"{rng.uniform(0.2, 20):.3f}".replace(".", ",")
    if kind == 2:
        return " " * rng.randrange(1, 4) + str(rng.randrange(1, 30))
    if kind == 3:
        return rng.choice(["", "fast", "1e30", "-5", "0"])
    return str(round(rng.uniform(1, 15), 2))


def random_script(rng):
    """A script of every kind of line, sound and unsound values, faults included."""
    lines = []
    for _ in range(rng.randrange(8, 25)):
        kind = rng.randrange(13)
        if kind == 0:
            lines.append(f"type {rng.choice(INPUT_FIELDS)} {random_text(rng)}")
        elif kind == 1:
            lines.append(f"click {rng.choice(SWITCHES + ['Button1', 'Button2', 'BtnAbout'])}")
        elif kind == 2:
            name = rng.choice(SWITCHES + ["CbTimer"])
            lines.append(f"set {name} {1 if name.startswith('Rb') else rng.randrange(2)}")
        elif kind == 3:
            lines.append("key EdHeel 13" + rng.choice(["", " shift", " ctrl alt"]))
        elif kind in (4, 5):
            lines.append(f"step {rng.randrange(1, 150)}")
        elif kind == 6:
            lines.append(f"tick {rng.randrange(1, 40)}")
        elif kind == 7:
            lines.append("print " + " ".join(rng.sample(INPUT_FIELDS + SWITCHES + ["EdTime", "Tm.Enabled"], 3)))
        elif kind == 8:
            lines.append(rng.choice(["state", "samples", "metrics", "print"]))
        elif kind == 9:
            lines.append(f"measure from {rng.randrange(0, 5)} band {rng.choice(['1', '2,5'])}")
        elif kind == 10:
            lines.append(f"seed {rng.randrange(0, 2**32)}")
        elif kind == 11:
            lines.append(f"echo {rng.choice(['', 'here', ' two  blanks '])}")
        else:
            lines.append(rng.choice(["# a comment", "", "  \t"]))
    lines += ["state", "samples", "metrics"]
    return "\n".join(lines) + "\n"


def history_rows(output):
    """The rows of the last `samples` printout of a script's output, as longdoubles."""
    lines = output.splitlines()
    start = max(i for i, line in enumerate(lines) if line == "VaneRot,ServoRot,RudderRot,Course,Heel")
    rows = []
    for line in lines[start + 1:]:
        if line.startswith("samples="):
            break
        rows.append([np.longdouble(v) for v in line.split(",")])
    return rows


@pytest.mark.parametrize("chart", ["1236x395", "40x30", "none"])
def test_random_scripts_print_what_the_cli_prints(chart):
    rng = random.Random(f"scripts {chart}")
    size = None if chart == "none" else tuple(int(v) for v in chart.split("x"))
    for _ in range(12):
        script = random_script(rng)
        expected, status, _ = cli_script(script, chart=chart)
        assert status == 0, script
        panel = vanesim.Panel(chart=size)
        with warnings.catch_warnings():
            warnings.simplefilter("ignore", vanesim.ScriptWarning)
            assert panel.run_script(script) == expected, script
        # The history the last `samples` printed is the panel's, sample for sample and to the bit.
        samples = panel.samples()
        rows = history_rows(expected)
        assert len(samples) == len(rows), script
        columns = vanesim.COLUMNS[1:]
        for sample, row in zip(samples, rows):
            assert [sample[c] for c in columns] == row, script


def test_calls_are_the_script_lines_of_their_names():
    calls = vanesim.Panel(chart=None)
    calls["EdSpeed"] = "4,5"
    calls["EdTcVRot"] = 2.11474
    calls["EdHeel"] = "25"
    calls.key("EdHeel", 13, shift=True)
    calls.click("CbWave")
    calls.set("CbWCA", True)
    calls.set("RbUSD", True)
    calls.seed(7)
    calls.measure(from_=1, band="1,5")
    calls.step(120)
    calls.click("Button2")
    calls.step(30)
    calls.set("CbTimer", True)
    calls.tick(20)
    script = ("type EdSpeed 4,5\ntype EdTcVRot 2.1147\ntype EdHeel 25\nkey EdHeel 13 shift\nclick CbWave\n"
              "set CbWCA 1\nset RbUSD 1\nseed 7\nmeasure from 1 band 1,5\nstep 120\nclick Button2\nstep 30\n"
              "set CbTimer 1\ntick 20\n")
    report = "print\nstate\nmetrics\n"
    expected, _, _ = cli_script(script + report, chart="none")
    assert calls.run_script(report) == expected


def test_numpy_numbers_are_the_numbers_they_are():
    # A count or a value taken from an array is a NumPy scalar: each call takes it as the int or
    # the float it holds.
    calls = vanesim.Panel(chart=None)
    values = np.array([2.11474, 0.208], dtype=np.float32)
    calls["EdTcVRot"] = values[0]
    calls["EdSpeed"] = np.arange(5)[4]
    calls["EdHeel"] = np.longdouble("0.20800000000000002")
    calls.key("EdHeel", np.int64(13))
    calls.seed(np.uint32(7))
    calls.measure(from_=np.int64(1), band=np.float32(1.5))
    calls.step(np.int64(120))
    script = "type EdTcVRot 2.1147\ntype EdSpeed 4\ntype EdHeel 0.208\nkey EdHeel 13\nseed 7\n" \
             "measure from 1 band 1.5\nstep 120\n"
    report = "print\nstate\nmetrics\n"
    expected, _, _ = cli_script(script + report, chart="none")
    assert calls.run_script(report) == expected
    base = vanesim.Panel()
    one = vanesim.rollout(base, {"EdSpeed": np.array([2, 4])}, np.int64(50), seeds=np.int64(3), workers=np.int64(2))
    plain = vanesim.rollout(base, {"EdSpeed": [2, 4]}, 50, seeds=3, workers=2)
    assert one.samples.tobytes() == plain.samples.tobytes()


def test_reads_match_the_printouts():
    panel = vanesim.Panel()
    panel.run_script("click CbWave\nset CbTimer 1\nstep 300\nmeasure from 5\nstep 200\n")
    printed = dict(line.split("=", 1) for line in panel.run_script("print\nstate\nmetrics\n").splitlines())
    for name in vanesim.FIELDS + vanesim.SWITCHES + ("Tm.Enabled", "Tm.Interval"):
        assert panel[name] == printed[name]
    for name, value in panel.state().items():
        text = printed[name]
        assert value == (np.longdouble(text) if isinstance(value, np.longdouble) else int(text)), name
    for name, value in panel.metrics().items():
        text = printed[name]
        assert (value is None and text == "") or value == (int(text) if isinstance(value, int) else float(text)), name
    assert panel.value("EdCourse") == float(panel["EdCourse"].replace(",", "."))
    assert panel.value("EdSpeed") == 3.0


def test_a_saved_panel_gives_the_panel_back():
    panel = vanesim.Panel()
    panel.run_script("type EdSpeed  2,75\ntype EdHeel 12\nkey EdHeel 13\nclick CbWave\nclick RbUSD\n"
                     "type EdTimeStep 20\nset CbTimer 1\nstep 10\n")
    again = vanesim.Panel()
    again.run_script(panel.to_script())
    assert again.run_script("print\n") == panel.run_script("print\n")
    # The heel shown becomes the base heel, as the user's Enter makes it.
    assert again.state()["FBaseHeel"] == panel.value("EdHeel") != panel.state()["FBaseHeel"]


def test_samples_carry_the_times_the_record_writes(tmp_path):
    panel = vanesim.Panel(chart=None)
    panel.run_script(f"click CbWave\nrecord {tmp_path / 'run.csv'}\nstep 80\n")
    record = (tmp_path / "run.csv").read_text().splitlines()
    samples = panel.samples()
    assert record[0] == ",".join(samples.dtype.names) == ",".join(vanesim.COLUMNS)
    assert len(samples) == len(record) - 1
    for sample, line in zip(samples, record[1:]):
        assert list(sample) == [np.longdouble(v) for v in line.split(",")]


def test_the_history_wraps_and_resets_as_the_chart_does():
    panel = vanesim.Panel(chart=(50, 40))
    panel.step(49)
    assert len(panel.samples()) == panel.state()["Samples"] > 0
    panel.step(30)  # past the chart's width: the paint empties the history and it starts again
    assert len(panel.samples()) == panel.state()["Samples"] < 50
    panel.click("Button2")
    assert len(panel.samples()) == 0 == panel.state()["Samples"]
    panel.step(3)
    assert panel.samples()["Time"][0] == np.longdouble("0.100000000000000000001")


def test_a_view_stays_valid_and_unchanged_after_its_panel():
    panel = vanesim.Panel(chart=(60, 40))
    panel.click("CbWave")
    panel.step(40)
    view = panel.samples()
    kept = view.copy()
    assert not view.flags.writeable and not view.flags.owndata
    with pytest.raises(ValueError):
        view["Course"][0] = 0
    panel.step(5000)  # the history wraps, starts again and grows over the rows the view shows
    assert np.array_equal(view, kept) and view.tobytes() == kept.tobytes()
    assert not np.array_equal(panel.samples()[:5], kept[:5])
    # The view keeps the panel's record of its samples alive, not the panel.
    gone = weakref.ref(panel)
    del panel
    gc.collect()
    assert gone() is None
    assert view.tobytes() == kept.tobytes()
    del kept
    assert np.isfinite(view["Course"].astype(float)).all()


# Each call with a name or a value the program refuses: the exception and the program's message.
REFUSALS = [
    (lambda p: p["EdNothing"], KeyError, 'unknown name "EdNothing"'),
    (lambda p: p["Button1"], KeyError, '"Button1" is not a field, check box, radio button, Tm.Enabled or Tm.Interval'),
    (lambda p: p.__setitem__("CbWave", "1"), KeyError, '"CbWave" is not a numeric field'),
    (lambda p: p.value("RbUSU"), KeyError, '"RbUSU" is not a numeric field'),
    (lambda p: p.click("EdSpeed"), KeyError, '"EdSpeed" is not a button, check box or radio button'),
    (lambda p: p.click("Button 1"), KeyError, 'unknown name "Button 1"'),
    (lambda p: p.set("Button1", True), KeyError, '"Button1" is not a check box or radio button'),
    (lambda p: p.key("EdNothing", 13), KeyError, 'unknown name "EdNothing"'),
    (lambda p: p.set("RbUSU", False), ValueError, '"RbUSU" is a radio button, which takes only 1'),
    (lambda p: p.step(0), ValueError, 'bad number of repetitions "0" (a whole number from 1 to 1000000000)'),
    (lambda p: p.tick(1000000001), ValueError, 'bad number of repetitions "1000000001"'),
    (lambda p: p.seed(-1), ValueError, 'bad seed "-1" (a whole number from 0 to 4294967295)'),
    (lambda p: p.key("EdHeel", 65536), ValueError, 'bad key code "65536" (a whole number from 0 to 65535)'),
    (lambda p: p.measure(from_=5, to=1), ValueError, "the window must not end before it starts"),
    (lambda p: p.measure(band="wide"), ValueError, 'bad number "wide" after "band"'),
    (lambda p: p.__setitem__("EdSpeed", "1\n2"), ValueError, "no script line can type it"),
    (lambda p: p.__setitem__("EdSpeed", None), TypeError, "a field takes a str or a number, not NoneType"),
    (lambda p: p.step(2.5), TypeError, "a count is an int, not float"),
    (lambda p: p.seed(np.float64(7)), TypeError, "a count is an int, not float64"),
    (lambda p: p.__setitem__("EdSpeed", np.bool_(True)), TypeError, "a field takes a str or a number, not bool_"),
    (lambda p: p.__setitem__("EdSpeed", 1j), TypeError, "a field takes a str or a number, not complex"),
    (lambda p: p.__setitem__("EdSpeed", 10**400), OverflowError, "too large to convert to float"),
    (lambda p: vanesim.Panel(chart=(0, 10)), ValueError, "bad chart size 0x10"),
]


@pytest.mark.parametrize("call, error, message", REFUSALS)
def test_refusals_raise_the_named_exception_and_change_nothing(call, error, message):
    panel = vanesim.Panel()
    before = panel.run_script("print\nstate\n")
    with pytest.raises(error) as raised:
        call(panel)
    assert message in str(raised.value)
    assert panel.run_script("print\nstate\n") == before


def test_a_bad_script_line_stops_the_script_before_its_first_line():
    panel = vanesim.Panel()
    with pytest.raises(vanesim.ScriptError) as raised:
        panel.run_script("step 5\necho here\nclick EdSpeed\n")
    assert str(raised.value) == 'line 3: "EdSpeed" is not a button, check box or radio button'
    assert raised.value.line == 3 and raised.value.output == ""
    assert panel["EdTime"] == "0"
    _, status, stderr = cli_script("step 5\necho here\nclick EdSpeed\n")
    assert status == 2 and stderr == "vanesim-cli: " + str(raised.value) + "\n"


def test_texts_read_as_no_number_are_typed_with_the_cli_warning():
    panel = vanesim.Panel()
    with pytest.warns(vanesim.ScriptWarning, match='"fast" is no number: EdSpeed reads it as 0'):
        panel["EdSpeed"] = "fast"
    assert panel["EdSpeed"] == "fast" and panel.value("EdSpeed") == 0
    with pytest.warns(vanesim.ScriptWarning) as caught:
        panel.run_script("echo a\ntype EdWindSpeed slow\n")
    _, _, stderr = cli_script("echo a\ntype EdWindSpeed slow\n")
    assert stderr == f"vanesim-cli: {caught[0].message}\n".replace(": line 2: ", ": line 2: warning: ")


def test_a_file_the_script_cannot_write_raises_file_error(tmp_path):
    panel = vanesim.Panel()
    with pytest.raises(vanesim.FileError) as raised:
        panel.run_script(f"echo before\nstep 2\nrecord {tmp_path}/no/such/folder/run.csv\nstep 2\n")
    assert isinstance(raised.value, OSError)
    assert str(raised.value).startswith(f"{tmp_path}/no/such/folder/run.csv: ")
    assert raised.value.output == "before\n"
    assert panel["EdTime"] == "     0.200"


def test_faults_raise_float_fault_after_the_event_that_faulted():
    # The linkage puts the arc sine out of range: the step ends before it writes the time.
    panel = vanesim.Panel()
    panel["EdVSturnTrm"] = "20"
    with pytest.raises(vanesim.FloatFault, match=r"^Ungültige Gleitkommaoperation\.$") as raised:
        panel.step(5)
    assert isinstance(raised.value, ArithmeticError)
    assert panel["EdTime"] == "0" and panel["EdVRot"] == "     4.051"
    # An empty time step divides by zero.
    panel = vanesim.Panel()
    panel["EdTimeStep"] = ""
    with pytest.raises(vanesim.FloatFault, match=r"^Gleitkommadivision durch Null\.$"):
        panel.step()
    # A heel beyond the chart's pixels faults the paint once a trace is drawn, after the second
    # step: two steps are done, the third is not; in a script the faults are error lines and the
    # script goes on.
    panel = vanesim.Panel()
    panel["EdHeel"] = "1e30"
    panel.key("EdHeel", 13)
    with pytest.raises(vanesim.FloatFault, match="Ungültige Gleitkommaoperation"):
        panel.step(3)
    assert panel["EdTime"] == "     0.200"
    printed = panel.run_script("step 2\nprint EdTime\n")
    assert printed.startswith("error: Ungültige Gleitkommaoperation.\n") and printed.endswith("EdTime=     0.400\n")
    # A text beyond the double range overflows when it is read.
    panel["EdSpeed"] = "1e400"
    with pytest.raises(vanesim.FloatFault, match=r"^Gleitkommaüberlauf\.$"):
        panel.value("EdSpeed")


def test_help_reads_well():
    text = vanesim.__doc__ + vanesim.Panel.__doc__ + vanesim.rollout.__doc__ + vanesim.study.__doc__
    assert "rollout(panel, values, steps" in text
    for name in ["Panel", "rollout", "study", "study_csv", "plan", "analyze", "FloatFault", "ScriptError",
                 "StudyError", "FileError", "ScriptWarning", "Rollout", "Analysis"]:
        assert getattr(vanesim, name).__doc__, name
    for name in ["__getitem__", "__setitem__", "value", "click", "set", "key", "step", "tick", "seed", "measure",
                 "metrics", "state", "samples", "run_script", "to_script"]:
        assert getattr(vanesim.Panel, name).__doc__, name
