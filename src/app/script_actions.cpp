/*
 * Puts the save, open and recent entries into the paint box's actions and carries them out through
 * four replaceable callbacks for dialogs, failures and output. Both ways of opening end in
 * openScript, which reads the file, runs it from its own stack frame and then reports how it
 * ended. While that lasts FRun points to the run, and isRunning and cancelRun go by it. A
 * successful save or read feeds the recent list, which in turn gives the dialogs their starting
 * folder.
 */
#include "script_actions.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <optional>
#include <string>

#include "file_dialogs.h"
#include "main_window.h"
#include "paint_box.h"
#include "panel_script.h"
#include "script_errors.h"
#include "script_parser.h"
#include "text_file.h"

namespace {

// Without the dot, as AskSaveFile gets it; the dialog filters spell the extension out themselves
// and have to change with it.
constexpr const char* kSuffix = "vsc";

std::string LocalPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

// For messages and menu texts only; the paths that are stored and opened keep their own
// separators.
QString Shown(const QString& path) { return QDir::toNativeSeparators(path); }

// The box owns the action, and the order of these calls is the order of the entries.
QAction* MakeAction(PaintBox& box, const QString& text) {
  auto* action = new QAction(text, &box);
  box.addAction(action);
  return action;
}

}  // namespace

// The paint box is the parent and deletes this object with itself. The callbacks below are
// defaults; an empty one is allowed, as each use tests it first.
ScriptActions::ScriptActions(MainWindow& window) : QObject(window.paintBox()), FWindow(window) {
  PaintBox& box = *window.paintBox();
  FAskOpen = [this](const QString& caption, const QString& folder) {
    return QFileDialog::getOpenFileName(&FWindow, caption, folder, tr("Scripts (*.vsc);;All files (*)"));
  };
  FAskSave = [this](const QString& caption, const QString& folder) {
    return AskSaveFile(&FWindow, caption, tr("Scripts (*.vsc)"), QString::fromLatin1(kSuffix), folder,
                       QStringLiteral("panel.vsc"));
  };
  FShowFailure = [this](const QString& title, const QString& message) {
    QMessageBox::warning(&FWindow, title, message);
  };
  FShowOutput = [this](const QString& title, const QString& text) { showOutput(title, text); };

  auto* separator = new QAction(&box);
  separator->setSeparator(true);
  box.addAction(separator);
  FSavePanel = MakeAction(box, tr("Save panel as script\u2026"));
  FOpen = MakeAction(box, tr("Open script\u2026"));
  FOpen->setShortcut(QKeySequence::Open);
  // Anywhere in the window: no field has a use for Ctrl+O.
  FOpen->setShortcutContext(Qt::WindowShortcut);
  FRecentMenu = new QMenu(tr("Recent scripts"), &box);
  box.addAction(FRecentMenu->menuAction());
  // Filled just before it shows, so files saved or opened since the last time are in it.
  connect(FRecentMenu, &QMenu::aboutToShow, this, &ScriptActions::rebuildRecentMenu);

  connect(FSavePanel, &QAction::triggered, this, [this] {
    const QString path = FAskSave ? FAskSave(tr("Save panel as script"), lastFolder()) : QString();
    if (!path.isEmpty()) savePanel(path);
  });
  connect(FOpen, &QAction::triggered, this, [this] {
    // The event loop turns while a script runs, so Ctrl+O can arrive then; this spares the user a
    // dialog whose answer openScript would refuse.
    if (isRunning()) return;
    const QString path = FAskOpen ? FAskOpen(tr("Open script"), lastFolder()) : QString();
    if (!path.isEmpty()) openScript(path);
  });
}

// An empty list gives an empty string, which leaves the starting folder to the dialog.
QString ScriptActions::lastFolder() const {
  const QStringList files = FRecent.files();
  return files.isEmpty() ? QString() : QFileInfo(files.first()).absolutePath();
}

void ScriptActions::failed(const QString& message) {
  if (FShowFailure) FShowFailure(QApplication::applicationDisplayName(), message);
}

// The whole text is made before the file is touched, so a panel that PanelScript throws on leaves
// an existing file as it was.
bool ScriptActions::savePanel(const QString& path) {
  std::string script;
  try {
    script = PanelScript(FWindow.model());
  } catch (const std::exception& error) {
    failed(WriteFailureText(path, QString::fromStdString(error.what())));
    return false;
  }
  if (const std::optional<TIoError> error = WriteTextFile(LocalPath(path), script)) {
    failed(WriteFailureText(path, QString::fromStdString(error->Reason)));
    return false;
  }
  // A saved panel is what the next run of the program most likely wants back.
  FRecent.add(path);
  return true;
}

bool ScriptActions::openScript(const QString& path) {
  if (isRunning()) return false;
  std::string script;
  if (const std::optional<TIoError> error = ReadTextFile(LocalPath(path), script, kMaxScriptFileBytes)) {
    failed(ReadFailureText(path, QString::fromStdString(error->Reason)));
    return false;
  }
  // Added once it could be read and before it runs, so a script that is refused or stops is still
  // in the list for the next try.
  FRecent.add(path);

  const QFileInfo file(path);
  WindowScriptRun run(FWindow, FSlice);
  // The run lives in this stack frame, so FRun is set only around run() and cleared before a
  // message box can turn the event loop again.
  FRun = &run;
  const WindowScriptOutcome outcome = run.run(script, file.absolutePath(), file.fileName());
  FRun = nullptr;

  using TEnd = WindowScriptOutcome::TEnd;
  // Nothing has run here, and the check's warnings are left out: the user sees the error alone.
  if (outcome.End == TEnd::Refused) {
    failed(tr("The script \"%1\" was not run: line %2: %3")
               .arg(Shown(path))
               .arg(outcome.Line)
               .arg(QString::fromStdString(outcome.Message)));
    return false;
  }
  // The check's warnings head the output, as vanesim-cli prints them before the script runs.
  QString printed;
  // "a\nb\n" becomes "warning: a" and "warning: b"; skipping empty parts drops the piece after the
  // last line break.
  for (const QString& warning : QString::fromStdString(outcome.Warnings).split(u'\n', Qt::SkipEmptyParts)) {
    printed += tr("warning: %1").arg(warning) + u'\n';
  }
  printed += QString::fromStdString(outcome.Printed);
  if (!printed.isEmpty() && FShowOutput) {
    const QString title = outcome.End == TEnd::Cancelled
                              ? tr("Output of %1, cancelled at line %2").arg(file.fileName()).arg(outcome.Line)
                              : tr("Output of %1").arg(file.fileName());
    FShowOutput(title, printed);
  }
  // Told after the output, since the default message box blocks until it is closed. A cancelled
  // run gets no message, just false.
  if (outcome.End == TEnd::Stopped) {
    failed(tr("The script \"%1\" stopped at line %2: %3")
               .arg(Shown(path))
               .arg(outcome.Line)
               .arg(QString::fromStdString(outcome.Message)));
  }
  return outcome.End == TEnd::Done;
}

// The entry stays off the list, because openScript adds a path only after reading it.
bool ScriptActions::openRecent(const QString& path) {
  // Gone since: off the list, and opening it says why.
  if (!QFileInfo::exists(path)) FRecent.remove(path);
  return openScript(path);
}

void ScriptActions::cancelRun() {
  if (FRun) FRun->cancel();
}

void ScriptActions::rebuildRecentMenu() {
  // Also deletes the entries of the last filling, and their connections with them.
  FRecentMenu->clear();
  const QStringList files = FRecent.files();
  if (files.isEmpty()) {
    FRecentMenu->addAction(tr("No scripts yet"))->setEnabled(false);
    return;
  }
  for (int i = 0; i < files.size(); ++i) {
    const QString path = files[i];
    QString text = Shown(path);
    // A single & would turn into a shortcut mark: "R&D.vsc" goes in as "R&&D.vsc" and shows as
    // typed. The & before the number is meant as one, giving the keys 1 to 5.
    text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    QAction* action = FRecentMenu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(text));
    action->setData(path);
    connect(action, &QAction::triggered, this, [this, path] { openRecent(path); });
  }
}

void ScriptActions::showOutput(const QString& title, const QString& text) {
  // The window deletes itself when closed, which sets the QPointer to null; one still open is
  // reused and keeps its size.
  if (!FOutputWindow) {
    FOutputWindow = new QPlainTextEdit(&FWindow);
    FOutputWindow->setWindowFlag(Qt::Window);
    FOutputWindow->setAttribute(Qt::WA_DeleteOnClose);
    FOutputWindow->setObjectName(QStringLiteral("ScriptOutput"));
    FOutputWindow->setReadOnly(true);
    FOutputWindow->setLineWrapMode(QPlainTextEdit::NoWrap);
    FOutputWindow->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    FOutputWindow->resize(720, 480);
  }
  FOutputWindow->setWindowTitle(title);
  FOutputWindow->setPlainText(text);
  FOutputWindow->show();
  FOutputWindow->raise();
  FOutputWindow->activateWindow();
}
