// The Parameter study window's Tune mode: a tune set up and run in the window gives the rows of
// `vanesim-cli tune` on the tune file it saves, byte for byte, and selects its best point, which
// the CLI's --best script, opened in the window, types into the panel; a front's rows end with
// the CLI's front cells; a click on a point of the plot shows its values and adds its trace;
// Apply to panel types the point's values; Cancel keeps a complete prefix of evaluations; the
// main window's timer keeps ticking while a tune runs; and every part of the tune's settings has
// a name of its own.

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMultiHash>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>

#include <sys/resource.h>
#include <unistd.h>

#include "recording_canvas.h"
#include "script_actions.h"
#include "shown_figures.h"
#include "study_plot_view.h"
#include "study_results_model.h"
#include "study_window.h"
#include "tune_file.h"
#include "tune_runner.h"
#include "window_fixture.h"

namespace {

constexpr int kTuneWait = 180000;  // ms: a sanitizer build on a busy machine is slow

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QByteArray();
  return file.readAll();
}

}  // namespace

class StudyWindowTuneTest : public WindowFixture {
  Q_OBJECT

 private:
  StudyWindow* openTune() {
    FWindow->showStudyWindow();
    StudyWindow* study = FWindow->studyWindow();
    if (study == nullptr || !QTest::qWaitForWindowExposed(study)) return nullptr;
    study->setShowFailure([this](const QString&, const QString& message) { FFailures << message; });
    part<QComboBox>(study, "Mode")->setCurrentIndex(1);
    return study;
  }
  template <class T>
  T* part(StudyWindow* study, const char* name) {
    T* widget = study->findChild<T*>(QString::fromLatin1(name));
    if (widget == nullptr) qFatal("no part %s", name);
    return widget;
  }
  // A small tune: the vane's time constant (log) and the vane type, 10 s runs in waves.
  void small(StudyWindow* study, const QString& budget) {
    control<QCheckBox>("CbWave")->click();
    study->takePanel();
    auto* field = part<QComboBox>(study, "TuneField2");
    field->setCurrentIndex(field->findData(QStringLiteral("Vane")));
    part<QLineEdit>(study, "TuneBudget")->setText(budget);
    part<QLineEdit>(study, "RunSeconds")->setText(QStringLiteral("10"));
  }
  bool runToEnd(StudyWindow* study) {
    QSignalSpy finished(study, &StudyWindow::studyFinished);
    if (!study->startRun()) return false;
    return finished.wait(kTuneWait);
  }
  // The tune file saved, and what `vanesim-cli tune` writes for it: its CSV.
  QByteArray cliRows(StudyWindow* study, QTemporaryDir& dir) {
    const QString file = dir.filePath(QStringLiteral("window.tune"));
    if (!study->saveStudyFile(file)) return QByteArray();
    QProcess cli;
    cli.start(QStringLiteral(VANESIM_CLI_PATH),
              {QStringLiteral("tune"), file, QStringLiteral("-o"), dir.filePath(QStringLiteral("cli.csv")),
               QStringLiteral("--best"), dir.filePath(QStringLiteral("best.vsc")), QStringLiteral("-j"),
               QStringLiteral("3"), QStringLiteral("--quiet")});
    if (!cli.waitForFinished(kTuneWait) || cli.exitCode() != 0) return QByteArray();
    return ReadAll(dir.filePath(QStringLiteral("cli.csv")));
  }

  QStringList FFailures;

 private slots:
  void init() {
    FFailures.clear();
    QVERIFY(openWindow());
  }
  void cleanup() { closeWindow(); }

  void aTuneInTheWindowIsTheCommandLinesTune() {
    StudyWindow* study = openTune();
    QVERIFY(study);
    small(study, QStringLiteral("32"));
    // 2 combinations of the vane, 8 points a generation each, 2 generations.
    QVERIFY2(part<QLabel>(study, "RunCount")->text().startsWith(QStringLiteral("At most 32 points")),
             qPrintable(part<QLabel>(study, "RunCount")->text()));
    QVERIFY(QString::fromStdString(study->tuneText()).contains(QStringLiteral("\ntune Vane USU USD\n")));
    // The vane's row shows its choices and no range (the numbers there were another field's).
    QVERIFY(part<QLineEdit>(study, "TuneChoices2")->isVisible());
    QVERIFY(!part<QLineEdit>(study, "TuneFrom2")->isVisible());
    QVERIFY(!part<QLineEdit>(study, "TuneTo2")->isVisible());
    QVERIFY(part<QLineEdit>(study, "TuneFrom1")->isVisible());
    QVERIFY(runToEnd(study));
    QCOMPARE(study->results().rowCount(), 32);
    QTemporaryDir dir;
    const QByteArray rows = cliRows(study, dir);
    QVERIFY(!rows.isEmpty());
    QCOMPARE(study->results().csv(), rows);
    // Its metrics and objectives read as the program reports figures; the CSV keeps every digit.
    int rounded = 0;
    const QString misShown = MisShownCell(*study->table()->model(), rows, rounded);
    QVERIFY2(misShown.isEmpty(), qPrintable(misShown));
    QVERIFY(rounded > 0);
    // The best point is selected, and its hint names it.
    TTuneFile tune;
    TStudyError error;
    QVERIFY(ParseTuneFile(study->tuneText(), tune, error));
    const std::optional<quint64> best = study->selectedRun();
    QVERIFY(best);
    QVERIFY(study->describeTunePoint(*best).startsWith(QStringLiteral("Evaluation %1 ").arg(*best)));
    // The CLI's --best script, opened in the main window, types the best point's values.
    const QStringList values = study->results().axisValues(*study->results().rowOfRun(*best));
    auto* actions = FWindow->findChild<ScriptActions*>();
    QVERIFY(actions);
    QStringList printed;
    actions->setShowOutput([&](const QString&, const QString& text) { printed << text; });
    QVERIFY(actions->openScript(dir.filePath(QStringLiteral("best.vsc"))));
    QVERIFY2(FFailures.isEmpty(), qPrintable(FFailures.join('\n')));
    QCOMPARE(text("EdTcVRot").trimmed(), values[0]);
    QVERIFY(control<QAbstractButton>(values[1] == QStringLiteral("USU") ? "RbUSU" : "RbUSD")->isChecked());
    // Saved as CSV with its provenance, the rows resume in vanesim-cli as its own.
    const QString csv = dir.filePath(QStringLiteral("window.csv"));
    QVERIFY(study->saveCsv(csv));
    QVERIFY(ReadAll(csv + QStringLiteral(".provenance")).contains("command=tune"));
    QProcess cli;
    cli.start(QStringLiteral(VANESIM_CLI_PATH),
              {QStringLiteral("tune"), dir.filePath(QStringLiteral("window.tune")), QStringLiteral("--resume"),
               QStringLiteral("-o"), csv, QStringLiteral("--quiet")});
    QVERIFY(cli.waitForFinished(kTuneWait));
    QCOMPARE(cli.exitCode(), 0);
    QCOMPARE(ReadAll(csv), rows);
  }

  void aFrontEndsWithTheCommandLinesFrontCells() {
    StudyWindow* study = openTune();
    QVERIFY(study);
    small(study, QStringLiteral("48"));
    part<QComboBox>(study, "TuneField2")->setCurrentIndex(0);  // one field
    part<QCheckBox>(study, "TuneObjectiveOn2")->setChecked(true);
    part<QComboBox>(study, "TuneWeightedMetric")->setCurrentIndex(0);  // no weighted term
    QVERIFY2(QString::fromStdString(study->tuneText())
                 .contains(QStringLiteral("\nminimize rms_error\nminimize rudder_rate_rms\n")),
             study->tuneText().c_str());
    QVERIFY(runToEnd(study));
    QTemporaryDir dir;
    const QByteArray rows = cliRows(study, dir);
    QVERIFY(rows.startsWith("eval,generation,EdTcVRot,status,"));
    QVERIFY(rows.contains(",objective1,objective2,feasible,front\n"));
    QCOMPARE(study->results().csv(), rows);
  }

  // Every part of the window has a name of its own, so that a test (or an accessibility tool)
  // that finds a part by its name finds that part.
  void everyNamedPartIsNamedOnce() {
    StudyWindow* study = openTune();
    QVERIFY(study);
    QMultiHash<QString, QWidget*> named;
    for (QWidget* w : study->findChildren<QWidget*>()) {
      if (w->objectName().startsWith(QStringLiteral("Tune"))) named.insert(w->objectName(), w);
    }
    QVERIFY(named.size() > 10);
    for (const QString& name : named.uniqueKeys()) QVERIFY2(named.count(name) == 1, qPrintable(name));
  }

  void aClickOnAPointShowsItsValuesAndItsTrace() {
    StudyWindow* study = openTune();
    QVERIFY(study);
    small(study, QStringLiteral("16"));
    QVERIFY(runToEnd(study));
    StudyPlotView* plot = study->plotView();
    RecordingCanvas canvas(plot->width(), plot->height(), 14);
    plot->paintOn(canvas);
    QTest::qWait(50);
    plot->repaint();
    QVERIFY(!plot->hits().empty());
    const TPlotHit hit = plot->hits().front();
    const QPoint at((hit.Box.Left + hit.Box.Right) / 2, (hit.Box.Top + hit.Box.Bottom) / 2);
    QCOMPARE(plot->runAt(at.x(), at.y()), std::optional<quint64>(hit.Run));
    QSignalSpy traced(study, &StudyWindow::tracesReady);
    QTest::mouseClick(plot, Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(study->selectedRun(), std::optional<quint64>(hit.Run));
    QVERIFY(traced.wait(kTuneWait));
    QCOMPARE(study->tuneTraces().size(), size_t{1});
    QCOMPARE(study->tuneTraces().front().Index, hit.Run);
    QVERIFY(!study->tuneTraces().front().Trace.empty());
  }

  void applyToPanelTypesTheSelectedPoint() {
    StudyWindow* study = openTune();
    QVERIFY(study);
    small(study, QStringLiteral("16"));
    QVERIFY(runToEnd(study));
    study->selectRun(3);
    const QStringList values = study->results().axisValues(*study->results().rowOfRun(3));
    study->applyToPanel();
    QCOMPARE(text("EdTcVRot").trimmed(), values[0]);
    QCOMPARE(control<QAbstractButton>(values[1] == QStringLiteral("USU") ? "RbUSU" : "RbUSD")->isChecked(), true);
  }

  void theMainWindowKeepsTickingDuringATune() {
    StudyWindow* study = openTune();
    QVERIFY(study);
    small(study, QStringLiteral("64"));
    part<QLineEdit>(study, "RunSeconds")->setText(QStringLiteral("3000"));
    type("EdTimeStep", QStringLiteral("100"));
    control<QCheckBox>("CbTimer")->click();
    const double before = model().EdTime.GetValue();
    QSignalSpy finished(study, &StudyWindow::studyFinished);
    QVERIFY(study->startRun());
    QTest::qWait(300);
    // The window's thread runs no run: its timer stepped the panel while the tune ran, and the
    // tune's threads run below the window's priority.
    QVERIFY(model().EdTime.GetValue() > before);
    QVERIFY(study->isRunning());
    QTRY_VERIFY_WITH_TIMEOUT(LoweredThreads() >= 2, 20000);
    QCOMPARE(getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())), 0);
    study->cancelRun();
    QVERIFY(finished.wait(kTuneWait));
    control<QCheckBox>("CbTimer")->click();
  }

  void cancelKeepsACompletePrefix() {
    StudyWindow* study = openTune();
    QVERIFY(study);
    small(study, QStringLiteral("64"));
    part<QLineEdit>(study, "RunSeconds")->setText(QStringLiteral("2000"));
    QSignalSpy finished(study, &StudyWindow::studyFinished);
    QVERIFY(study->startRun());
    QTRY_VERIFY_WITH_TIMEOUT(study->results().rowCount() >= 2, kTuneWait);
    study->cancelRun();
    QVERIFY(finished.wait(kTuneWait));
    const int rows = study->results().rowCount();
    QVERIFY(rows < 64);
    for (int r = 0; r < rows; ++r) QCOMPARE(study->results().runOfRow(r), quint64(r));
  }
};

QTEST_MAIN(StudyWindowTuneTest)
#include "study_window_tune_test.moc"
