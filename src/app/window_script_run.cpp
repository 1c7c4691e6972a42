#include "window_script_run.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <algorithm>
#include <exception>
#include <limits>

#include "error_reporter.h"
#include "form1.h"
#include "line_reader.h"
#include "main_window.h"
#include "paint_box.h"
#include "script_check.h"
#include "script_errors.h"
#include "script_output.h"
#include "script_parser.h"
#include "script_runner.h"
#include "timer_binding.h"

namespace {

// Steps or ticks run between two looks at the clock: a few milliseconds of work.
constexpr uint64_t kPiece = 1000;

// The next line without its '\n', as vanesim-cli reads its script: a last line without a line
// end counts unless it is empty.
bool NextLine(std::string_view& rest, std::string_view& line) {
  if (rest.empty()) return false;
  const size_t end = rest.find('\n');
  line = rest.substr(0, end);
  rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  return true;
}

// A line number as the progress bar counts.
int ProgressValue(uint64_t line) {
  return static_cast<int>(std::min<uint64_t>(line, static_cast<uint64_t>(std::numeric_limits<int>::max())));
}

std::string InFolder(const std::string& file, const QString& folder) {
  const QString name = QFile::decodeName(QByteArray::fromStdString(file));
  if (!QFileInfo(name).isRelative()) return file;
  return QFile::encodeName(QDir(folder).filePath(name)).toStdString();
}

// What the window does by itself, held for the length of a run.
class THeldWindow {
 public:
  explicit THeldWindow(MainWindow& window)
      : FTimer(window.timerBinding()), FBox(*window.paintBox()), FErrors(window.errors()) {
    FTimer.setHeld(true);
    FBox.setUpdatesEnabled(false);
    FErrors.setMuted(true);
  }
  ~THeldWindow() {
    FErrors.setMuted(false);
    FBox.setUpdatesEnabled(true);
    FBox.update();
    FTimer.setHeld(false);
  }
  THeldWindow(const THeldWindow&) = delete;
  THeldWindow& operator=(const THeldWindow&) = delete;

 private:
  TimerBinding& FTimer;
  PaintBox& FBox;
  ErrorReporter& FErrors;
};

}  // namespace

WindowScriptRun::WindowScriptRun(MainWindow& window, std::chrono::milliseconds slice)
    : FWindow(window), FSlice(slice) {}

WindowScriptRun::~WindowScriptRun() { delete FProgress.data(); }

WindowScriptOutcome WindowScriptRun::run(std::string_view script, const QString& folder, const QString& title) {
  WindowScriptOutcome outcome;
  script = WithoutByteOrderMark(script);  // as vanesim-cli reads the first line
  // The whole script is checked before the window is held or its model hears anything.
  uint64_t checked = 0;
  try {
    for (std::string_view rest = script, line; NextLine(rest, line);) {
      ++checked;
      const TCheckedLine result = CheckScriptLine(line);
      if (!result.Warning.empty()) outcome.Warnings += "line " + std::to_string(checked) + ": " + result.Warning + "\n";
    }
  } catch (const TScriptError& e) {
    outcome.End = WindowScriptOutcome::TEnd::Refused;
    outcome.Line = checked;
    outcome.Message = e.what();
    return outcome;
  }
  TStringOutput out;
  const THeldWindow held(FWindow);
  TScriptOptions options;
  options.IdlePaint = TIdlePaint::Draw;
  options.ChartWidth = std::max(1, FWindow.paintBox()->width());
  options.ChartHeight = std::max(1, FWindow.paintBox()->height());
  TScriptRunner runner(FWindow.model(), options, out);
  const uint64_t lines = checked;
  FSliceStart = std::chrono::steady_clock::now();
  uint64_t number = 0;
  try {
    bool goOn = true;
    for (std::string_view line; goOn && NextLine(script, line);) {
      ++number;
      TParseResult parsed = ParseScriptLine(line);
      if (!parsed.Ok()) throw TScriptError(parsed.Error);
      TScriptCommand& command = parsed.Command;
      if (command.Kind == TCommandKind::Record || command.Kind == TCommandKind::Paint) {
        command.Text = InFolder(command.Text, folder);
      }
      if (command.Kind == TCommandKind::Step || command.Kind == TCommandKind::Tick) {
        for (uint64_t left = command.Count; goOn && left > 0;) {
          command.Count = std::min(left, kPiece);
          runner.Run(command);
          left -= command.Count;
          if (left > 0) goOn = breathe(number, lines, title);
        }
      } else {
        runner.Run(command);
      }
      if (goOn && number < lines) goOn = breathe(number, lines, title);
    }
    if (!goOn) {
      outcome.End = WindowScriptOutcome::TEnd::Cancelled;
      outcome.Line = number;
    }
    runner.Finish();
  } catch (const std::exception& e) {
    // A file that could not be written, a script error the check cannot see, or what the
    // model's own wrapper lets through (no memory): the run ends there, and no exception
    // crosses the event loop.
    outcome.End = WindowScriptOutcome::TEnd::Stopped;
    outcome.Line = number;
    outcome.Message = e.what();
  }
  if (outcome.End == WindowScriptOutcome::TEnd::Stopped) {
    try {
      runner.Finish();
    } catch (const std::exception&) {
      // The run has failed already; the first reason is the one reported.
    }
  }
  delete FProgress.data();
  outcome.Printed = out.Text();
  return outcome;
}

bool WindowScriptRun::breathe(uint64_t line, uint64_t lines, const QString& title) {
  const auto now = std::chrono::steady_clock::now();
  if (now - FSliceStart < FSlice) return !FCancelled;
  const int last = ProgressValue(lines);
  const int at = ProgressValue(line);
  if (!FProgress) {
    FProgress = new QProgressDialog(QString(), QObject::tr("Cancel"), 0, last, &FWindow);
    FProgress->setWindowModality(Qt::ApplicationModal);
    FProgress->setAutoClose(false);
    FProgress->setAutoReset(false);
    FProgress->setMinimumDuration(0);
    QObject::connect(FProgress.data(), &QProgressDialog::canceled, FProgress.data(), [this] { cancel(); });
    FProgress->show();
  }
  FProgress->setLabelText(QObject::tr("Running %1: line %2 of %3").arg(title).arg(at).arg(last));
  FProgress->setValue(at);
  QApplication::processEvents();
  FSliceStart = std::chrono::steady_clock::now();
  if (FProgress && FProgress->wasCanceled()) FCancelled = true;
  return !FCancelled;
}
