// vanesim.rollout: many runs from one panel on the study engine's worker pool, the GIL released,
// the samples written straight into the memory that the returned NumPy array shows.
#include "rollout_binding.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <cmath>
#include <limits>
#include <thread>

#include "binding_errors.h"
#include "interruptible.h"
#include "name_suggestions.h"
#include "number_text.h"
#include "panel.h"
#include "panel_binding.h"
#include "panel_script.h"
#include "panel_table.h"
#include "py_numbers.h"
#include "pool_workers.h"
#include "quoted_text.h"
#include "random_generator.h"
#include "rollout_runs.h"
#include "sample_arrays.h"
#include "script_errors.h"
#include "script_parser.h"
#include "study_file.h"
#include "tables.h"

namespace {

// What vanesim.rollout returns: unpacks as (samples, metrics).
struct TPyRollout {
  // Python objects all four, so a TPyRollout is filled only after the run, with the GIL held
  // again.
  py::object Samples, Metrics, Counts, Columns;
};

bool IsText(py::handle value) { return py::isinstance<py::str>(value); }

// A number given in any of Python's or NumPy's forms (a bool as 0 or 1); TypeError for anything else.
double NumberOf(py::handle value, const std::string& name) {
  // Handled first because RealNumberOf refuses bools. py::bool_ takes the truth value, so
  // numpy.True_ gives 1 just as True does.
  if (IsBoolean(value)) return py::cast<bool>(py::bool_(py::reinterpret_borrow<py::object>(value))) ? 1 : 0;
  const std::optional<double> number = RealNumberOf(value);
  if (!number) throw py::type_error("a value of " + name + " is a number, not " + TypeName(value));
  return *number;
}

// The text a run types for one value, as a study's value of that axis would be typed.
std::string ValueText(const TAxisTarget& target, const std::string& name, py::handle value) {
  std::string text;
  switch (target.Kind) {
    case TAxisKind::Field:
      if (IsText(value)) {
        text = py::cast<std::string>(value);
      } else {
        const double number = NumberOf(value, name);
        // A finite number is written at the field's own precision. Infinity and NaN skip that
        // formatting, and their text goes to the check below like any other, so the error message
        // can quote it.
        text = std::isfinite(number) ? TypedValueText(*target.Field, number) : ShortestText(number);
      }
      if (!IsAxisValue(target, text)) RaiseValueError("bad number " + Quoted(text) + " for " + name);
      return text;
    case TAxisKind::CheckBox:
      if (IsText(value)) {
        text = py::cast<std::string>(value);
      } else {
        const double number = NumberOf(value, name);
        // Compared as a number, so True, 1 and 1.0 all become "1", and 0.0 becomes "0". Something
        // like 2.5 keeps its own text, for IsAxisValue to judge and the message to show.
        text = number == 0 ? "0" : number == 1 ? "1" : ShortestText(number);
      }
      if (!IsAxisValue(target, text))
        RaiseValueError("bad value " + Quoted(text) + " for the check box " + name + " (0 or 1)");
      return text;
    case TAxisKind::Vane:
      // No number conversion here: a value that is not a str is put through Python's str(), so
      // None is tested as the text "None".
      text = IsText(value) ? py::cast<std::string>(value) : std::string(py::str(value));
      if (!IsAxisValue(target, text)) RaiseValueError("bad value " + Quoted(text) + " for Vane (USU or USD)");
      return text;
    // Leaves the switch for the error below it. TargetOf already turns this kind away, so a plan
    // built from its targets does not get here.
    case TAxisKind::Seed: break;
  }
  RaiseValueError("the seeds are given as seeds=, not as a field");
}

// Finds what a field name stands for, or raises. A control that exists but cannot take a value per
// run gets a message of its own; only a name that is no control at all gets a spelling suggestion.
TAxisTarget TargetOf(const std::string& name) {
  const std::optional<TAxisTarget> target = FindAxisTarget(name);
  if (!target) {
    if (IsControlName(name)) RaiseKeyError(Quoted(name) + " is not a numeric field, a check box or Vane");
    const std::string suggestion = DidYouMean(name, AxisTargetNames(false));
    RaiseKeyError("unknown name " + Quoted(name) + (suggestion.empty() ? "" : " (" + suggestion + ")"));
  }
  if (target->Kind == TAxisKind::Seed) RaiseValueError("the seeds are given as seeds=, not as a field");
  return *target;
}

// A 1-D sequence of Python objects (NumPy's numbers as Python's).
py::list Items(py::handle values, const std::string& what) {
  // dtype=object keeps each item as it is. Without it NumPy would give a mixed list one type, and
  // [1, "2.50"] would become all text, losing which values were numbers.
  py::object array = py::module_::import("numpy").attr("asarray")(values, py::arg("dtype") = "object");
  // A lone number has 0 dimensions and a list of equal-length lists has 2, so both are refused
  // here rather than read as runs.
  if (py::cast<int>(array.attr("ndim")) != 1) RaiseValueError(what + " must be one-dimensional");
  return array.attr("tolist")();
}

// Names and Columns run in parallel: Columns[f] belongs to Names[f]. ValuesOf does not compare the
// lengths of dict columns or look for repeated names; the rollout function does both once it knows
// the number of runs.
struct TValues {
  std::vector<std::string> Names;
  std::vector<py::list> Columns;  // one per name, each a value per run
};

// values: None, a dict name -> values per run, or a 2-D array runs x fields with `fields`.
TValues ValuesOf(py::handle values, py::handle fields) {
  TValues given;
  if (values.is_none()) {
    if (!fields.is_none()) RaiseValueError("fields= names the columns of values=, which is missing");
    return given;
  }
  // A DataFrame names its columns as a dict does.
  const bool frame = py::hasattr(values, "columns") && py::hasattr(values, "to_dict");
  if (py::isinstance<py::dict>(values) || frame) {
    if (!fields.is_none()) {
      RaiseValueError("fields= is for a 2-D array of values; a dict or a DataFrame names its own fields");
    }
    // orient="list" gives {column: [values]}, the shape a dict argument already has, so one loop
    // serves both.
    const py::dict columns =
        frame ? py::dict(values.attr("to_dict")(py::arg("orient") = "list")) : py::reinterpret_borrow<py::dict>(values);
    for (auto item : columns) {
      // Checked before the cast, so that a key such as 0 gets this message. It matters for a
      // DataFrame made without column names, whose columns are numbered.
      if (!py::isinstance<py::str>(item.first)) throw py::type_error("the keys of values= are field names (str)");
      given.Names.push_back(py::cast<std::string>(item.first));
      given.Columns.push_back(Items(item.second, "values[" + Quoted(given.Names.back()) + "]"));
    }
    return given;
  }
  if (fields.is_none()) RaiseValueError("a 2-D array of values needs fields=[names of its columns]");
  // The names are read before the array so that its width can be checked against them.
  for (py::handle name : fields) given.Names.push_back(py::cast<std::string>(name));
  py::object array = py::module_::import("numpy").attr("asarray")(values, py::arg("dtype") = "object");
  if (py::cast<int>(array.attr("ndim")) != 2) RaiseValueError("values= must be two-dimensional: runs x fields");
  const py::tuple shape = array.attr("shape");
  if (py::cast<size_t>(shape[1]) != given.Names.size()) {
    RaiseValueError("values= has " + std::string(py::str(shape[1])) + " columns for " +
                    std::to_string(given.Names.size()) + " fields");
  }
  py::object columns = array.attr("T");
  // The transpose turns columns into rows that can be indexed. For 3 runs x 2 fields, T is 2 x 3,
  // and columns[1] holds the second field's 3 values in run order.
  for (size_t f = 0; f < given.Names.size(); ++f) given.Columns.push_back(columns[py::int_(f)].attr("tolist")());
  return given;
}

bool IsWholeNumber(py::handle value) { return WholeNumberOf(value).has_value(); }

// The range is tested on Python ints, before the cast: -1 or 2**40 then gets the message with the
// allowed range instead of a failed conversion to uint32_t.
uint32_t SeedOf(py::handle seed) {
  const std::optional<py::int_> whole = WholeNumberOf(seed);
  if (!whole) throw py::type_error("a seed is an int, not " + TypeName(seed));
  const py::int_ value = *whole;
  if (value < py::int_(0) || value > py::int_(kMaxSeed)) {
    RaiseValueError("bad seed " + Quoted(std::string(py::str(seed))) + " (a whole number from 0 to " +
                    std::to_string(kMaxSeed) + ")");
  }
  return py::cast<uint32_t>(value);
}

// seeds=: None, one int for every run, or one per run.
struct TSeeds {
  // Empty without seeds=, one entry for a single int, else one entry per run. PerRun tells a
  // single int from a list of length 1, which only fits a rollout of one run.
  std::vector<uint32_t> List;
  bool PerRun = false;
};

TSeeds SeedsOf(py::handle seeds) {
  TSeeds given;
  if (seeds.is_none()) return given;
  if (IsWholeNumber(seeds)) {
    given.List.push_back(SeedOf(seeds));
    return given;
  }
  given.PerRun = true;
  for (py::handle seed : Items(seeds, "seeds=")) given.List.push_back(SeedOf(seed));
  return given;
}

// Turns the panel's present state into parsed commands, through the same script text that
// PanelScript writes. The runs work from these commands and not from the TPanel, so they need no
// access to the Python-owned object.
TStudyScript PanelCommands(TPanel& panel) {
  std::string text;
  try {
    text = PanelScript(panel.Form());
  } catch (const TScriptError& e) {
    // A state that cannot be written as a script is the caller's to mend, hence ValueError; a
    // script that does not parse back is an internal error, hence logic_error below.
    RaiseValueError(e.what());
  }
  TStudyScript script;
  for (size_t start = 0; start < text.size();) {
    // Steps line by line, the break itself left out of the parsed piece. It relies on a break
    // after each line, the last one too, since start moves to end + 1.
    const size_t end = text.find('\n', start);
    TParseResult parsed = ParseScriptLine(std::string_view(text).substr(start, end - start));
    if (!parsed.Ok()) throw std::logic_error("the panel's script does not parse: " + parsed.Error);
    // Lines that parse but hold no command are dropped, so the runs do not go through them.
    if (parsed.Command.Kind != TCommandKind::Nothing) script.Commands.push_back(std::move(parsed.Command));
    start = end + 1;
  }
  return script;
}

TScriptCommand MeasureOf(py::handle measure) {
  if (!py::isinstance<py::dict>(measure)) throw py::type_error("measure= is a dict such as {'from': 30, 'band': 2}");
  // The slots follow the order of names and of MeasureCommand's parameters. They are borrowed
  // handles, valid while the measure dict is alive. {'from': 30, 'band': 2} fills slots 0 and 2
  // and leaves None, the default, in 1 and 3.
  py::handle settings[4] = {py::none(), py::none(), py::none(), py::none()};
  const char* names[4] = {"from", "to", "band", "deadband"};
  for (auto item : py::reinterpret_borrow<py::dict>(measure)) {
    std::string key = py::cast<std::string>(item.first);
    // from is a Python keyword, so dict(from=30) is a syntax error; from_ lets the keyword form be
    // used.
    if (key == "from_") key = "from";
    size_t k = 0;
    while (k < 4 && key != names[k]) ++k;
    // k stops at 4 when no name matched. The check has to come before settings[k], which has only
    // 4 slots.
    if (k == 4) RaiseValueError("unknown setting " + Quoted(key) + " (from, to, band or deadband)");
    settings[k] = item.second;
  }
  return MeasureCommand(settings[0], settings[1], settings[2], settings[3]);
}

// 0 steps is allowed. As with seeds, the limits are tested on the Python int, so a huge value gets
// the range message and not a cast error.
uint64_t StepsOf(py::handle steps) {
  const std::optional<py::int_> whole = WholeNumberOf(steps);
  if (!whole) throw py::type_error("steps is an int, not " + TypeName(steps));
  const py::int_ value = *whole;
  if (value < py::int_(0) || value > py::int_(kMaxRepetitions)) {
    RaiseValueError("bad number of steps " + std::string(py::str(steps)) + " (a whole number from 0 to " +
                    std::to_string(kMaxRepetitions) + ")");
  }
  return py::cast<uint64_t>(value);
}

constexpr const char* kRolloutDoc =
    R"(rollout(panel, values, steps, seeds=None, workers=None, *, fields=None, measure=None, samples=True)

Runs many runs from one panel side by side and returns their samples and metrics.

Each run is a fresh window model brought to the panel as it stands (its fields' texts and its
switches, as panel.to_script() keeps them; the history and the private state start afresh),
then the run's values are put in as a study puts in an axis value (a field's text typed, and
Enter in EdHeel; a check box set; Vane clicking RbUSU or RbUSD), its generator seeded (seeds=;
else from 0, as in a study), its metric window set (measure=, a dict with from, to, band,
deadband; else the whole run), and then it steps `steps` times. A run goes on after a fault, as a
study's run does; its status says so.

values: a dict {name: values per run}, a pandas.DataFrame of such columns, or a 2-D array
runs x fields whose columns fields=[...] names; the names are numeric fields, check boxes or
'Vane'. A number is typed as the program types a value (the shortest decimal at the precision
the field shows); a str is typed verbatim and must be a number as the field reads it. seeds:
an int for every run or one per run. The number of runs is the number of rows of values (or of
seeds; 1 when neither is given).

The runs go to the study engine's worker pool (workers=None: one per hardware thread), with the
GIL released while they run; each has a form of its own and shares nothing, so the result is
the same, byte for byte, whatever `workers`, and equal to the runs made one at a time with
vanesim.Panel. Ctrl-C stops the runs under way between two steps and raises KeyboardInterrupt
within a tenth of a second; nothing is returned then.

Returns a Rollout, which unpacks as (samples, metrics): samples is a runs x S x 6 read-only
numpy.longdouble array of every sample each run recorded (Time, VaneRot, ServoRot, RudderRot,
Course, Heel; NaN after a run's last one), metrics the table of the runs: run, the fields' typed
texts, seed (when given), status and the steering metrics. samples=False keeps no samples (S is
0), so that memory does not grow with the steps.)";

}  // namespace

void BindRollout(py::module_& module) {
  py::class_<TPyRollout>(module, "Rollout", "The result of vanesim.rollout; unpacks as (samples, metrics).")
      .def_readonly("samples", &TPyRollout::Samples,
                    R"(runs x S x 6 read-only numpy.longdouble array: for each run its samples in the order they
were recorded (every one, as `record` writes them; no chart wraps them), each row Time, VaneRot,
ServoRot, RudderRot, Course, Heel (vanesim.COLUMNS). S is the most samples any run recorded; the
rows after a run's last sample (counts[run]) are NaN. A zero-copy view of the memory the runs
wrote into.)")
      .def_readonly("metrics", &TPyRollout::Metrics,
                    "The runs as a table: run, the fields' typed texts, seed (when given), status, the metrics.")
      .def_readonly("counts", &TPyRollout::Counts, "The number of samples each run recorded (int64 array).")
      .def_readonly("columns", &TPyRollout::Columns, "The names of the last axis of samples.")
      .def("__len__", [](const TPyRollout&) { return 2; })
      .def("__iter__", [](const TPyRollout& r) { return py::iter(py::make_tuple(r.Samples, r.Metrics)); })
      .def("__getitem__", [](const TPyRollout& r, int i) {
        // Negative indexes count from the end as in a tuple of two, so r[-1] is the metrics.
        if (i == 0 || i == -2) return r.Samples;
        if (i == 1 || i == -1) return r.Metrics;
        throw py::index_error("a Rollout holds (samples, metrics)");
      });

  module.def(
      "rollout",
      [](TPanel& source, py::object values, py::object steps, py::object seeds, py::object workers, py::object fields,
         py::object measure, bool keepSamples) {
        // From here to RunInterruptibly the Python arguments are checked and copied into the plan
        // as C++ values. The run needs this, as it may not touch Python objects with the GIL
        // released.
        TRolloutPlan plan;
        plan.Panel = PanelCommands(source);
        plan.Steps = StepsOf(steps);
        plan.KeepSamples = keepSamples;
        // Left unset when measure= is None, which means the whole run is measured.
        if (!measure.is_none()) plan.Measure = MeasureOf(measure);
        const TValues given = ValuesOf(values, fields);
        const TSeeds seedsGiven = SeedsOf(seeds);
        std::vector<uint32_t> seedList = seedsGiven.List;
        const bool seedPerRun = seedsGiven.PerRun;
        // The first column sets the number of runs, else a list of seeds does, else there is one.
        // A single int seed does not count, so values=None with seeds=7 is one run.
        uint64_t runs = 1;
        if (!given.Names.empty()) {
          runs = given.Columns[0].size();
        } else if (seedPerRun) {
          runs = seedList.size();
        }
        for (size_t f = 0; f < given.Names.size(); ++f) {
          for (size_t g = 0; g < f; ++g) {
            // A dict cannot repeat a key, but fields=["A", "A"] can, and two columns would then
            // set the same field in each run.
            if (given.Names[g] == given.Names[f]) RaiseValueError(Quoted(given.Names[f]) + " is given twice");
          }
          if (given.Columns[f].size() != runs) {
            RaiseValueError("values[" + Quoted(given.Names[f]) + "] has " + std::to_string(given.Columns[f].size()) +
                            " values for " + std::to_string(runs) + " runs");
          }
          // Targets keeps the order of given.Names; the texts and the table columns below are
          // found by the same index f.
          plan.Targets.push_back(TargetOf(given.Names[f]));
        }
        if (seedPerRun && seedList.size() != runs) {
          RaiseValueError("seeds= has " + std::to_string(seedList.size()) + " seeds for " + std::to_string(runs) +
                          " runs");
        }
        // One seed is copied to each run, so the plan holds either no seeds or exactly one per
        // run. front() is valid here because SeedsOf stored one entry for a single int.
        if (!seeds.is_none() && !seedPerRun) seedList.assign(runs, seedList.front());
        plan.Seeds = seedList;
        plan.Runs = runs;
        // Tests that runs x steps x row size fits in size_t by dividing the limit, since the
        // product itself could wrap round and look small. The steps > 0 test also keeps the
        // division from dividing by zero.
        if (keepSamples && plan.Steps > 0 &&
            runs > std::numeric_limits<size_t>::max() / sizeof(TSampleRow) / plan.Steps) {
          throw std::bad_alloc();
        }
        plan.Texts.reserve(runs * given.Names.size());
        // Texts is one flat list, run after run: run r's text for field f is at r * fields + f.
        // With 2 fields, run 2's second text is at 2 * 2 + 1 = 5.
        for (uint64_t r = 0; r < runs; ++r) {
          for (size_t f = 0; f < given.Names.size(); ++f) {
            plan.Texts.push_back(ValueText(plan.Targets[f], given.Names[f], given.Columns[f][r]));
          }
        }
        const int workerCount = WorkersOf(workers);

        std::atomic<bool> stop{false};
        TRolloutResult result;
        // Workers see only the plan and the stop flag. result is assigned inside the lambda and
        // read after it returns.
        RunInterruptibly(stop, [&] { result = RunRollout(plan, workerCount, stop); });

        // The rows after each run's last sample are NaN, up to the longest run's.
        uint64_t longest = 0;
        std::vector<int64_t> counts;
        for (const TRolloutRun& run : result.Runs) {
          longest = std::max(longest, run.Samples);
          counts.push_back(static_cast<int64_t>(run.Samples));
        }
        // Rows is empty when there are no samples to fill up.
        if (result.Rows) {
          for (uint64_t r = 0; r < runs; ++r) {
            // Each run owns a block of plan.Steps rows, starting at r * plan.Steps. With 100 steps
            // and runs of 40 and 60 samples, longest is 60: rows 40 to 59 of run 0 become NaN, and
            // rows 60 to 99 are left alone, as the array handed out stops at 60.
            for (uint64_t k = result.Runs[r].Samples; k < longest; ++k) {
              for (Extended& v : result.Rows->Data()[r * plan.Steps + k].Values) {
                v = std::numeric_limits<Extended>::quiet_NaN();
              }
            }
          }
        }

        TTable table;
        std::vector<int64_t> index(runs);
        for (uint64_t r = 0; r < runs; ++r) index[r] = static_cast<int64_t>(r);
        // The order of the calls on table is the order of its columns: run, the fields, seed,
        // status, metrics.
        table.Ints("run", index);
        for (size_t f = 0; f < given.Names.size(); ++f) {
          TAxis axis;
          axis.Name = given.Names[f];
          axis.Target = plan.Targets[f];
          std::vector<std::string> texts;
          // Picks one field's column out of the flat list: for field 1 of 2 that is entries 1, 3,
          // 5 and so on. These are the texts the runs typed, not the caller's original values.
          for (uint64_t r = 0; r < runs; ++r) texts.push_back(plan.Texts[r * given.Names.size() + f]);
          table.AxisTexts(axis, texts);
        }
        // Widened to int64_t, the type Ints takes. There is no seed column when seeds= was not
        // given.
        if (!plan.Seeds.empty()) table.Ints("seed", std::vector<int64_t>(plan.Seeds.begin(), plan.Seeds.end()));
        std::vector<std::string> statuses;
        std::vector<TMetricValues> metrics;
        for (TRolloutRun& run : result.Runs) {
          // Moves the text out of result, so result.Runs has no usable Status after this loop; the
          // metrics are copied.
          statuses.push_back(std::move(run.Status));
          metrics.push_back(run.Metrics);
        }
        table.Strings("status", std::move(statuses));
        table.Metrics(metrics);

        TPyRollout out;
        // plan.Steps is the distance between runs in memory and longest the number of rows shown
        // for each, so the unused tail of a block stays hidden without copying the samples.
        out.Samples = RunRows(result.Rows, runs, plan.Steps, keepSamples ? longest : 0);
        out.Metrics = table.ToPython();
        // With no base object given, pybind11 copies the data, which it must, as counts is gone
        // when this function returns.
        out.Counts = py::array_t<int64_t>(static_cast<py::ssize_t>(counts.size()), counts.data());
        py::list names;
        for (std::string_view name : RowColumnNames()) names.append(py::str(std::string(name)));
        out.Columns = py::tuple(names);
        return out;
      },
      py::arg("panel"), py::arg("values"), py::arg("steps"), py::arg("seeds") = py::none(),
      py::arg("workers") = py::none(), py::kw_only(), py::arg("fields") = py::none(), py::arg("measure") = py::none(),
      py::arg("samples") = true, kRolloutDoc);
}
