// vanesim.Panel: TPanel for Python. Names and texts are the panel's own, as in scripts; every
// call is the script line of the same name, with vanesim-cli's checks and messages.
#include "panel_binding.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>

#include "binding_errors.h"
#include "decimal_codec.h"
#include "float_error.h"
#include "full_stop.h"
#include "interruptible.h"
#include "number_text.h"
#include "panel.h"
#include "panel_script.h"
#include "panel_table.h"
#include "py_numbers.h"
#include "quoted_text.h"
#include "sample_arrays.h"
#include "script_check.h"
#include "script_errors.h"
#include "script_parser.h"
#include "script_words.h"

namespace {

// The largest chart side, as vanesim-cli's --chart takes it: a larger chart would only let the
// history grow without bound.
constexpr int kMaxChartSideForPanel = 100000;

// Builds a command directly, without the parser, so a name or text goes in verbatim and only the
// name check stands between it and the runner.
TScriptCommand Named(TCommandKind kind, const std::string& name) {
  TScriptCommand command;
  command.Kind = kind;
  command.Name = name;
  return command;
}

// KeyError with the program's message when the command's name is no control of its kind.
void CheckName(const TScriptCommand& command) {
  // Catches the error here because the module's translator would make a ValueError of it, while a
  // wrong name is to be a KeyError, as with a dict.
  try {
    CheckCommandNames(command);
  } catch (const TScriptError& e) {
    RaiseKeyError(e.what());
  }
}

// A line built from the caller's words, parsed as a script line: ValueError with the parser's
// message when it refuses a word.
TScriptCommand ParsedLine(const std::string& line) {
  // Letting the script parser judge the words keeps its ranges and messages the only ones. It
  // looks at the form of the line; whether the name exists is for CheckName.
  TParseResult parsed = ParseScriptLine(line);
  if (!parsed.Ok()) RaiseValueError(parsed.Error);
  return std::move(parsed.Command);
}

// A name that a script line can hold as one word; KeyError otherwise (no control has such a name).
void CheckWord(const std::string& name) {
  // A blank inside a name would split it into several words once it is put into a line: the name
  // "EdHeel 13" would bring a key code of its own.
  if (name.empty() || name.find_first_of(" \t\r\n") != std::string::npos) RaiseKeyError("unknown name " + Quoted(name));
}

void RaiseFault(const std::optional<std::string>& fault) {
  if (fault) RaiseFloatFault(*fault);
}

// The event has already run when the fault is raised, so what it changed up to the fault stays
// changed.
void RunRaising(TPanel& panel, const TScriptCommand& command) { RaiseFault(panel.Run(command)); }

// Gives the count as decimal text, whatever its size. No conversion to a C++ integer can overflow
// here, and the range is left to the parser. Something that is no whole number raises TypeError
// before any event runs.
std::string CountWord(py::handle count) {
  const std::optional<py::int_> whole = WholeNumberOf(count);
  if (!whole) throw py::type_error("a count is an int, not " + TypeName(count));
  return py::str(py::object(*whole));
}

// `step` or `tick` n times, one at a time, stopping at the first fault.
void Repeat(TPanel& panel, TCommandKind kind, py::handle count) {
  // The whole line, such as "step 600", is parsed once for its check and its Count, so a bad count
  // is refused before the first event.
  const std::string word = CountWord(count);
  const TScriptCommand checked = ParsedLine((kind == TCommandKind::Step ? "step " : "tick ") + word);
  TScriptCommand one = Named(kind, "");
  TSignalPoller poller;
  for (uint64_t i = 0; i < checked.Count; ++i) {
    // Throws out of the loop on a fault: if the third of ten steps faults, three have run and
    // seven have not.
    RunRaising(panel, one);
    // Comes after the event, when the panel is whole, since other Python threads may get the GIL
    // in here. Most calls only count; the clock and the signals are looked at once in 64 events.
    poller.Between();
  }
}

// pybind11 turns a long double into a Python float, which is a double, and would lose the extra
// bits. Indexing a one-element array gives a numpy.longdouble scalar instead.
py::object LongDouble(Extended value) {
  py::array_t<long double> array(1);
  array.mutable_data()[0] = value;
  return array[py::int_(0)];
}

// Every metric of the table gets its key, in the table's order. One that the window does not
// define is None and not left out, so a caller can index by any name in METRICS.
py::dict MetricsDict(const TMetricValues& values) {
  py::dict metrics;
  for (const TMetricSpec& metric : MetricTable()) {
    if (metric.Kind == TMetricKind::Count) {
      metrics[metric.Name] = values.*metric.Count;
    } else if (const std::optional<double> number = MetricNumber(values, metric)) {
      metrics[metric.Name] = *number;
    } else {
      metrics[metric.Name] = py::none();
    }
  }
  return metrics;
}

constexpr const char* kPanelDoc = R"(A fresh main window's model: the panel's 36 numeric fields, its check boxes and
radio buttons, the timer, the private state and the sample history.

Panel(chart=(1236, 395)) paints the chart after every event that asks for it, as the window
does when idle (on a canvas that draws nothing): so the history wraps at the chart's width and
a sample too large for the chart's pixels faults the paint, exactly as on screen and as
vanesim-cli does. Panel(chart=None) never paints (vanesim-cli --chart none): the history keeps
growing.

Names and texts are the panel's own, as in scripts ("EdSpeed", "CbWave", "RbUSD", "Button1");
vanesim.FIELDS, vanesim.SWITCHES and vanesim.BUTTONS list them. Every call is the script line of
the same name and does what vanesim-cli does for it. An unknown name, or one of the wrong kind,
raises KeyError with the program's message; a value the program refuses raises ValueError; a
floating-point fault raises vanesim.FloatFault with the message the window shows, after the
event has done what it did up to the fault (the fault ends it where it happens).

A Panel is not shared between threads: each call holds the GIL. For many runs side by side,
see vanesim.rollout.)";

}  // namespace

// Gives a setting as the text of one script word. A str passes unchanged, even an empty one or one
// with blanks, so a caller that builds a line from it has to check it, as MeasureCommand does.
// Finite numbers are written the way a field's value is; infinities and NaN go through
// ShortestText.
std::string NumberWord(py::handle value) {
  if (py::isinstance<py::str>(value)) return py::cast<std::string>(value);
  const std::optional<double> number = RealNumberOf(value);
  if (!number) throw py::type_error("a number or a str, not " + TypeName(value));
  return std::isfinite(*number) ? FieldValueText(*number) : ShortestText(*number);
}

// Writes the settings given as a `measure` line and has it parsed: from '60' and band '3' give
// "measure from 60 band 3".
TScriptCommand MeasureCommand(py::handle from, py::handle to, py::handle band, py::handle deadband) {
  std::string line = "measure";
  const std::pair<const char*, py::handle> settings[] = {
      {"from", from}, {"to", to}, {"band", band}, {"deadband", deadband}};
  for (const auto& [word, value] : settings) {
    // A setting left at None stays out of the line, so its default comes from the parser and is
    // not repeated here.
    if (value.is_none()) continue;
    const std::string text = NumberWord(value);
    // Without this test a band of "3 to 9" would quietly set the window's end as well, and an
    // empty text would make the next word its value.
    if (text.empty() || text.find_first_of(" \t\r\n") != std::string::npos) {
      RaiseValueError("bad number " + Quoted(text) + " after " + Quoted(word));
    }
    line += std::string(" ") + word + " " + text;
  }
  return ParsedLine(line);
}

// Registers the Panel class. Most methods build a command, check its name and run it through
// RunRaising; the reading methods ask the form, the meter or the store and run no event.
void BindPanel(py::module_& module) {
  py::class_<TPanel, std::unique_ptr<TPanel>> panel(module, "Panel", kPanelDoc);
  panel.def(py::init([](std::optional<std::pair<int, int>> chart) {
              TScriptOptions options;
              if (chart) {
                const auto [width, height] = *chart;
                // Both ends are allowed: 1 and 100000 pass, 0 and 100001 raise ValueError. The
                // test stands before the panel is made, so a refused size builds nothing.
                if (width < 1 || height < 1 || width > kMaxChartSideForPanel || height > kMaxChartSideForPanel) {
                  RaiseValueError("bad chart size " + std::to_string(width) + "x" + std::to_string(height) +
                                  " (each side from 1 to " + std::to_string(kMaxChartSideForPanel) + ")");
                }
                options.ChartWidth = width;
                options.ChartHeight = height;
              } else {
                options.IdlePaint = TIdlePaint::None;
              }
              return std::make_unique<TPanel>(options);
            }),
            py::arg("chart") = std::make_pair(kDefaultChartWidth, kDefaultChartHeight),
            "A fresh panel; chart=(width, height) of the chart that is painted after each event, or None.");

  panel.def(
      "__getitem__",
      [](TPanel& p, const std::string& name) {
        try {
          return p.PrintText(name);
        } catch (const TScriptError& e) {
          // PrintText also refuses names that `print` does not take. Python expects a KeyError
          // from a failed p[name], and the translator would give a ValueError.
          RaiseKeyError(e.what());
        }
      },
      py::arg("name"),
      R"(p[name] -> str: what `print NAME` shows after the '=': a field's text verbatim (leading blanks
kept), '1' or '0' for a check box or radio button, and 'Tm.Enabled', 'Tm.Interval'.)");

  panel.def(
      "__setitem__",
      [](TPanel& p, const std::string& name, py::object value) {
        TScriptCommand type = Named(TCommandKind::Type, name);
        // Has to come before the lookup below, whose result is dereferenced without a test for
        // null.
        CheckName(type);
        const TFieldSpec& row = *RowByName(PanelFields(), name);
        if (py::isinstance<py::str>(value)) {
          type.Text = py::cast<std::string>(value);
        } else if (const std::optional<double> number = RealNumberOf(value)) {
          // The row is needed for its precision, so the same number may be typed differently into
          // two fields.
          type.Text = TypedValueText(row, *number);
        } else {
          throw py::type_error("a field takes a str or a number, not " + TypeName(value));
        }
        // The command is not parsed from a line, so nothing later would stop a line break; such a
        // text could not be written back as a script.
        if (type.Text.find('\n') != std::string::npos) {
          RaiseValueError("a line break cannot be typed into " + Quoted(name) + ": no script line can type it");
        }
        // The 6 is "type " and the blank after the name: EdSpeed with the text 4 counts 1 + 7 + 6
        // = 14 bytes, the length of "type EdSpeed 4".
        if (type.Text.size() + name.size() + 6 > kMaxScriptLineBytes) {
          RaiseValueError("a text for " + Quoted(name) + " longer than a script line holds");
        }
        // The warning the same `type` line of a script gets.
        const std::string line = "type " + name + " " + type.Text + (type.Text.ends_with('\r') ? "\r" : "");
        // Warns before anything is typed. When the warnings filter makes an error of it, the field
        // keeps its old text.
        if (const std::string warning = CheckScriptLine(line).Warning; !warning.empty()) WarnScript(warning);
        // Runs the command built above and not the line, which served only for the warning; the
        // text therefore arrives verbatim.
        RunRaising(p, type);
      },
      py::arg("name"), py::arg("value"),
      R"(p[name] = text types text into the numeric field, verbatim, as `type NAME TEXT` does (the field
reads it when a step needs it; a text it reads as no number counts as 0, with a ScriptWarning
as vanesim-cli warns). A number is typed as the program types a value: the shortest decimal at
the precision the field shows (its decimals). ValueError for a text no script line can type
(one with a line break).)");

  panel.def(
      "value",
      [](TPanel& p, const std::string& name) {
        // Checked as a `type` command, so only numeric fields pass and the lookup below finds its
        // row. A check box or a button raises KeyError.
        CheckName(Named(TCommandKind::Type, name));
        const TFieldSpec& row = *RowByName(PanelFields(), name);
        try {
          // Reads the field's present text through the row's member pointer. The text itself is
          // left as it is, and no event runs.
          return ParseLoose((p.Form().*row.Field).Text());
        } catch (const FloatError& e) {
          RaiseFloatFault(WithFullStop(e.what()));
        }
      },
      py::arg("name"),
      R"(The number the field's text holds, as the model reads it (a decimal comma too; a text that is no
number reads as 0). FloatFault for a number beyond the double range.)");

  panel.def(
      "click",
      [](TPanel& p, const std::string& name) {
        // The click is not parsed from a line, so the one-word rule of scripts is applied here by
        // hand.
        CheckWord(name);
        TScriptCommand click = Named(TCommandKind::Click, name);
        CheckName(click);
        RunRaising(p, click);
      },
      py::arg("name"),
      R"(Clicks a button ('Button1' one step, 'Button2' the time reset, 'BtnAbout'), toggles a check box
and runs its click handler (CbTimer's), or selects a radio button; then the idle paint.)");

  panel.def(
      "set",
      [](TPanel& p, const std::string& name, bool on) {
        TScriptCommand set = Named(TCommandKind::Set, name);
        set.Checked = on;
        try {
          CheckCommandNames(set);
        } catch (const TScriptError& e) {
          // The check can fail for two reasons. If the name is a switch, the state asked for must
          // be the trouble, as in set('RbUSD', False), and that is a ValueError; a name that is no
          // switch, such as EdSpeed, is a KeyError.
          if (RowByName(PanelSwitches(), name)) RaiseValueError(e.what());
          RaiseKeyError(e.what());
        }
        RunRaising(p, set);
      },
      py::arg("name"), py::arg("on"),
      R"(Brings a check box to on (True) or off, or selects a radio button (on=True only: a radio button is
left by choosing another; ValueError otherwise). A click handler runs when the state changes.)");

  panel.def(
      "key",
      [](TPanel& p, const std::string& name, py::object code, bool shift, bool ctrl, bool alt) {
        CheckWord(name);
        // Built as text so that the parser checks the code's range: key('EdHeel', 13, shift=True)
        // becomes "key EdHeel 13 shift".
        std::string line = "key " + name + " " + CountWord(code);
        if (shift) line += " shift";
        if (ctrl) line += " ctrl";
        if (alt) line += " alt";
        const TScriptCommand key = ParsedLine(line);
        // Follows the parsing, so with a bad code and an unknown name together the caller sees the
        // ValueError for the code.
        CheckName(key);
        RunRaising(p, key);
      },
      py::arg("name"), py::arg("code"), py::arg("shift") = false, py::arg("ctrl") = false, py::arg("alt") = false,
      R"(A key with virtual-key code `code` (0..65535; Enter is 13) pressed in the field; only EdHeel reacts
(Enter takes its value as the new base heel).)");

  // `n` is taken as a plain object so that CountWord, and not pybind11's own conversion, decides
  // what counts as an int and words the error.
  panel.def(
      "step", [](TPanel& p, py::object n) { Repeat(p, TCommandKind::Step, n); }, py::arg("n") = 1,
      R"(n clicks on Button1 (1..1000000000), each a step of the model and the idle paint. A fault raises
FloatFault after the step that faulted: the steps before it are done, those after it are not.
Ctrl-C stops a long call between two steps (KeyboardInterrupt): the steps done stay done.)");

  panel.def(
      "tick", [](TPanel& p, py::object n) { Repeat(p, TCommandKind::Tick, n); }, py::arg("n") = 1,
      R"(n ticks of the timer Tm (1..1000000000); a tick steps only while Tm is enabled with an interval
above 0 (set CbTimer on). Faults and Ctrl-C as for step.)");

  // One event, so it runs directly, without the loop and the signal polling of step and tick.
  panel.def(
      "seed", [](TPanel& p, py::object n) { RunRaising(p, ParsedLine("seed " + CountWord(n))); }, py::arg("n"),
      R"(Seeds the random generator with n (0..4294967295); the draws go on from it. A panel never seeded
draws the window's sequence, from 0.)");

  // The Python argument is `from_` because `from` is a keyword there; the script word stays
  // "from".
  panel.def(
      "measure",
      [](TPanel& p, py::object from, py::object to, py::object band, py::object deadband) {
        RunRaising(p, MeasureCommand(from, to, band, deadband));
      },
      py::arg("from_") = py::none(), py::arg("to") = py::none(), py::arg("band") = py::none(),
      py::arg("deadband") = py::none(),
      R"(Measures the steering anew over the window from `from_` to `to` seconds (bounds included; default
from 0 to no end), with the band `band` degrees around the set course (default 2) and the rudder's
dead band `deadband` (default 0.5), as `measure` does. Numbers or texts as a field reads them.)");

  panel.def(
      "metrics", [](TPanel& p) { return MetricsDict(p.Meter().Values()); },
      R"(The steering metrics of the window, a dict in the order `metrics` prints them: samples, diverged and
faults as int, the others float (the double nearest the extended value), None where the window
does not define the metric (settling_time without a set-course step, ...). Measured from the
panel's start unless measure() said otherwise.)");

  panel.def(
      "state",
      [](TPanel& p) {
        py::dict state;
        const TFormState values = p.Form().State();
        for (const TStateFieldSpec& field : StateFields()) {
          // A row of the table describes either a number or a Boolean: when Value is null, Flag is
          // the member to read.
          if (field.Value) {
            state[field.Name] = LongDouble(values.*field.Value);
          } else {
            state[field.Name] = py::bool_(values.*field.Flag);
          }
        }
        // These two are not in the table and are added after it, which puts them last, since a
        // dict keeps the order of insertion.
        state["Seed"] = p.Form().Seed();
        state["Samples"] = p.Form().Samples().Count();
        return state;
      },
      R"(The window's private state as `state` prints it: FSetCourse ... FLastSampleTime (numpy.longdouble,
exactly the model's values; the Booleans as bool), then Seed and Samples.)");

  panel.def(
      "samples",
      [](TPanel& p) {
        // Rows and count are taken together in one snapshot, so the array's length is settled at
        // this call.
        const TSampleStore::TSnapshot snapshot = p.Samples();
        return StructuredRows(snapshot.Rows, snapshot.Count);
      },
      R"(The sample history, oldest first, as a read-only NumPy structured array with the fields Time,
VaneRot, ServoRot, RudderRot, Course, Heel (numpy.longdouble: the model's 80-bit numbers exactly;
.astype(float) or s['Course'].astype(float) gives doubles). It is the history the chart shows and
`samples` prints: it wraps at the chart's width unless chart=None, and a time reset empties it.

A zero-copy view: the array looks into the panel's own record of its samples and keeps that
record alive, so it stays valid and unchanged after later steps and after the panel has gone; a
later call of samples() shows the samples added since (the record is copied once when it grows
or starts again while a view still shows it).)");

  panel.def(
      "run_script",
      [](TPanel& p, const std::string& text) {
        try {
          // A fresh poller for each call, captured by reference; RunScript has returned before it
          // goes out of scope. What it throws on Ctrl-C matches neither handler below and reaches
          // Python as the KeyboardInterrupt it is.
          TSignalPoller poller;
          return p.RunScript(
              text, [&poller] { poller.Between(); }, WarnScript);
        } catch (const TScriptLineError& e) {
          // The translator does not know TScriptLineError or TScriptFileError, and pybind11 would
          // make a bare RuntimeError of them. Catching them here keeps the line and the printed
          // text as attributes.
          RaiseScriptError(e.what(), e.Line, e.Output);
        } catch (const TScriptFileError& e) {
          RaiseFileError(e.what(), e.Output);
        }
      },
      py::arg("text"),
      R"(Runs a script (vanesim-cli's language) on this panel and returns what vanesim-cli would print for it
on standard output, exactly. Every line is parsed and its names checked before the first one
runs: a bad line raises vanesim.ScriptError ('line N: WHAT') and changes nothing, and what
vanesim-cli warns of comes as a vanesim.ScriptWarning ('line N: WHAT'). Faults are
printed as 'error: MESSAGE' lines and the script goes on, as in vanesim-cli. A file that cannot
be written raises vanesim.FileError (its .output holds what was printed before). Relative file
names are taken from the current directory; a recording (`record FILE`) is closed at the end.
Ctrl-C stops the script between two events (KeyboardInterrupt): what it did stays done and a
recording holds whole rows.)");

  panel.def(
      "to_script",
      [](TPanel& p) {
        try {
          return PanelScript(p.Form());
        } catch (const TScriptError& e) {
          RaiseValueError(e.what());
        }
      },
      R"(The panel as the window's "Save panel as script..." writes it: every field's text verbatim, Enter in
EdHeel, every check box and the chosen radio button, CbTimer last. It keeps the panel, not the
simulation: Panel().run_script(p.to_script()) gives a panel with p's fields and switches.)");

  // Reads the form directly and runs no command, so showing a panel in a console or debugger does
  // not change it.
  panel.def("__repr__", [](TPanel& p) {
    return "<vanesim.Panel EdTime=" + Quoted((p.Form().EdTime).Text()) +
           " samples=" + std::to_string(p.Form().Samples().Count()) + ">";
  });
}
