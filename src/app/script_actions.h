#pragma once
// The chart menu's scripts: "Save panel as script…" writes the panel as a vanesim-cli script
// (PanelScript), "Open script…" (Ctrl+O, anywhere in the window) runs a script in the window as
// vanesim-cli runs it (WindowScriptRun) and shows what it printed afterwards in a read-only
// text window, and "Recent scripts" offers the last five opened or saved again. A script error
// shows its line and message, a file that cannot be read or written its name and the reason;
// nothing more runs after either.

#include <QObject>
#include <QPointer>
#include <QString>
#include <chrono>
#include <functional>

#include "recent_scripts.h"
#include "window_script_run.h"

class MainWindow;
class QAction;
class QMenu;
class QPlainTextEdit;

class ScriptActions : public QObject {
  Q_OBJECT
 public:
  // Asks for a file to open or to save to, starting in `folder`; an empty result cancels.
  using AskFile = std::function<QString(const QString& caption, const QString& folder)>;
  // Tells the user that something failed.
  using ShowFailure = std::function<void(const QString& title, const QString& message)>;
  // Shows what a script printed.
  using ShowOutput = std::function<void(const QString& title, const QString& text)>;

  explicit ScriptActions(MainWindow& window);

  void setAskOpenFile(AskFile ask) { FAskOpen = std::move(ask); }
  void setAskSaveFile(AskFile ask) { FAskSave = std::move(ask); }
  void setShowFailure(ShowFailure show) { FShowFailure = std::move(show); }
  void setShowOutput(ShowOutput show) { FShowOutput = std::move(show); }
  // The work between two passes of the event loop while a script runs.
  void setSlice(std::chrono::milliseconds slice) { FSlice = slice; }

  // Writes the panel's script to `path`; true when written.
  bool savePanel(const QString& path);
  // Reads the script at `path` and runs it in the window; true when it ran to its end.
  bool openScript(const QString& path);
  // A file of the recent list: opened, or dropped from the list when it is gone.
  bool openRecent(const QString& path);
  // Stops the script that runs now, before its next slice.
  void cancelRun();
  bool isRunning() const { return FRun != nullptr; }

  RecentScripts& recent() { return FRecent; }
  // Fills the "Recent scripts" menu from the list, as each opening of it does.
  void rebuildRecentMenu();

  QAction* savePanelAction() const { return FSavePanel; }
  QAction* openAction() const { return FOpen; }
  QMenu* recentMenu() const { return FRecentMenu; }

 private:
  QString lastFolder() const;
  void failed(const QString& message);
  void showOutput(const QString& title, const QString& text);

  MainWindow& FWindow;
  RecentScripts FRecent;
  AskFile FAskOpen;
  AskFile FAskSave;
  ShowFailure FShowFailure;
  ShowOutput FShowOutput;
  std::chrono::milliseconds FSlice = WindowScriptRun::kSlice;
  WindowScriptRun* FRun = nullptr;  // the run under way
  QAction* FSavePanel;
  QAction* FOpen;
  QMenu* FRecentMenu;
  QPointer<QPlainTextEdit> FOutputWindow;  // reused by the next run
};
