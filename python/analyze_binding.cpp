// vanesim.analyze: a sobol, morris or oat study's results analysed as `vanesim-cli analyze`
// analyses its CSV. A table from vanesim.study is handed to the same reader as a CSV, written
// with every number's shortest exact text, so that both paths read the same values.
#include "analyze_binding.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <memory>

#include "analysis_report.h"
#include "binding_errors.h"
#include "interruptible.h"
#include "number_text.h"
#include "py_numbers.h"
#include "quoted_text.h"
#include "results_table.h"
#include "script_errors.h"
#include "study_analysis.h"
#include "study_csv.h"
#include "study_source.h"
#include "tables.h"
#include "text_file.h"

namespace {

// Resamples are bounded so that a typing slip cannot ask for hours of bootstrap, as in
// vanesim-cli analyze.
constexpr uint64_t kMostResamples = 100000;

// What analyze hands back, its members exposed to Python read-only. Table is a Python object, so a
// TPyAnalysis may be made, copied or destroyed only while the interpreter lock is held; analyze
// therefore fills one after the analysis thread's work has ended.
struct TPyAnalysis {
  py::object Table;
  std::string Report;
  std::vector<std::string> Warnings;
};

// A dict is recognised without importing pandas, so plain tables work where pandas is not
// installed.
bool IsTable(py::handle results) {
  if (py::isinstance<py::dict>(results)) return true;
  try {
    return py::isinstance(results, py::module_::import("pandas").attr("DataFrame"));
  } catch (const py::error_already_set& e) {
    // Only a failed import means "not a DataFrame"; any other Python error raised while pandas
    // loads goes on to the caller.
    if (!e.matches(PyExc_ImportError)) throw;
    return false;
  }
}

// One field of a column: its number's shortest exact text ("" for NaN), or its text.
std::string FieldText(py::handle value) {
  // The order of these tests matters: a Python bool is also an int, so True has to be caught
  // before the int test, or it would be written as "True" instead of "1".
  if (py::isinstance<py::str>(value)) return py::cast<std::string>(value);
  if (py::isinstance<py::bool_>(value)) return py::cast<bool>(value) ? "1" : "0";
  // The digits come from Python itself, so an integer too large for any C++ type is still written
  // in full.
  if (py::isinstance<py::int_>(value)) return py::str(value);
  if (py::isinstance<py::float_>(value)) {
    const double number = py::cast<double>(value);
    return std::isnan(number) ? "" : ShortestText(number);
  }
  // None gives an empty field, the same as NaN: no value for that run.
  if (value.is_none()) return "";
  return py::str(value);
}

// A table (a dict of columns or a DataFrame) as a CSV, without the study's axis columns, whose
// texts a table may hold as numbers: the reader checks them against the plan's texts.
std::string TableCsv(py::handle results, const TStudy& study) {
  // Both kinds of table become one shape here, a dict from column name to the column's values, so
  // the rest of the function need not tell them apart.
  py::object columns = py::isinstance<py::dict>(results) ? py::reinterpret_borrow<py::object>(results)
                                                         : results.attr("to_dict")(py::arg("orient") = "list");
  std::vector<std::string> names;
  std::vector<py::list> values;
  for (auto item : py::reinterpret_borrow<py::dict>(columns)) {
    const std::string name = py::str(item.first);
    bool axis = false;
    // Axis columns are left out by exact name; every other column, the run column among them, is
    // kept in the dict's order.
    for (const TAxis& a : study.Axes) axis = axis || a.Name == name;
    if (axis) continue;
    names.push_back(name);
    // asarray takes lists, tuples, arrays and Series alike. The object dtype keeps each element's
    // own type: without it, a column such as [1, "a"] would turn wholly into text, and [1, 2.5]
    // wholly into floats.
    values.push_back(
        py::module_::import("numpy").attr("asarray")(item.second, py::arg("dtype") = "object").attr("tolist")());
  }
  std::string csv;
  for (size_t c = 0; c < names.size(); ++c) {
    if (c > 0) csv += ',';
    AppendCsvField(csv, names[c]);
  }
  csv += '\n';
  // With no column left, there are zero rows and the CSV is just one line end, which is left to
  // the reader to judge.
  const size_t rows = values.empty() ? 0 : values[0].size();
  for (size_t r = 0; r < rows; ++r) {
    for (size_t c = 0; c < names.size(); ++c) {
      if (c > 0) csv += ',';
      if (r >= values[c].size()) RaiseValueError("the column " + Quoted(names[c]) + " is shorter than the others");
      AppendCsvField(csv, FieldText(values[c][r]));
    }
    csv += '\n';
  }
  return csv;
}

// The results as CSV text, and how messages name them.
std::pair<std::string, std::string> ResultsText(py::handle results, const TStudy& study) {
  // Tables are tried first, then text, then paths. The first member of the pair only labels error
  // messages; the second is the CSV itself.
  if (IsTable(results)) return {"<table>", TableCsv(results, study)};
  // A line end is what tells text from a path: "run,x\n0,1\n" is read as a CSV, while a string
  // without one is taken as a file name.
  if (py::isinstance<py::str>(results) && py::cast<std::string>(results).find('\n') != std::string::npos) {
    return {"<text>", py::cast<std::string>(results)};
  }
  // fspath accepts strings and path objects such as pathlib.Path, and raises TypeError for
  // anything else, a number for example.
  const std::string path = py::cast<std::string>(py::module_::import("os").attr("fspath")(results));
  std::string text;
  if (const std::optional<TIoError> error = ReadTextFile(path, text)) RaiseFileError(FileErrorText(*error));
  return {path, text};
}

// Turns the Python arguments into options, raising ValueError for one out of range. With metrics
// None or an empty list, options.Metrics stays empty, so both ask for the default choice.
TAnalysisOptions OptionsOf(py::handle metrics, py::handle bootstrap, py::handle confidence, py::handle seed) {
  TAnalysisOptions options;
  if (!metrics.is_none()) {
    // A string is itself iterable, so without this case "abc" would ask for the three metrics "a",
    // "b" and "c".
    if (py::isinstance<py::str>(metrics)) {
      options.Metrics.push_back(py::cast<std::string>(metrics));
    } else {
      for (py::handle m : metrics) options.Metrics.push_back(py::cast<std::string>(m));
    }
    // Each name is compared with those before it: ["x", "y", "x"] is refused at i = 2, j = 0.
    for (size_t i = 0; i < options.Metrics.size(); ++i) {
      for (size_t j = 0; j < i; ++j) {
        if (options.Metrics[i] == options.Metrics[j])
          RaiseValueError(Quoted(options.Metrics[i]) + " is asked for twice");
      }
    }
  }
  const auto whole = [](py::handle value, uint64_t most, const std::string& what) -> uint64_t {
    const std::optional<py::int_> number = WholeNumberOf(value);
    // The comparisons are made between Python integers, before the cast, so -1 or 2**70 gets this
    // message with its range rather than a conversion error. Both ends are allowed.
    if (!number || *number < py::int_(0) || py::int_(most) < *number) {
      RaiseValueError("bad " + what + " " + Quoted(std::string(py::str(value))) + " (a whole number from 0 to " +
                      std::to_string(most) + ")");
    }
    return py::cast<uint64_t>(*number);
  };
  options.Bootstrap.Resamples = whole(bootstrap, kMostResamples, "number of resamples");
  options.Bootstrap.Seed = whole(seed, 4294967295u, "seed");
  const double c = py::cast<double>(py::float_(py::reinterpret_borrow<py::object>(confidence)));
  // Written as a negation so that NaN, for which both comparisons are false, is refused too. The
  // ends 0 and 1 are refused as well.
  if (!(c > 0 && c < 1)) {
    RaiseValueError("bad confidence level " + Quoted(ShortestText(c)) + " (a number between 0 and 1, such as 0.95)");
  }
  options.Bootstrap.Confidence = c;
  return options;
}

constexpr const char* kAnalyzeDoc =
    R"(The sensitivity analysis of a `combine sobol`, `combine morris` or `combine oat` study, as
`vanesim-cli analyze STUDY RESULTS.csv` makes it: Sobol indices S1 and ST (and S2 with
`second`), Morris' mu*, mu and sigma, or the one-at-a-time elementary effects, per metric, with
bootstrap intervals.

study: the study's path or text. results: the table vanesim.study returned for it, or a results
CSV's path or text (the study's own CSV or any other with its run column and metric columns).
metrics: the metric columns to analyse (default: every one that holds a number). bootstrap: the
resamples for the intervals (0..100000, 0: none); confidence: their level; seed: the resamples'
seed, so that the intervals are the same everywhere.

Returns an Analysis: .table (metric, measure, axis, value, low, high: the CSV `-o` writes, as
a table), .report (the tables vanesim-cli prints) and .warnings (what it warns of; each is also
issued as a Python UserWarning). StudyError for a study analyze does not take or results that do
not fit it, with vanesim-cli's message. Ctrl-C raises KeyboardInterrupt at once: the analysis,
which writes nothing, finishes on a thread of its own and is dropped.)";

}  // namespace

// The class is registered before the function, since pybind11 needs it to convert the returned
// TPyAnalysis and to name the type in the function's signature.
void BindAnalyze(py::module_& module) {
  py::class_<TPyAnalysis>(module, "Analysis", "The result of vanesim.analyze.")
      .def_readonly("table", &TPyAnalysis::Table, "Every estimate: metric, measure, axis, value, low, high.")
      .def_readonly("report", &TPyAnalysis::Report, "The report vanesim-cli analyze prints.")
      .def_readonly("warnings", &TPyAnalysis::Warnings, "What vanesim-cli analyze warns of, a sentence each.")
      .def("__str__", [](const TPyAnalysis& a) { return a.Report; })
      .def("__repr__", [](const TPyAnalysis& a) { return "<vanesim.Analysis>\n" + a.Report; });

  module.def(
      "analyze",
      [](py::object study, py::object results, py::object metrics, py::object bootstrap, py::object confidence,
         py::object seed) {
        TStudySource read = ReadStudySource(study);
        // The study is judged before the options and results are looked at, so an unsuitable study
        // is reported first and no results file is read for it.
        if (const std::string refusal = AnalysisRefusal(read.Study); !refusal.empty()) {
          RaiseStudyError(
              Printable(read.Name) + " is " + refusal + ": analyze takes combine sobol, morris and oat studies", 0);
        }
        const TAnalysisOptions options = OptionsOf(metrics, bootstrap, confidence, seed);
        const auto [name, text] = ResultsText(results, read.Study);
        TResultsTable table;
        std::string error;
        if (!ReadResultsTable(text, *read.Plan, table, error)) RaiseStudyError(Printable(name) + ": " + error, 0);
        // Everything the analysis touches, shared with its thread: a Ctrl-C leaves it to finish there.
        struct TJob {
          TStudySource Read;
          TResultsTable Table;
          TAnalysisOptions Options;
          TStudyAnalysis Analysis;
          std::string Error;
          // Written on the analysis thread and read here only after RunAbandonable has returned
          // normally.
          bool Analysed = false;
        };
        // read and table are moved from here on and must not be used again; name is a separate
        // string, so the message below can still use it.
        auto job = std::make_shared<TJob>(TJob{std::move(read), std::move(table), options, {}, {}, false});
        // The lambda holds its own shared_ptr. If this call is left by an exception, the job
        // outlives the function until the thread drops it; a capture by reference would dangle.
        RunAbandonable([job] {
          job->Analysed =
              AnalyseStudy(job->Read.Study, *job->Read.Plan, job->Table, job->Options, job->Analysis, job->Error);
        });
        if (!job->Analysed) RaiseStudyError(Printable(name) + ": " + job->Error, 0);
        // A reference into the job, valid because the local shared_ptr lives until the return.
        const TStudyAnalysis& analysis = job->Analysis;
        TPyAnalysis out;
        out.Table = TTable::FromCsv(AnalysisCsv(analysis)).ToPython();  // the CSV -o writes, as a table
        out.Report = AnalysisReport(analysis);
        out.Warnings = AnalysisWarnings(analysis);
        const py::object warn = py::module_::import("warnings").attr("warn");
        // If the caller's filters turn UserWarning into an error, warn raises and analyze returns
        // nothing. A compiled function has no Python frame, so stack level 1 points at the line
        // that called analyze.
        for (const std::string& warning : out.Warnings) warn(warning, py::handle(PyExc_UserWarning), 1);
        return out;
      },
      py::arg("study"), py::arg("results"), py::arg("metrics") = py::none(), py::arg("bootstrap") = 1000,
      py::arg("confidence") = 0.95, py::arg("seed") = 0, kAnalyzeDoc);
}
