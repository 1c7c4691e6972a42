"""vanesim.analyze against vanesim-cli analyze: the report, the warnings and the estimates, from a
table of vanesim.study as from the study's CSV."""

import warnings

import pytest

import vanesim
from conftest import EXAMPLES, assert_table_is_csv, interrupted, run_cli

CASES = EXAMPLES.parent / "tests" / "cli" / "cases"
SOBOL = CASES / "study_analyze_sobol.vsc"
MORRIS = CASES / "analyze" / "morris.study"


def cli_analysis(tmp_path, study, results, *options):
    out = tmp_path / "indices.csv"
    done = run_cli(["analyze", str(study), str(results), "-o", str(out), *options])
    return done.stdout, done.stderr, out.read_text()


def test_sobol_indices_of_a_study_s_table(tmp_path):
    results = tmp_path / "runs.csv"
    results.write_text(vanesim.study_csv(SOBOL, workers=4))
    report, stderr, indices = cli_analysis(tmp_path, SOBOL, results, "--metric", "rms_error,overshoot_pct",
                                           "--bootstrap", "200", "--seed", "5")
    table = vanesim.study(SOBOL, workers=2)
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        analysis = vanesim.analyze(SOBOL, table, metrics=["rms_error", "overshoot_pct"], bootstrap=200, seed=5)
    assert analysis.report == report == str(analysis)
    assert [f"vanesim-cli: warning: {w}\n" for w in analysis.warnings] == stderr.splitlines(keepends=True)
    assert [str(w.message) for w in caught] == analysis.warnings
    assert_table_is_csv(analysis.table, indices)
    # The CSV's path and its text give the same analysis as the table.
    for results_given in (results, results.read_text()):
        with pytest.warns(UserWarning):
            again = vanesim.analyze(str(SOBOL), results_given, metrics=["rms_error", "overshoot_pct"],
                                    bootstrap=200, seed=5)
        assert again.report == report


def test_morris_effects_of_results_computed_elsewhere(tmp_path):
    report, _, indices = cli_analysis(tmp_path, MORRIS, MORRIS.with_suffix(".csv"), "--bootstrap", "100")
    analysis = vanesim.analyze(MORRIS, MORRIS.with_suffix(".csv"), bootstrap=100)
    assert analysis.report == report
    assert_table_is_csv(analysis.table, indices)
    assert set(analysis.table["measure"]) == {"mu_star", "mu", "sigma"}


@pytest.mark.parametrize("results, options, message", [
    ("run,y\n0,1\n", {}, "<text>: run 1 of the study's 24 is in no line"),
    (MORRIS.with_suffix(".csv"), {"metrics": ["z"]}, 'morris.csv: no metric column "z" in the results (they have y)'),
    (MORRIS.with_suffix(".csv"), {"bootstrap": -1}, 'bad number of resamples "-1"'),
    (MORRIS.with_suffix(".csv"), {"confidence": 1.5}, 'bad confidence level "1.5"'),
    (MORRIS.with_suffix(".csv"), {"metrics": ["y", "y"]}, '"y" is asked for twice'),
])
def test_refusals(results, options, message):
    with pytest.raises(ValueError) as raised:
        vanesim.analyze(MORRIS, results, **options)
    assert message in str(raised.value)


def test_a_study_analyze_does_not_take():
    with pytest.raises(vanesim.StudyError, match="is a grid study: analyze takes combine sobol, morris and oat"):
        vanesim.analyze("vary EdSpeed 1 2\nstep 1\n", "run,y\n0,1\n1,2\n")


def test_ctrl_c_does_not_wait_for_a_long_analysis():
    code = ("import vanesim\n"
            "study = 'vary EdSRTrm range 0.5 2 2\\nvary EdSpeed range 2 5 2\\ncombine sobol 4096 1\\nstep 1\\n'\n"
            "table = vanesim.study(study, workers=4)\n"
            "print('ready', flush=True)\n"
            "try:\n    vanesim.analyze(study, table, bootstrap=100000)\n    print('finished', flush=True)\n"
            "except KeyboardInterrupt:\n    print('interrupted', flush=True)\n")
    # The process ends cleanly although the abandoned analysis may still be running.
    assert interrupted(code) == ("interrupted\n", 0)
