// Scripts in the window: a panel saved and opened again in a fresh window comes back text for
// text and switch for switch; a script runs as vanesim-cli runs it, also in slices with the
// event loop between (no tick, paint or fault box of the window's own gets in); an error stops it
// at its line with what ran kept; what it prints is shown; cancel keeps what ran; the recent list
// keeps five, newest first, and drops a file that is gone. The settings live in a temporary
// folder, never in the user's.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <map>
#include <string>
#include <string_view>

#include "form1.h"
#include "paint_box.h"
#include "panel_switch.h"
#include "panel_table.h"
#include "script_actions.h"
#include "script_output.h"
#include "script_runner.h"
#include "timer_binding.h"
#include "window_fixture.h"

namespace {

// Every field's text and every switch as the window's widgets show them.
struct TPanel {
  std::map<std::string, QString> Texts;
  std::map<std::string, bool> Switches;
  bool operator==(const TPanel&) const = default;
};

// The printout of `script` run by the script runner on a fresh form, as vanesim-cli runs it with
// the chart at `width` x `height`, and that form's panel in the model.
struct THeadless {
  std::string Printed;
  std::map<std::string, std::string> Texts;
  std::map<std::string, bool> Switches;
  std::string State;
};

THeadless RunHeadless(std::string_view script, int width, int height) {
  THeadless result;
  TForm1 form;
  TStringOutput out;
  TScriptOptions options;
  options.ChartWidth = width;
  options.ChartHeight = height;
  {
    TScriptRunner runner(form, options, out);
    try {
      while (!script.empty()) {
        const size_t end = script.find('\n');
        runner.RunLine(script.substr(0, end));
        script.remove_prefix(end == std::string_view::npos ? script.size() : end + 1);
      }
    } catch (const std::exception&) {
      // Stops where the window's run stops.
    }
    runner.Finish();
    runner.RunLine("state");
  }
  result.Printed = out.Text();
  for (const TFieldSpec& row : PanelFields()) result.Texts[row.Name] = (form.*row.Field).Text();
  for (const TSwitchSpec& row : PanelSwitches()) result.Switches[row.Name] = SwitchChecked(form, row);
  return result;
}

}  // namespace

class ScriptActionsTest : public WindowFixture {
  Q_OBJECT

 private:
  QTemporaryDir FSettingsDir;
  QTemporaryDir FDir;
  QStringList FFailures;
  QStringList FOutputs;  // "TITLE\nTEXT" of each output shown
  QString FAnswer;       // what the file dialogs "return"

  ScriptActions& actions() {
    auto* actions = FWindow->findChild<ScriptActions*>();
    if (actions == nullptr) qFatal("no script actions");
    return *actions;
  }
  void capture() {
    actions().setShowFailure([this](const QString&, const QString& m) { FFailures << m; });
    actions().setShowOutput([this](const QString& title, const QString& text) { FOutputs << title + "\n" + text; });
    actions().setAskOpenFile([this](const QString&, const QString&) { return FAnswer; });
    actions().setAskSaveFile([this](const QString&, const QString&) { return FAnswer; });
  }
  QString write(const QString& name, const QByteArray& script) {
    const QString path = FDir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(script) != script.size())
      qFatal("cannot write %s", qPrintable(path));
    return path;
  }
  TPanel shown() {
    TPanel panel;
    for (const TFieldSpec& row : PanelFields()) panel.Texts[row.Name] = text(row.Name);
    for (const TSwitchSpec& row : PanelSwitches()) {
      panel.Switches[row.Name] = control<QAbstractButton>(row.Name)->isChecked();
    }
    return panel;
  }
  // The window's model against its widgets and against a headless run's form.
  void compareWithHeadless(const THeadless& headless) {
    for (const TFieldSpec& row : PanelFields()) {
      QCOMPARE(QString::fromStdString((model().*row.Field).Text()), text(row.Name));
      QCOMPARE((model().*row.Field).Text(), headless.Texts.at(row.Name));
    }
    for (const TSwitchSpec& row : PanelSwitches()) {
      QCOMPARE(control<QAbstractButton>(row.Name)->isChecked(), headless.Switches.at(row.Name));
      QCOMPARE(SwitchChecked(model(), row), headless.Switches.at(row.Name));
    }
  }
  std::string windowState() {
    TStringOutput out;
    TScriptRunner(model(), {}, out).RunLine("state");
    return out.Text();
  }
  int chartWidth() { return FWindow->paintBox()->width(); }
  int chartHeight() { return FWindow->paintBox()->height(); }

 private slots:
  void initTestCase() {
    QVERIFY(FSettingsDir.isValid() && FDir.isValid());
    QCoreApplication::setOrganizationName(QStringLiteral("vanesim-tests"));
    QCoreApplication::setApplicationName(QStringLiteral("script_actions_test"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, FSettingsDir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, FSettingsDir.path());
  }
  void init() {
    QSettings().clear();
    FFailures.clear();
    FOutputs.clear();
    FAnswer.clear();
    QVERIFY(openWindow());
    capture();
  }
  void cleanup() { closeWindow(); }

  void settingsStayInTheTemporaryFolder() {
    QVERIFY2(QSettings().fileName().startsWith(FSettingsDir.path()), qPrintable(QSettings().fileName()));
  }

  void menuEntries() {
    QStringList texts;
    QAction* recent = nullptr;
    for (QAction* a : FWindow->paintBox()->actions()) {
      texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
      if (a->menu() != nullptr) recent = a;
    }
    const qsizetype at = texts.indexOf(QStringLiteral("Save panel as script\u2026"));
    QVERIFY(at > 0);
    QCOMPARE(texts.mid(at - 1, 4),
             (QStringList{"-", "Save panel as script\u2026", "Open script\u2026", "Recent scripts"}));
    QVERIFY(recent != nullptr && recent->menu() == actions().recentMenu());
    QCOMPARE(actions().openAction()->shortcut(), QKeySequence(QKeySequence::Open));
    QCOMPARE(actions().openAction()->shortcutContext(), Qt::WindowShortcut);
    actions().rebuildRecentMenu();
    QCOMPARE(actions().recentMenu()->actions().size(), 1);
    QVERIFY(!actions().recentMenu()->actions().first()->isEnabled());  // nothing opened yet
  }

  // Changed as a user changes it, saved, then opened in a fresh window, as the next run of the
  // program would: every text and switch comes back, the timer running again.
  void saveThenOpenGivesBackThePanel() {
    type("EdSpeed", "  2,5 ");
    type("EdCourse", "");
    type("EdTcVRot", "abc");
    type("EdPeriodA", "#9");
    type("EdHeel", "-5");
    QTest::keyClick(control<QLineEdit>("EdHeel"), Qt::Key_Return);
    type("EdHeel", "7");  // typed, not entered: the saved panel enters it
    for (const char* box : {"CbWave", "CbWCA", "CbWCC", "RbUSD"}) {
      QTest::mouseClick(control<QAbstractButton>(box), Qt::LeftButton);
    }
    step(23);
    type("EdTimeStep", "4");
    QTest::mouseClick(control<QAbstractButton>("CbTimer"), Qt::LeftButton);
    const TPanel saved = shown();
    QVERIFY(saved.Switches.at("CbTimer") && saved.Switches.at("RbUSD") && !saved.Switches.at("RbUSU"));
    FAnswer = FDir.filePath("panel.vsc");
    actions().savePanelAction()->trigger();
    QVERIFY2(FFailures.isEmpty(), qPrintable(FFailures.join('\n')));

    closeWindow();
    QVERIFY(openWindow());
    capture();
    QVERIFY(shown() != saved);
    QVERIFY(actions().openScript(FDir.filePath("panel.vsc")));
    QCOMPARE(shown(), saved);
    // It prints nothing; the texts the fields read as no number are typed again, with a warning.
    QVERIFY(FFailures.isEmpty());
    QCOMPARE(FOutputs, QStringList{"Output of panel.vsc\n"
                                   "warning: line 18: \"abc\" is no number: EdTcVRot reads it as 0\n"
                                   "warning: line 30: \"#9\" is no number: EdPeriodA reads it as 0\n"});
    QVERIFY(model().State().FBaseHeel == 7);
    QVERIFY(model().Tm.Enabled());
    QCOMPARE(model().Tm.Interval(), 250u);
    QVERIFY(FWindow->timerBinding().isArmed());  // released after the run, it runs
  }

  // The same, in the window it was saved from, reset to the panel's first texts and switches.
  void openInTheSameWindowAfterAReset() {
    type("EdVSturnTrm", "0,75");
    QTest::mouseClick(control<QAbstractButton>("CbWCB"), Qt::LeftButton);
    const TPanel saved = shown();
    QVERIFY(actions().savePanel(FDir.filePath("same.vsc")));
    for (const TFieldSpec& row : PanelFields()) (model().*row.Field).SetText(row.InitialText);
    for (const TSwitchSpec& row : PanelSwitches()) SetSwitch(model(), row, row.CheckedAtStart);
    QVERIFY(shown() != saved);
    QVERIFY(actions().openScript(FDir.filePath("same.vsc")));
    QCOMPARE(shown(), saved);
  }

  void aPanelThatCannotBeWrittenSaysWhy() {
    model().EdSpeed.SetText("3\n4");
    QVERIFY(!actions().savePanel(FDir.filePath("break.vsc")));
    QCOMPARE(FFailures.size(), 1);
    QVERIFY2(FFailures[0].contains("\"EdSpeed\" holds a line break"), qPrintable(FFailures[0]));
    QVERIFY(!QFile::exists(FDir.filePath("break.vsc")));
    model().EdSpeed.SetText("3");
    const QString unwritable = FDir.filePath("no-such-folder/panel.vsc");
    QVERIFY(!actions().savePanel(unwritable));
    QCOMPARE(FFailures.last(), QString("Could not write \"%1\": No such file or directory").arg(unwritable));
  }

  // The script is checked whole before its first line runs: a bad line anywhere leaves the
  // panel as it was and prints nothing.
  void aBadLineStopsTheScriptBeforeItsFirstLine() {
    const QString path = write("error.vsc", "type EdSpeed 4\nset CbWave 1\nstep 30\necho so far\nclick CbWaves\n");
    QVERIFY(!actions().openScript(path));
    QCOMPARE(FFailures, QStringList{QString("The script \"%1\" was not run: line 5: unknown name \"CbWaves\" (did "
                                            "you mean \"CbWave\"?)")
                                        .arg(path)});
    QCOMPARE(text("EdSpeed"), QString("3"));
    QCOMPARE(text("EdTime"), QString("0"));
    QVERIFY(!control<QCheckBox>("CbWave")->isChecked());
    QVERIFY(FOutputs.isEmpty());
  }

  // A file that cannot be written stops the run at its line: the lines before it ran, exactly as
  // the runner runs them on a fresh form; that line and those after it did not.
  void aFileThatCannotBeWrittenStopsAtItsLine() {
    const std::string good = "type EdSpeed 4\nset CbWave 1\nstep 30\necho so far\n";
    const QString path = write(
        "error.vsc", QByteArray::fromStdString(good + "record no-such-folder/rec.csv\ntype EdSpeed 9\nset CbWCA 1\n"));
    QVERIFY(!actions().openScript(path));
    QCOMPARE(FFailures.size(), 1);
    QVERIFY2(FFailures[0].startsWith(QString("The script \"%1\" stopped at line 5: ").arg(path)),
             qPrintable(FFailures[0]));
    QVERIFY2(FFailures[0].endsWith("no-such-folder/rec.csv: No such file or directory"), qPrintable(FFailures[0]));
    const THeadless headless = RunHeadless(good, chartWidth(), chartHeight());
    compareWithHeadless(headless);
    QCOMPARE(text("EdSpeed"), QString("4"));
    QVERIFY(!control<QCheckBox>("CbWCA")->isChecked());
    QCOMPARE(FOutputs, QStringList{"Output of error.vsc\nso far\n"});
  }

  // A text the field reads as no number is typed all the same; the warning heads the output.
  void aWarningHeadsTheOutput() {
    const QString path = write("warn.vsc", "type EdSpeed fast\necho typed\n");
    QVERIFY(actions().openScript(path));
    QCOMPARE(text("EdSpeed"), QString("fast"));
    QCOMPARE(FOutputs, QStringList{"Output of warn.vsc\nwarning: line 1: \"fast\" is no number: EdSpeed reads it as "
                                   "0\ntyped\n"});
    QVERIFY(FFailures.isEmpty());
  }

  // What the script prints, in a read-only window of its own.
  void theOutputWindowShowsWhatWasPrinted() {
    ScriptActions fresh(*FWindow);  // with the default output window
    fresh.setShowFailure([this](const QString&, const QString& m) { FFailures << m; });
    const QString path = write("print.vsc", "echo  two blanks\nprint EdSpeed RbUSU\n");
    QVERIFY(fresh.openScript(path));
    auto* output = FWindow->findChild<QPlainTextEdit*>("ScriptOutput");
    QVERIFY(output != nullptr);
    QVERIFY(output->isReadOnly());
    QVERIFY(output->isWindow());
    QCOMPARE(output->windowTitle(), QString("Output of print.vsc"));
    QCOMPARE(output->toPlainText(), QString(" two blanks\nEdSpeed=3\nRbUSU=1\n"));
    // The next run reuses it.
    QVERIFY(fresh.openScript(write("again.vsc", "echo again\n")));
    QCOMPARE(FWindow->findChildren<QPlainTextEdit*>("ScriptOutput").size(), 1);
    QCOMPARE(output->toPlainText(), QString("again\n"));
    QVERIFY(FFailures.isEmpty());
  }

  // In slices with the event loop between each (a slice of no time at all), with the timer on
  // at 1 ms, waves, faults, a reset and faulting paints: the printout and the state are the
  // runner's on a fresh form, no tick of the window's timer and no paint of the chart got in,
  // and no fault box was shown.
  void runsAsTheCliRunsItAlsoInSlices() {
    const std::string script =
        "click CbWave\n"
        "set CbWCA 1\n"
        "type EdTimeStep 1000\n"
        "set CbTimer 1\n"
        "tick 2500\n"
        "step 2200\n"
        "print EdTime Tm.Enabled Tm.Interval\n"
        "type EdTimeStep 0\n"
        "step 2\n"
        "type EdTimeStep 10\n"
        "set CbTimer 0\n"
        "metrics\n"
        "samples\n"
        "click Button2\n"
        "step 1500\n"
        "state\n"
        // A heel that faults in every paint of the chart: the error lines are the idle paint's.
        "type EdHeel 1e30\n"
        "key EdHeel 13\n"
        "step 3\n"
        "echo done\n";
    const QString path = write("slices.vsc", QByteArray::fromStdString(script));
    for (const int slice : {100, 0}) {
      QVERIFY(openWindow());
      capture();
      actions().setSlice(std::chrono::milliseconds(slice));
      QVERIFY(actions().openScript(path));
      const THeadless headless = RunHeadless(script, chartWidth(), chartHeight());
      QCOMPARE(FOutputs.size(), 1);
      const std::string printed = FOutputs.takeFirst().section('\n', 1).toStdString();
      QCOMPARE(printed + windowState(), headless.Printed);
      QVERIFY(printed.find("error: Gleitkommadivision durch Null.\n") != std::string::npos);
      QVERIFY(printed.ends_with("error: Ung\u00FCltige Gleitkommaoperation.\ndone\n"));
      compareWithHeadless(headless);
      QVERIFY2(FErrors.isEmpty(), qPrintable(FErrors.join('\n')));  // in the output, not in boxes
      QVERIFY(FWindow->paintBox()->updatesEnabled());
      QVERIFY(!FWindow->errors().isMuted());
      QVERIFY(!FWindow->timerBinding().isHeld());
      QVERIFY(FWindow->findChild<QProgressDialog*>() == nullptr);
    }
  }

  // Cancel in the progress dialog, pressed while a long step runs: the run stops between two
  // slices, what ran stays (the first piece of steps), nothing after it runs.
  void cancelKeepsWhatRan() {
    actions().setSlice(std::chrono::milliseconds(0));
    const QString path = write("long.vsc", "echo before\nstep 1000000\necho after\n");
    QTimer press;
    press.setInterval(0);
    connect(&press, &QTimer::timeout, this, [&] {
      auto* progress = FWindow->findChild<QProgressDialog*>();
      if (progress == nullptr || !progress->isVisible() || text("EdTime").trimmed() == "0") return;
      QVERIFY(progress->isModal());
      auto* cancel = progress->findChild<QPushButton*>();
      QVERIFY(cancel != nullptr);
      QTest::mouseClick(cancel, Qt::LeftButton);
      press.stop();
    });
    press.start();
    QVERIFY(!actions().openScript(path));
    QVERIFY(!press.isActive());
    QCOMPARE(FOutputs, QStringList{"Output of long.vsc, cancelled at line 2\nbefore\n"});
    QCOMPARE(text("EdTime"), QString("   100.000"));  // the first thousand steps
    QVERIFY(FFailures.isEmpty());
    QVERIFY(!actions().isRunning());
    QVERIFY(FWindow->findChild<QProgressDialog*>() == nullptr);
  }

  // Files: a script that cannot be read runs nothing; the files a script writes are taken from
  // its own folder; one it cannot write stops it at its line.
  void fileErrors() {
    const QString missing = FDir.filePath("missing.vsc");
    QVERIFY(!actions().openScript(missing));
    QCOMPARE(FFailures, QStringList{QString("Could not read \"%1\": No such file or directory").arg(missing)});
    QVERIFY(actions().recent().files().isEmpty());

    QVERIFY(actions().openScript(write("paint.vsc", "step 5\npaint chart-from-script.svg\n")));
    QVERIFY(QFile::exists(FDir.filePath("chart-from-script.svg")));

    FFailures.clear();
    const QString path = write("record.vsc", "step\nrecord no-such-folder/out.csv\nstep\n");
    QVERIFY(!actions().openScript(path));
    QCOMPARE(FFailures, QStringList{QString("The script \"%1\" stopped at line 2: %2: No such file or directory")
                                        .arg(path, FDir.filePath("no-such-folder/out.csv"))});
    QCOMPARE(text("EdTime"), QString("     0.600"));  // the step before it ran, the one after it did not

    // A file that never ends (a device) is refused at its bound, not read into memory.
    FFailures.clear();
    QVERIFY(!actions().openScript("/dev/zero"));
    QCOMPARE(FFailures, QStringList{QString("Could not read \"/dev/zero\": larger than 64 MiB")});
  }

  // A byte-order mark that an editor put first is skipped, as vanesim-cli skips it.
  void aByteOrderMarkFirstIsSkipped() {
    QVERIFY(actions().openScript(write("bom.vsc", "\xEF\xBB\xBFtype EdSpeed 5\n")));
    QCOMPARE(text("EdSpeed"), QString("5"));
    QVERIFY(FFailures.isEmpty());
  }

  // Ctrl+O anywhere in the window, a field having the focus.
  void ctrlOOpensAScript() {
    FAnswer = write("keys.vsc", "type EdSpeed 5\n");
    FWindow->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(FWindow.get()));
    QLineEdit* field = control<QLineEdit>("EdCourse");
    field->setFocus();
    QTest::keyClick(field, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(text("EdSpeed"), QString("5"));
  }

  // Newest first, five at most, one entry a file; opened and saved files both count; the list
  // outlives the window; a file that is gone leaves the list when chosen.
  void recentOrderAndPruning() {
    QStringList paths;
    for (const char* name : {"a.vsc", "b.vsc", "c.vsc", "d.vsc", "e.vsc", "f.vsc"}) {
      paths << write(name, "echo\n");
      QVERIFY(actions().openScript(paths.last()));
    }
    QCOMPARE(actions().recent().files(), (QStringList{paths[5], paths[4], paths[3], paths[2], paths[1]}));
    QVERIFY(actions().openScript(paths[2]));
    QVERIFY(actions().savePanel(FDir.filePath("saved.vsc")));
    QCOMPARE(actions().recent().files(),
             (QStringList{FDir.filePath("saved.vsc"), paths[2], paths[5], paths[4], paths[3]}));
    // The same file under another name of its path is one entry.
    actions().recent().add(FDir.path() + "/./sub/../f.vsc");
    QCOMPARE(actions().recent().files().first(), paths[5]);
    QCOMPARE(actions().recent().files().count(paths[5]), 1);

    closeWindow();
    QVERIFY(openWindow());
    capture();
    actions().rebuildRecentMenu();
    const QList<QAction*> entries = actions().recentMenu()->actions();
    QCOMPARE(entries.size(), 5);
    QCOMPARE(entries[0]->data().toString(), paths[5]);
    QCOMPARE(entries[0]->text(), "&1 " + QDir::toNativeSeparators(paths[5]));
    QCOMPARE(entries[3]->data().toString(), paths[4]);
    QCOMPARE(entries[4]->data().toString(), paths[3]);

    // Chosen from the menu: opened and put first.
    FOutputs.clear();
    entries[2]->trigger();
    QCOMPARE(FOutputs.size(), 1);
    QCOMPARE(actions().recent().files().first(), paths[2]);
    // Gone since: off the list, and the user is told.
    QVERIFY(QFile::remove(paths[4]));
    actions().rebuildRecentMenu();
    actions().recentMenu()->actions()[3]->trigger();
    QCOMPARE(FFailures, QStringList{QString("Could not read \"%1\": No such file or directory").arg(paths[4])});
    QCOMPARE(actions().recent().files(), (QStringList{paths[2], paths[5], FDir.filePath("saved.vsc"), paths[3]}));
  }
};

QTEST_MAIN(ScriptActionsTest)
#include "script_actions_test.moc"
