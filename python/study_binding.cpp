// vanesim.study, study_csv and plan: a study file run by the study engine, its runs on the worker
// pool with the GIL released, its results as a table read from the same results the CSV rows
// are written from.
#include "study_binding.h"

#include <pybind11/stl.h>

#include <atomic>
#include <numeric>

#include "binding_errors.h"
#include "interruptible.h"
#include "pool_workers.h"
#include "stability_search.h"
#include "study_csv.h"
#include "study_pool.h"
#include "study_source.h"
#include "tables.h"

namespace {

// Every run of the plan, in run order, on `workers` workers. Ctrl-C stops the runs under way at
// once, unless they write files: then they finish, so that every file they write is whole.
std::vector<TStudyResult> RunAll(const TStudySource& source, int workers) {
  // The whole plan is asked for: a count of 3 gives the run numbers 0, 1 and 2.
  std::vector<uint64_t> runs(source.Plan->Count());
  std::iota(runs.begin(), runs.end(), uint64_t{0});
  std::vector<TStudyResult> results;
  results.reserve(runs.size());
  // RunInterruptibly and the pool refer to this one flag, which is how an interrupt noticed by the
  // first reaches the runs.
  std::atomic<bool> stop{false};
  RunInterruptibly(stop, [&] {
    TPoolOptions pool;
    pool.Workers = workers;
    pool.Cancel = &stop;
    // The last argument says whether a run under way may be cut short. A script with a record or
    // paint command makes it false, so the flag then only keeps new runs from starting.
    RunStudyResults(
        *source.Plan, source.Script, runs, pool, [&](TStudyResult& result) { results.push_back(std::move(result)); },
        {}, !WritesFiles(source.Script));
  });
  return results;
}

// Each round's probes depend on earlier answers, so the search drives the pool itself and one
// result comes back instead of a list of runs. source.Study.Search must hold a value; the callers
// test it first.
TSearchResult RunSearch(const TStudySource& source, int workers) {
  TSearchResult result;
  std::atomic<bool> stop{false};
  RunInterruptibly(stop, [&] {
    TPoolOptions pool;
    pool.Workers = workers;
    pool.Cancel = &stop;
    result = SearchOnPool(*source.Study.Search, source.Script, pool);
  });
  return result;
}

// The plan's runs as a table: run and the texts of each axis.
TTable PlanTable(const TRunPlan& plan, const std::vector<TStudyResult>* results) {
  // Without results the rows come from the plan itself, one for each run it counts; with results
  // there is one row per result.
  const uint64_t count = results ? results->size() : plan.Count();
  TTable table;
  std::vector<int64_t> index;
  std::vector<std::vector<std::string>> texts(plan.Axes().size());
  std::vector<std::string> values;
  for (uint64_t k = 0; k < count; ++k) {
    // A result names its own run, so this column would stay right even for results that cover only
    // part of the plan.
    const uint64_t run = results ? (*results)[k].Index : k;
    index.push_back(static_cast<int64_t>(run));
    if (results) {
      values = (*results)[k].Values;
    } else {
      plan.ValuesInto(run, values);
    }
    // Turns rows into columns: a run with the values 5 and 1 adds 5 to the first axis's texts and
    // 1 to the second's. The values must be in axis order and no more numerous than the axes.
    for (size_t a = 0; a < values.size(); ++a) texts[a].push_back(values[a]);
  }
  // Columns appear in the order they are added, so run has to come before the axes.
  table.Ints("run", std::move(index));
  for (size_t a = 0; a < plan.Axes().size(); ++a) table.AxisTexts(plan.Axes()[a], texts[a]);
  return table;
}

py::object OptionalNumber(const std::optional<double>& value) {
  return value ? py::object(py::float_(*value)) : py::object(py::none());
}

// Two inner tables hold the lists, one row per probe and one row per change of answer, while
// single values go straight into the dict. Like RunSearch, it needs a study whose Search is set.
py::dict SearchDict(const TStudySource& source, const TSearchResult& result) {
  const TSearch& search = *source.Study.Search;
  TTable probes;
  std::vector<double> values;
  std::vector<int64_t> stable, rounds;
  for (const TSearchProbe& probe : result.Probes) {
    values.push_back(probe.Value);
    // TTable has no bool column, so a yes or no is stored as 1 or 0.
    stable.push_back(probe.Stable ? 1 : 0);
    rounds.push_back(probe.Round);
  }
  probes.Floats(search.Name, std::move(values));
  probes.Ints("stable", std::move(stable));
  probes.Ints("round", std::move(rounds));
  TTable changes;
  std::vector<double> below, above, middle;
  std::vector<int64_t> stableBelow;
  for (const TSearchChange& change : result.Changes) {
    below.push_back(change.Below);
    above.push_back(change.Above);
    stableBelow.push_back(change.StableBelow ? 1 : 0);
    middle.push_back(change.Middle);
  }
  changes.Floats("below", std::move(below));
  changes.Floats("above", std::move(above));
  changes.Ints("stable_below", std::move(stableBelow));
  changes.Floats("middle", std::move(middle));

  py::dict out;
  out["field"] = search.Name;
  out["probes"] = probes.ToPython();
  out["stable_at_lo"] = result.StableAtLo;
  out["stable_at_hi"] = result.StableAtHi;
  // When both ends of the range give the same answer there is no boundary between them, and the
  // four values that describe one become None, whatever the result holds in their place.
  const bool found = !result.SameAtBothEnds;
  out["boundary"] = found ? py::object(py::float_(result.Boundary)) : py::object(py::none());
  out["stable_side"] = found ? py::object(py::float_(result.StableSide)) : py::object(py::none());
  out["unstable_side"] = found ? py::object(py::float_(result.UnstableSide)) : py::object(py::none());
  // None for either of two reasons: no boundary was found, or the one found has no margin.
  out["margin"] = found ? OptionalNumber(result.Margin) : py::object(py::none());
  out["rounds"] = result.Rounds;
  out["monotone"] = result.Monotone();
  out["changes"] = changes.ToPython();
  out["report"] = SearchReport(search, result);
  return out;
}

constexpr const char* kStudyDoc =
    R"(Runs a parameter study as `vanesim-cli study` does and returns its results as a table: run, one
column per axis (the texts each run typed: numbers for a numeric field when every text is a
plain decimal, whole numbers for Seed and check boxes, else the texts), status, then the
steering metrics (int64 counts, float64 reals with NaN where empty). Its content is that of the
CSV `vanesim-cli study` writes, value for value (vanesim.study_csv gives the bytes themselves).
The table is a pandas.DataFrame when pandas imports, else a dict of NumPy arrays.

source is a study file's path (str or os.PathLike), or the study's text itself (a str with a line
break). The runs go to the study engine's worker pool (workers=None: one per hardware thread),
with the GIL released; the results do not depend on `workers`. A search study (`search NAME LO HI`)
returns a dict instead: field, probes (a table of value, stable, round), stable_at_lo,
stable_at_hi, boundary, stable_side, unstable_side, margin (None where there is none), rounds,
monotone, changes (a table of below, above, stable_below, middle) and report (the text
vanesim-cli prints).

A study file that is no study raises vanesim.StudyError ('FILE:LINE: WHAT'), one that cannot be
read vanesim.FileError. Ctrl-C raises KeyboardInterrupt within a tenth of a second and nothing is
returned: the runs under way stop between two steps, unless the study's script writes files
(`record`, `paint`): then they finish first, so that every file written is whole, and no new run
starts. A search study's probes under way finish too.)";

}  // namespace

// Each of the three functions reads and checks its source first, so a bad study raises before a
// run starts. Python tables and texts are built only after the runs are over.
void BindStudy(py::module_& module) {
  module.def(
      "study",
      [](py::object source, py::object workers) -> py::object {
        const TStudySource read = ReadStudySource(source);
        const int count = WorkersOf(workers);
        // A search has to leave here, as the table below is built from a plan's runs. It returns a
        // dict and the other path a table, hence the py::object return type.
        if (read.Study.Search) return SearchDict(read, RunSearch(read, count));
        const std::vector<TStudyResult> results = RunAll(read, count);
        TTable table = PlanTable(*read.Plan, &results);
        std::vector<std::string> statuses;
        std::vector<TMetricValues> metrics;
        for (const TStudyResult& result : results) {
          statuses.push_back(result.Status);
          metrics.push_back(result.Metrics);
        }
        // Added after the axes and before the metrics, which gives the column order run, axes,
        // status, metrics.
        table.Strings("status", std::move(statuses));
        table.Metrics(metrics);
        return table.ToPython();
      },
      py::arg("source"), py::arg("workers") = py::none(), kStudyDoc);

  module.def(
      "study_csv",
      [](py::object source, py::object workers) {
        const TStudySource read = ReadStudySource(source);
        const int count = WorkersOf(workers);
        if (read.Study.Search) return SearchReport(*read.Study.Search, RunSearch(read, count));
        // Written before the runs and independent of them, so a plan with no runs still gives the
        // header.
        std::string csv = StudyCsvHeader(read.Plan->Axes());
        // RunAll returns before the first row is formatted, so an interrupt ends in an exception
        // and not in a partial CSV.
        for (const TStudyResult& result : RunAll(read, count)) csv += StudyCsvRow(result);
        return csv;
      },
      py::arg("source"), py::arg("workers") = py::none(),
      R"(What `vanesim-cli study` writes for the study, byte for byte: the CSV of its runs (header and one
row per run), or a search study's report. Runs, errors and Ctrl-C as for vanesim.study.)");

  module.def(
      "plan",
      [](py::object source) {
        const TStudySource read = ReadStudySource(source);
        if (read.Study.Search) {
          RaiseStudyError(read.Name +
                              ": a search study has no plan of runs: each round's probes depend on the "
                              "answers of the round before",
                          read.Study.Search->Line);
        }
        // The null results pointer makes PlanTable read the plan, so nothing is simulated.
        return PlanTable(*read.Plan, nullptr).ToPython();
      },
      py::arg("source"),
      R"(The runs a study would run, without running them (vanesim-cli study --dry-run): run and one
column per axis with the texts each run types, as vanesim.study's table has them. A search
study has no plan (vanesim.StudyError).)");
}
