/*
 * Carries out parsed script commands by calling the form's own handlers and prints the results
 * through one output. RunLine parses a line and passes it to Run, which picks the method for the
 * command's kind. Those methods look names up in the panel tables and reach the form through the
 * member pointers of the row they find. Click, Set, Key, Step and Tick end in PaintIfPending,
 * which follows the paint mode fixed in the constructor. A recording is a recorder plus a
 * connection to the form's sample signal, started and stopped as a pair, so a run that records has
 * to end with Finish.
 */
#include "script_runner.h"

#include <string>
#include <string_view>
#include <vector>

#include "form1.h"
#include "headless_paint.h"
#include "metric_table.h"
#include "name_suggestions.h"
#include "null_canvas.h"
#include "panel_switch.h"
#include "panel_table.h"
#include "sample_recorder.h"
#include "samples_csv.h"
#include "script_errors.h"
#include "script_output.h"
#include "script_parser.h"
#include "script_words.h"
#include "strip_chart.h"
#include "svg_canvas.h"
#include "whole_file.h"

namespace {

// The timer's properties are not looked up in a panel table; Print and IsPrintable match these
// same two literal names.
bool IsTimerProperty(std::string_view name) { return name == "Tm.Enabled" || name == "Tm.Interval"; }

// Whether `name` is a control of any kind, for telling a wrong kind from an unknown name.
bool IsKnownName(std::string_view name) {
  return RowByName(PanelFields(), name) || RowByName(PanelSwitches(), name) || RowByName(PanelButtons(), name) ||
         name == PanelTimer().Name || IsTimerProperty(name);
}

// The names a command of a kind takes, for suggesting one.
enum class TNameKind { Field, Clickable, Switch, Printable };

// Collects the candidates table by table: Clickable gives buttons then switches, Printable gives
// fields, switches and the two timer properties.
std::vector<std::string_view> NamesOf(TNameKind kind) {
  std::vector<std::string_view> names;
  if (kind == TNameKind::Field || kind == TNameKind::Printable) {
    for (const TFieldSpec& row : PanelFields()) names.emplace_back(row.Name);
  }
  if (kind == TNameKind::Clickable) {
    for (const TButtonSpec& row : PanelButtons()) names.emplace_back(row.Name);
  }
  // Switches can be clicked, set and printed, so the numeric fields are the one kind that leaves
  // them out.
  if (kind != TNameKind::Field) {
    for (const TSwitchSpec& row : PanelSwitches()) names.emplace_back(row.Name);
  }
  if (kind == TNameKind::Printable) names.insert(names.end(), {"Tm.Enabled", "Tm.Interval"});
  return names;
}

// An unknown name suggests the nearest names of the kind wanted; a known one of another kind
// says what was wanted.
[[noreturn]] void WrongName(std::string_view name, std::string_view wanted, TNameKind kind) {
  // A misspelt name gets a suggestion, while `type Tm.Enabled 5` is told that Tm.Enabled is not a
  // numeric field.
  if (!IsKnownName(name)) {
    const std::string suggestion = DidYouMean(name, NamesOf(kind));
    throw TScriptError("unknown name " + Quoted(name) + (suggestion.empty() ? "" : " (" + suggestion + ")"));
  }
  throw TScriptError(Quoted(name) + " is not " + std::string(wanted));
}

// A radio button is left by choosing another one of its group: the message names them.
[[noreturn]] void RadioButtonOff(const TSwitchSpec& row) {
  std::string others;
  for (const TSwitchSpec& other : PanelSwitches()) {
    // The row itself is recognised by its address, so `row` must refer to the table's own element
    // and not to a copy. Groups are compared as text.
    if (other.Kind != TSwitchKind::RadioButton || &other == &row || std::string_view(other.Group) != row.Group) {
      continue;
    }
    others += (others.empty() ? "" : " or ") + Quoted("set " + std::string(other.Name) + " 1");
  }
  throw TScriptError(Quoted(row.Name) + " is a radio button, which takes only 1: it is left by choosing another (" +
                     others + ")");
}

constexpr std::string_view kPrintable = "a field, check box, radio button, Tm.Enabled or Tm.Interval";

bool IsPrintable(std::string_view name) {
  return RowByName(PanelFields(), name) || RowByName(PanelSwitches(), name) || IsTimerProperty(name);
}

}  // namespace

// Looks only at names and at the 0 of a radio button, and changes nothing on the form. Set and
// Print call it too, so the check made ahead of a run and the one made during it cannot drift
// apart.
void CheckCommandNames(const TScriptCommand& command) {
  switch (command.Kind) {
    case TCommandKind::Type:
    case TCommandKind::Key:
      if (!RowByName(PanelFields(), command.Name)) WrongName(command.Name, "a numeric field", TNameKind::Field);
      return;
    case TCommandKind::Click:
      if (!RowByName(PanelButtons(), command.Name) && !RowByName(PanelSwitches(), command.Name)) {
        WrongName(command.Name, "a button, check box or radio button", TNameKind::Clickable);
      }
      return;
    case TCommandKind::Set: {
      const TSwitchSpec* row = RowByName(PanelSwitches(), command.Name);
      if (!row) WrongName(command.Name, "a check box or radio button", TNameKind::Switch);
      if (row->Kind == TSwitchKind::RadioButton && !command.Checked) RadioButtonOff(*row);
      return;
    }
    case TCommandKind::Print:
      // An empty list passes, since a bare `print` means everything; otherwise the first
      // unsuitable name throws.
      for (const std::string& name : command.Names) {
        if (!IsPrintable(name)) WrongName(name, kPrintable, TNameKind::Printable);
      }
      return;
    default: return;
  }
}

TScriptRunner::TScriptRunner(TForm1& form, const TScriptOptions& options, TScriptOutput& out)
    : FForm(form), FOptions(options), FOut(out), FMeter(form) {
  // At most one of the two canvases is created. In the other modes both stay null, and
  // PaintIfPending then decides by the mode alone.
  if (FOptions.IdlePaint == TIdlePaint::Draw) {
    FHeadless = std::make_unique<THeadlessPaint>(FOptions.ChartWidth, FOptions.ChartHeight);
  } else if (FOptions.IdlePaint == TIdlePaint::DrawFull) {
    FCanvas = std::make_unique<NullCanvas>(FOptions.ChartWidth, FOptions.ChartHeight);
  }
  // The handler captures `this`, so the connection is kept as a member and must not outlive the
  // runner.
  FErrorLines = FForm.OnError.Connect([this](const std::string& message) {
    FOut.Write("error: ");
    FOut.Write(message);
    FOut.Write("\n");
  });
  // OnShowAbout stays unheard: the About window has nothing to show without a display.
}

// Defined here because the unique_ptr members need the complete types, which the header only
// declares.
TScriptRunner::~TScriptRunner() = default;

void TScriptRunner::Line(std::string_view name, std::string_view value) {
  FOut.Write(name);
  FOut.Write("=");
  FOut.Write(value);
  FOut.Write("\n");
}

void TScriptRunner::RunLine(std::string_view line) {
  const TParseResult parsed = ParseScriptLine(line);
  if (!parsed.Ok()) throw TScriptError(parsed.Error);
  Run(parsed.Command);
}

void TScriptRunner::Run(const TScriptCommand& command) {
  switch (command.Kind) {
    case TCommandKind::Nothing: return;
    case TCommandKind::Type: return Type(command);
    case TCommandKind::Click: return Click(command);
    case TCommandKind::Key: return Key(command);
    case TCommandKind::Set: return Set(command);
    case TCommandKind::Step: return Step(command.Count);
    case TCommandKind::Tick: return Tick(command.Count);
    case TCommandKind::Print: return Print(command);
    case TCommandKind::State: return PrintState();
    case TCommandKind::Samples: return PrintSamples();
    case TCommandKind::Record: return StartRecording(command.Text, command.Append);
    case TCommandKind::RecordOff: return StopRecording();
    case TCommandKind::Paint: return PaintSvg(command.Text);
    case TCommandKind::Echo:
      FOut.Write(command.Text);
      FOut.Write("\n");
      return;
    case TCommandKind::Measure: return FMeter.Measure(command.Measure);
    case TCommandKind::Metrics: return FOut.Write(MetricsPrintout(FMeter.Values()));
    case TCommandKind::Seed: return FForm.Reseed(command.Seed);
  }
}

void TScriptRunner::Finish() { StopRecording(); }

void TScriptRunner::PaintIfPending() {
  if (!FForm.PaintPending()) return;
  if (FHeadless) {
    FForm.PbPaint(*FHeadless);
  } else if (FCanvas) {
    FForm.PbPaint(*FCanvas);
  } else if (FOptions.IdlePaint == TIdlePaint::WrapOnly) {
    // Uses the same width that the canvases are given, so the wrap falls where a painted run would
    // have it.
    FForm.WrapHistory(FOptions.ChartWidth);
  }
}

void TScriptRunner::Type(const TScriptCommand& command) {
  const TFieldSpec* row = RowByName(PanelFields(), command.Name);
  // WrongName never returns, so `row` is not null below. No idle paint follows typing, unlike
  // Click, Set and Key.
  if (!row) WrongName(command.Name, "a numeric field", TNameKind::Field);
  (FForm.*row->Field).SetText(command.Text);
}

void TScriptRunner::Click(const TScriptCommand& command) {
  const std::string& name = command.Name;
  if (const TButtonSpec* button = RowByName(PanelButtons(), name)) {
    (FForm.*button->Click)();
  } else if (const TSwitchSpec* row = RowByName(PanelSwitches(), name)) {
    // A row without a check box pointer is taken to be a radio button. Clicking a check box
    // toggles it, but a radio button ends up checked however often it is clicked, and its handler
    // runs each time.
    if (row->CheckBox) {
      TCheckBox& box = FForm.*row->CheckBox;
      box.SetChecked(!box.Checked());
    } else {
      (FForm.*row->RadioButton).SetChecked(true);
    }
    // The handler sees the new state.
    if (row->Click) (FForm.*row->Click)();
  } else {
    WrongName(name, "a button, check box or radio button", TNameKind::Clickable);
  }
  PaintIfPending();
}

void TScriptRunner::Set(const TScriptCommand& command) {
  // The lookup below is dereferenced without a test and relies on this check having thrown for a
  // name that is no switch.
  CheckCommandNames(command);
  SetSwitch(FForm, *RowByName(PanelSwitches(), command.Name), command.Checked);
  PaintIfPending();
}

void TScriptRunner::Key(const TScriptCommand& command) {
  const TFieldSpec* row = RowByName(PanelFields(), command.Name);
  if (!row) WrongName(command.Name, "a numeric field", TNameKind::Field);
  // A field without a key handler takes the key as typing, which changes nothing the model sees.
  if (row->KeyDown) {
    uint16_t key = command.KeyCode;
    // The modifiers are or-ed together: `ctrl alt` gives ssCtrl | ssAlt, and no modifier gives 0.
    const TShiftState shift =
        (command.Shift ? ssShift : 0u) | (command.Ctrl ? ssCtrl : 0u) | (command.Alt ? ssAlt : 0u);
    (FForm.*row->KeyDown)(key, shift);
  }
  PaintIfPending();
}

void TScriptRunner::StopIfAsked() const {
  // A null Stop means the run cannot be stopped this way. Relaxed order is enough because no other
  // data is read on the strength of the flag.
  if (FOptions.Stop != nullptr && FOptions.Stop->load(std::memory_order_relaxed)) throw TScriptStopped();
}

// The stop flag is polled before each click, so a stop falls between whole steps. The recorder is
// checked after each one, so that a failed write ends the loop there and not after all the
// remaining repetitions.
void TScriptRunner::Step(uint64_t count) {
  for (uint64_t i = 0; i < count; ++i) {
    StopIfAsked();
    FForm.Button1Click();
    PaintIfPending();
    if (FRecorder) FRecorder->CheckWritten();
  }
}

void TScriptRunner::Tick(uint64_t count) {
  for (uint64_t i = 0; i < count; ++i) {
    StopIfAsked();
    // Asked anew each round, because a tick may itself stop the timer. An idle round still counts:
    // if the fourth of `tick 10` stops the timer, the last six pass without calling the form.
    if (!FForm.Tm.Ticking()) continue;
    FForm.TmTimer();
    PaintIfPending();
    if (FRecorder) FRecorder->CheckWritten();
  }
}

void TScriptRunner::Print(const TScriptCommand& command) {
  if (command.Names.empty()) {
    for (const TFieldSpec& entry : PanelFields()) Line(entry.Name, (FForm.*entry.Field).Text());
    for (const TSwitchSpec& entry : PanelSwitches()) {
      Line(entry.Name, SwitchChecked(FForm, entry) ? "1" : "0");
    }
    Line("Tm.Enabled", FForm.Tm.Enabled() ? "1" : "0");
    Line("Tm.Interval", std::to_string(FForm.Tm.Interval()));
    return;
  }
  // Every name is checked before anything is printed.
  CheckCommandNames(command);
  // Lines come in the order the names were given, and a name given twice is printed twice.
  for (const std::string& name : command.Names) {
    if (const TFieldSpec* field = RowByName(PanelFields(), name)) {
      Line(name, (FForm.*field->Field).Text());
    } else if (const TSwitchSpec* row = RowByName(PanelSwitches(), name)) {
      Line(name, SwitchChecked(FForm, *row) ? "1" : "0");
    } else if (name == "Tm.Enabled") {
      Line(name, FForm.Tm.Enabled() ? "1" : "0");
    } else {
      // Only Tm.Interval can get here, since the check above has refused every other name.
      Line(name, std::to_string(FForm.Tm.Interval()));
    }
  }
}

void TScriptRunner::PrintState() {
  // One snapshot serves all the table's lines, so they describe the same moment.
  const TFormState state = FForm.State();
  for (const TStateFieldSpec& entry : StateFields()) {
    // Each row points either to a number or to a flag; a null Value selects the flag, printed as 1
    // or 0.
    if (entry.Value) {
      Line(entry.Name, FormatExtended(state.*entry.Value));
    } else {
      Line(entry.Name, state.*entry.Flag ? "1" : "0");
    }
  }
  Line("Seed", std::to_string(FForm.Seed()));
  Line("Samples", std::to_string(FForm.Samples().Count()));
}

void TScriptRunner::PrintSamples() { FOut.Write(SamplesCsv(FForm.Samples())); }

void TScriptRunner::StartRecording(const std::string& file, bool append) {
  // The previous recording is closed before the new file is opened, so the same file can be named
  // again without two recorders on it. If closing throws, the new recording is not started.
  StopRecording();
  FRecorder = std::make_unique<TSampleRecorder>(file, append);
  // The handler holds a bare pointer to the recorder, so it must be disconnected before the
  // recorder is destroyed.
  FRecording = FForm.OnSample.Connect(
      [recorder = FRecorder.get()](Extended time, const TDS& sample) { recorder->Append(time, sample); });
  // Checked at once, so that a file that cannot be written is reported by `record` itself and not
  // by a later step.
  FRecorder->CheckWritten();
}

void TScriptRunner::StopRecording() {
  if (!FRecorder) return;
  // Disconnecting comes first, so that no sample can reach a recorder that is closing.
  FRecording.Disconnect();
  // Moving the recorder out leaves FRecorder null even if Close throws, so a later call returns at
  // once and does not close it again.
  std::unique_ptr<TSampleRecorder> recorder = std::move(FRecorder);
  recorder->Close();
}

void TScriptRunner::PaintSvg(const std::string& file) {
  // The paint also applies the wrap rule, as any paint on screen does.
  SvgCanvas canvas(FOptions.ChartWidth, FOptions.ChartHeight);
  // Paints whether or not a repaint is pending, in every idle paint mode. The file is written
  // after the drawing is complete, so a paint that throws leaves it untouched.
  FForm.PbPaint(canvas);
  WriteWholeFile(file, canvas.Document());
}
