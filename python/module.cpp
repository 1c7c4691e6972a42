// The module `vanesim`: its docstring, its names and constants, and each part's bindings.
#include <pybind11/pybind11.h>

#include "analyze_binding.h"
#include "binding_errors.h"
#include "metric_table.h"
#include "panel_binding.h"
#include "panel_table.h"
#include "response_binding.h"
#include "rollout_binding.h"
#include "sample_rows.h"
#include "study_binding.h"
#include "vanesim_version.h"

namespace py = pybind11;

namespace {

constexpr const char* kModuleDoc = R"(vanesim: the servo-pendulum wind-vane self-steering simulator's model, scripts,
studies and analyses as Python objects and NumPy arrays.

It binds the same Qt-free core that the desktop program and vanesim-cli run, so every number is
the program's own (80-bit extended arithmetic, NumPy longdouble where samples are returned):

  Panel()                       a fresh main window's model: p['EdSpeed'] = '4', p.step(600),
                                p.metrics(), p.samples(), p.run_script(text), p.to_script()
  rollout(panel, values, steps) many runs from one panel on the worker pool, the GIL released:
                                runs x samples x columns, and the metrics as a table
  study(source)                 a study file's results as a table (study_csv: the CSV itself)
  plan(source)                  the runs a study would run
  analyze(study, results)       Sobol indices, Morris screening, one-at-a-time effects
  response(source)              a frequency response: gain, phase and distortion per frequency
  tune(source)                  a tune file's search for the best settings (pagmo2)

FIELDS, SWITCHES, BUTTONS and METRICS name the panel's numeric fields, switches and buttons
and the steering metrics, in the program's order; COLUMNS the columns of a sample (Time, then
the five quantities). A function that returns a table returns a pandas.DataFrame when pandas
imports, else a dict of NumPy arrays. Ctrl-C stops a long call within a tenth of a second (KeyboardInterrupt).

For example, a minute at sea:

  import vanesim
  p = vanesim.Panel()
  p.click('CbWave')
  p.step(600)
  print(p['EdCourse'], p.metrics()['rms_error'])
)";

// Collects the names in index order through `name`, since the tables behind it have different row
// types. The result is a tuple so that Python code cannot change the list other callers see.
py::tuple Names(size_t count, const std::function<std::string(size_t)>& name) {
  py::list names;
  for (size_t i = 0; i < count; ++i) names.append(py::str(name(i)));
  return py::tuple(names);
}

// Kept here and not beside the search itself, so that help(vanesim.tune) shows it without
// importing the tuning module.
constexpr const char* kTuneDoc =
    R"(Searches a tune file as `vanesim-cli tune FILE -o OUT.csv --best BEST.vsc` searches it: the
settings its tune lines range over, for its one objective (the best point) or its two (the
front and its knee), under its constraints, within its budget; pagmo2's optimisers, each
generation one batch of study runs on the study engine's worker pool (workers=None: one per
hardware thread), with the GIL released. The result does not depend on `workers`.

source is a tune file's path (str or os.PathLike) or its text (a str with a line break).
Returns a Tune: .table (every evaluation: eval, generation, the values typed, status, the
metrics, the objectives, feasible, and front with two objectives: the CSV -o writes, as a
table), .csv (that CSV's bytes), .report (what vanesim-cli tune prints, the best point checked
again on seeds it was not tuned on), .best (the best point's eval, None when none is feasible)
and .best_script (the script --best writes, or None). StudyError ('FILE:LINE: WHAT') for a file
that is no tune file, FileError for one that cannot be read. Ctrl-C raises KeyboardInterrupt
within a tenth of a second (the runs under way, each a study run, finish) and returns nothing.)";

}  // namespace

// Runs when the module is first imported. Anything thrown in here makes the import fail with an
// ImportError, so a Python program never gets a half-filled module.
PYBIND11_MODULE(vanesim, module) {
  module.doc() = kModuleDoc;
  module.attr("__version__") = VANESIM_VERSION;
  // The names are copied out of the table once, at import. Python sees the table's order, so
  // position i in FIELDS is row i of PanelFields().
  module.attr("FIELDS") = Names(PanelFields().size(), [](size_t i) { return PanelFields()[i].Name; });
  module.attr("SWITCHES") = Names(PanelSwitches().size(), [](size_t i) { return PanelSwitches()[i].Name; });
  module.attr("BUTTONS") = Names(PanelButtons().size(), [](size_t i) { return PanelButtons()[i].Name; });
  module.attr("METRICS") = Names(MetricTable().size(), [](size_t i) { return MetricTable()[i].Name; });
  // kRowValues sets the length, so RowColumnNames() must have at least that many entries, in the
  // order in which a row stores its values.
  module.attr("COLUMNS") = Names(kRowValues, [](size_t i) { return std::string(RowColumnNames()[i]); });
  // Comes before the bindings because the Raise functions use type pointers that are null until
  // this has run. It also puts the exceptions on the module as attributes, which is where
  // AdoptErrors looks for them when another module asks.
  DefineErrors(module);
  BindPanel(module);
  BindRollout(module);
  BindStudy(module);
  BindAnalyze(module);
  BindResponse(module);
  // Tuning loads pagmo2, which a process that does not tune should not pay for (as vanesim-cli
  // leaves it to a program of its own): its module is imported on the first call.
  module.def(
      "tune",
      [](py::object source, py::object workers) {
        // Python keeps imported modules in sys.modules, so calls after the first cost a lookup and
        // not a load. If the import fails, its error comes out of this call and the rest of
        // vanesim goes on working. The arguments pass through untouched as plain objects, so
        // checking `source` and `workers` is left to the inner function, as is the choice of what
        // None means.
        return py::module_::import("_vanesim_tune").attr("tune")(source, workers);
      },
      py::arg("source"), py::arg("workers") = py::none(), kTuneDoc);
}
