// The module _vanesim_tune, behind vanesim.tune: a tune file searched as `vanesim-cli tune`
// searches it (pagmo2's optimisers on the study engine's worker pool), its evaluations as the
// table and the CSV -o writes, its report, the best point's script. A module of its own so that
// only a process that tunes loads pagmo2, as vanesim-cli leaves tuning to a program of its own:
// vanesim imports it on the first call of vanesim.tune. It raises vanesim's exceptions.
#include <pybind11/pybind11.h>

#include <atomic>
#include <filesystem>
#include <optional>
#include <vector>

#include "binding_errors.h"
#include "interruptible.h"
#include "pool_workers.h"
#include "quoted_text.h"
#include "study_source.h"
#include "tables.h"
#include "tune_csv.h"
#include "tune_file.h"
#include "tune_report.h"
#include "tune_search.h"

namespace py = pybind11;

namespace {

struct TPyTune {
  py::object Table, Best, BestScript;
  std::string Csv, Report;
};

// The tune's file and script, checked; StudyError as vanesim-cli says it.
struct TTuneSource {
  std::string Name;
  TTuneFile Tune;
  TStudyScript Script;
};

TTuneSource ReadTune(py::handle source) {
  const TSourceText text = ReadSourceText(source);
  TTuneSource read;
  read.Name = text.Name;
  TStudyError error;
  TStudy study;
  const bool parsed = ParseTuneFile(text.Text, read.Tune, error);
  if (parsed) study.Script = read.Tune.Script;
  if (!parsed || !PrepareStudyScript(study, read.Script, error)) {
    RaiseStudyError(Printable(read.Name) + ":" + std::to_string(error.Line) + ": " + error.What, error.Line);
  }
  WarnStudyScript(read.Name, read.Script);
  return read;
}

TPyTune RunTuneFile(py::handle source, py::handle workers) {
  const TTuneSource read = ReadTune(source);
  const TTuneFile& tune = read.Tune;
  const int count = WorkersOf(workers);
  TTuneOutcome outcome;
  std::optional<size_t> best;
  std::optional<TTuneRecheck> recheck;
  std::atomic<bool> stop{false};
  RunInterruptibly(stop, [&] {
    TPoolOptions pool;
    pool.Workers = count;
    pool.Cancel = &stop;
    TTuneHooks hooks;
    hooks.Evaluated = [](const TTunePoint&, bool) {};
    hooks.Progress = [](const TTuneProgress&) {};
    outcome = RunTune(tune, read.Script, pool, {}, hooks);
    best = BestPoint(tune, outcome.Points);
    if (!best || outcome.Interrupted) return;
    // The best point on seeds it was not tuned on, as vanesim-cli tune checks it.
    TTuneRecheck checked;
    checked.Seeds = RecheckSeeds(tune);
    const uint64_t perPoint = tune.Seeds.Line != 0 ? tune.Seeds.Count() : 1;
    if (EvaluateOnSeeds(tune, read.Script, pool, outcome.Points[*best].Values, checked.Seeds,
                        outcome.Points.size() * perPoint, checked.Point)) {
      recheck = std::move(checked);
    }
  });
  TPyTune out;
  // The rows as the file holds them once the tune has ended: its front is the final one.
  std::vector<char> front(outcome.Points.size(), 0);
  for (size_t i : TuneFront(tune, outcome.Points)) front[i] = 1;
  out.Csv = TuneCsvHeader(tune);
  for (size_t i = 0; i < outcome.Points.size(); ++i) out.Csv += TuneCsvRow(tune, outcome.Points[i], front[i] != 0);
  out.Report = TuneReport(tune, outcome.Points, false, recheck ? &*recheck : nullptr);
  out.Table = TTable::FromCsv(out.Csv).ToPython();
  out.Best = best ? py::object(py::int_(*best)) : py::object(py::none());
  const std::string name = std::filesystem::path(read.Name).filename().string();
  out.BestScript =
      best ? py::object(py::str(BestPointScript(tune, outcome.Points[*best], name))) : py::object(py::none());
  return out;
}

}  // namespace

PYBIND11_MODULE(_vanesim_tune, module) {
  module.doc() = "vanesim.tune's own module, which loads pagmo2: use vanesim.tune.";
  AdoptErrors(py::module_::import("vanesim"));
  py::class_<TPyTune> result(module, "Tune", "The result of vanesim.tune.");
  result.attr("__module__") = "vanesim";
  result
      .def_readonly("table", &TPyTune::Table, "Every evaluation, as the CSV has it: eval, generation, the values, ...")
      .def_readonly("csv", &TPyTune::Csv, "The CSV `vanesim-cli tune -o` writes, byte for byte.")
      .def_readonly("report", &TPyTune::Report, "The report vanesim-cli tune prints.")
      .def_readonly("best", &TPyTune::Best,
                    "The best point's eval (the knee of the front for two objectives); None when none is feasible.")
      .def_readonly(
          "best_script", &TPyTune::BestScript,
          "The script `--best` writes: the best point's values typed into the panel (None when none is feasible).")
      .def("__str__", [](const TPyTune& t) { return t.Report; })
      .def("__repr__", [](const TPyTune& t) { return "<vanesim.Tune>\n" + t.Report; });
  module.def("tune", &RunTuneFile, py::arg("source"), py::arg("workers") = py::none());
}
