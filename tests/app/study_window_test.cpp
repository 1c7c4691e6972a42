// The Parameter study window from the main window: opened from the chart's menu and by Ctrl+T
// without changing the main window; a 2 x 3 study run from the window whose table is the CLI's
// output of the saved study file, byte for byte; Cancel keeping a complete prefix of rows that
// the engine gives for those runs; the run shown by a table cell's hint and selected by a click;
// Apply to panel typing the run's values (EdHeel confirmed); the exports and a failed write that
// loses nothing; and the window on a scaled screen (run again with QT_SCALE_FACTOR=2). Also: the
// workers chosen, a Cancel that stops the runs under way, the PNG at a chosen size, notes that
// wrap, the text for a study that varies nothing, the table's hint for each column, and Tab
// through the controls as they are seen. Its axes and designs: study_window_axes_test.cpp.

#include <QAbstractItemModel>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <numeric>
#include <thread>

#include <sys/resource.h>
#include <unistd.h>

#include "form1.h"
#include "main_window.h"
#include "paint_box.h"
#include "plot_frame.h"
#include "plot_text.h"
#include "recording_canvas.h"
#include "run_plan.h"
#include "shown_figures.h"
#include "study_analysis.h"
#include "study_builder.h"
#include "study_csv.h"
#include "study_result.h"
#include "study_plot_view.h"
#include "study_pool.h"
#include "study_results_model.h"
#include "study_run.h"
#include "study_runner.h"
#include "study_window.h"
#include "study_window_fixture.h"

class StudyWindowTest : public StudyWindowFixture {
  Q_OBJECT

 private:
  // The 2 x 3 study: two ship speeds by three turn-change constants, 5 s each.
  void twoByThree(StudyWindow* study) {
    setAxis(study, 1, "EdSpeed", int(TSpacing::List), "", "", "", QStringLiteral("2 3,5"));
    setAxis(study, 2, "EdTcTrnChange", int(TSpacing::Linear), QStringLiteral("0,2"), QStringLiteral("1"),
            QStringLiteral("3"));
    part<QLineEdit>(study, "RunSeconds")->setText(QStringLiteral("5"));
  }


 private slots:
  void init() {
    FFailures.clear();
    QVERIFY(openWindow());
  }
  void cleanup() { closeWindow(); }

  void opensFromTheChartMenuAndByCtrlT() {
    QAction* action = FWindow->studyAction();
    QVERIFY(action);
    QVERIFY(FWindow->paintBox()->actions().contains(action));
    QCOMPARE(action->text(), QStringLiteral("Parameter study\u2026"));
    QVERIFY(FWindow->paintBox()->toolTip().contains(QStringLiteral("Parameter study")));
    const QRect geometry = FWindow->geometry();
    const QRect chart = FWindow->paintBox()->geometry();
    // Ctrl+T from a field of the panel, not only from the chart.
    control<QLineEdit>("EdSpeed")->setFocus();
    QTest::keyClick(control<QLineEdit>("EdSpeed"), Qt::Key_T, Qt::ControlModifier);
    StudyWindow* study = FWindow->studyWindow();
    QVERIFY(study);
    QVERIFY(QTest::qWaitForWindowExposed(study));
    QCOMPARE(study->windowTitle(), QStringLiteral("Parameter study"));
    QCOMPARE(FWindow->geometry(), geometry);
    QCOMPARE(FWindow->paintBox()->geometry(), chart);
    // A second time brings the same window back.
    action->trigger();
    QCOMPARE(FWindow->studyWindow(), study);
  }

  void theBaseIsThePanelWhenTakenWithoutTheVariedFields() {
    control<QCheckBox>("CbWave")->click();
    type("EdWindSpeed", QStringLiteral("7,5"));
    type("EdSpeed", QStringLiteral("4"));
    StudyWindow* study = openStudy();
    QVERIFY(study);
    setAxis(study, 1, "EdSpeed", int(TSpacing::List), "", "", "", QStringLiteral("2 3"));
    noSecondAxis(study);
    auto has = [&](const char* line) {
      return QString::fromStdString(study->studyText()).split(QLatin1Char('\n')).contains(QString::fromLatin1(line));
    };
    QVERIFY(has("set CbWave 1"));
    QVERIFY(has("type EdWindSpeed 7,5"));
    QVERIFY(has("vary EdSpeed 2 3"));
    // The varied field and the time are not typed over the axis value and the run's start.
    QVERIFY(!has("type EdSpeed 4"));
    QVERIFY(!QString::fromStdString(study->studyText()).contains(QStringLiteral("type EdTime ")));
    // The base is what the panel was when taken, until it is taken again.
    type("EdWindSpeed", QStringLiteral("9"));
    QVERIFY(has("type EdWindSpeed 7,5"));
    QTest::mouseClick(part<QPushButton>(study, "TakePanel"), Qt::LeftButton);
    QVERIFY(has("type EdWindSpeed 9"));
    QVERIFY(part<QLabel>(study, "BaseLabel")->text().contains(QStringLiteral("36 fields and 6 switches")));
  }

  void showsTheRunCountBeforeRunning() {
    StudyWindow* study = openStudy();
    QVERIFY(study);
    twoByThree(study);
    QCOMPARE(study->plannedRuns(), std::optional<uint64_t>(6));
    QCOMPARE(part<QLabel>(study, "RunCount")->text(), QStringLiteral("6 runs"));
    part<QSpinBox>(study, "SeaStates")->setValue(4);
    QCOMPARE(part<QLabel>(study, "RunCount")->text(), QStringLiteral("24 runs"));
    // A setting that makes no study says which one and runs nothing.
    part<QLineEdit>(study, "AxisCount2")->setText(QStringLiteral("1"));
    QVERIFY(!study->plannedRuns());
    QVERIFY(part<QLabel>(study, "RunCount")->text().startsWith(QStringLiteral("Second axis: ")));
    QVERIFY(!part<QPushButton>(study, "Run")->isEnabled());
    QVERIFY(!study->startRun());
    // A study too large for the window's table is one for vanesim-cli: it is saved, not run.
    setAxis(study, 2, "EdTcTrnChange", int(TSpacing::Linear), QStringLiteral("0,2"), QStringLiteral("3"),
            QStringLiteral("20000"));
    QVERIFY(!study->plannedRuns());
    QVERIFY(part<QLabel>(study, "RunCount")->text().contains(QStringLiteral("vanesim-cli study")));
    QVERIFY(!study->startRun());
    QVERIFY(part<QPushButton>(study, "SaveStudy")->isEnabled());
    QTemporaryDir dir;
    QVERIFY(study->saveStudyFile(dir.filePath(QStringLiteral("large.vsc"))));
    QVERIFY(ReadAll(dir.filePath(QStringLiteral("large.vsc"))).contains(QStringLiteral("range 0,2 3 20000")));
  }

  void aTwoByThreeStudyGivesTheRowsOfTheCliOnItsSavedFile() {
    StudyWindow* study = openStudy();
    QVERIFY(study);
    twoByThree(study);
    const int ticksBefore = int(model().EdTime.GetValue() * 10);
    QVERIFY(runToEnd(study));
    QCOMPARE(study->results().rowCount(), 6);
    QVERIFY(part<QLabel>(study, "ProgressText")->text().startsWith(QStringLiteral("6 runs in")));
    // The study ran on other forms: the panel is as it was.
    QCOMPARE(int(model().EdTime.GetValue() * 10), ticksBefore);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("speed by turn.vsc"));
    QVERIFY(study->saveStudyFile(file));
    QCOMPARE(ReadAll(file).toStdString(), study->studyText());
    QProcess cli;
    cli.start(QStringLiteral(VANESIM_CLI_PATH),
              {QStringLiteral("study"), file, QStringLiteral("-j"), QStringLiteral("3")});
    QVERIFY(cli.waitForFinished(kStudyWait));
    QCOMPARE(cli.exitCode(), 0);
    const QByteArray rows = cli.readAllStandardOutput();
    QCOMPARE(study->results().csv(), rows);
    QVERIFY(rows.count('\n') == 7);
    // The table shows the runs in run order, their typed values as the file holds them.
    QAbstractItemModel* table = study->table()->model();
    QCOMPARE(table->rowCount(), 6);
    QCOMPARE(table->headerData(1, Qt::Horizontal).toString(), QStringLiteral("EdSpeed"));
    QCOMPARE(table->index(0, 1).data().toString(), QStringLiteral("2"));
    QCOMPARE(table->index(5, 1).data().toString(), QStringLiteral("3,5"));
    QCOMPARE(table->index(4, 2).data().toString(), QStringLiteral("0.6"));
    QCOMPARE(table->index(5, 3).data().toString(), QStringLiteral("ok"));
    // Its metrics read as the program reports figures, six digits at most; the CSV keeps them all.
    int rounded = 0;
    const QString misShown = MisShownCell(*table, rows, rounded);
    QVERIFY2(misShown.isEmpty(), qPrintable(misShown));
    QVERIFY(rounded > 0);

    // "Save results as CSV" writes those bytes, and beside them what made them, as the CLI does.
    const QString csv = dir.filePath(QStringLiteral("rows.csv"));
    QVERIFY(study->saveCsv(csv));
    QCOMPARE(ReadAll(csv).toUtf8(), rows);
    const TProvenance made = StudyCsvProvenance(study->studyText());
    QCOMPARE(ReadAll(csv + QStringLiteral(".provenance")).toStdString(), made.Text());
    const QString shown = part<QLabel>(study, "Provenance")->text();
    QVERIFY2(shown.startsWith(QStringLiteral("Made by vanesim ")), qPrintable(shown));
    QVERIFY2(shown.contains(QString::fromStdString(made.Find("input_sha256")->substr(0, 10))), qPrintable(shown));
    // So vanesim-cli takes the window's rows as its own: a file cut after three rows resumes to
    // the whole study.
    QFile cut(csv);
    QVERIFY(cut.open(QIODevice::WriteOnly | QIODevice::Truncate));
    qsizetype end = 0;
    for (int line = 0; line < 4; ++line) end = rows.indexOf('\n', end) + 1;
    cut.write(rows.left(end));
    cut.close();
    QProcess resume;
    resume.start(QStringLiteral(VANESIM_CLI_PATH),
                 {QStringLiteral("study"), file, QStringLiteral("--resume"), QStringLiteral("-o"), csv});
    QVERIFY(resume.waitForFinished(kStudyWait));
    QCOMPARE(resume.exitCode(), 0);
    QCOMPARE(ReadAll(csv).toUtf8(), rows);
  }

  void theTableSortsNumbersAsNumbers() {
    StudyWindow* study = openStudy();
    QVERIFY(study);
    setAxis(study, 1, "EdSpeed", int(TSpacing::List), "", "", "", QStringLiteral("9 10 0,5 2"));
    noSecondAxis(study);
    part<QLineEdit>(study, "RunSeconds")->setText(QStringLiteral("1"));
    QVERIFY(runToEnd(study));
    QTableView* view = study->table();
    view->sortByColumn(1, Qt::AscendingOrder);
    QStringList speeds;
    for (int r = 0; r < 4; ++r) speeds << view->model()->index(r, 1).data().toString();
    QCOMPARE(speeds, (QStringList{"0,5", "2", "9", "10"}));
    view->sortByColumn(0, Qt::DescendingOrder);
    QCOMPARE(view->model()->index(0, 0).data().toString(), QStringLiteral("3"));
  }

  void cancelKeepsEveryFinishedRun() {
    StudyWindow* study = openStudy();
    QVERIFY(study);
    setAxis(study, 1, "EdSpeed", int(TSpacing::Linear), QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("50"));
    part<QSpinBox>(study, "SeaStates")->setValue(40);
    part<QLineEdit>(study, "RunSeconds")->setText(QStringLiteral("120"));
    noSecondAxis(study);
    const std::string text = study->studyText();
    // Cancelled as soon as the first row is in.
    connect(&study->runner(), &StudyRunner::resultReady, study, [study] { study->cancelRun(); });
    QSignalSpy finished(study, &StudyWindow::studyFinished);
    QVERIFY(study->startRun());
    QVERIFY(finished.wait(kStudyWait));
    const int kept = study->results().rowCount();
    QVERIFY(kept >= 1);
    QVERIFY(kept < 2000);
    QVERIFY(part<QLabel>(study, "ProgressText")->text().startsWith(QStringLiteral("Cancelled: %1 of 2000").arg(kept)));
    QVERIFY(part<QPushButton>(study, "Run")->isEnabled());

    // The kept rows are runs 0 .. kept-1, each the row the engine gives that run.
    TStudy parsed;
    TStudyError error;
    QVERIFY(ParseStudy(text, parsed, error));
    TStudyScript script;
    QVERIFY(PrepareStudyScript(parsed, script, error));
    const TRunPlan plan(parsed);
    std::vector<uint64_t> indices(static_cast<size_t>(kept));
    std::iota(indices.begin(), indices.end(), uint64_t{0});
    std::string expected = StudyCsvHeader(plan.Axes());
    TPoolOptions options;
    options.Workers = 4;
    RunStudyRows(plan, script, indices, options, [&](uint64_t, std::string& row) { expected += row; });
    QCOMPARE(study->results().csv().toStdString(), expected);
  }

  void aCellsHintNamesItsRunAndAClickSelectsIt() {
    StudyWindow* study = openStudy();
    QVERIFY(study);
    twoByThree(study);
    QVERIFY(runToEnd(study));
    QTableView* view = study->table();
    const QString hint = view->model()->index(4, 5).data(Qt::ToolTipRole).toString();
    QCOMPARE(hint.split(QLatin1Char('\n')).first(), QStringLiteral("Run 4"));
    QVERIFY(hint.contains(QStringLiteral("EdSpeed = 3,5")));
    QVERIFY(hint.contains(QStringLiteral("EdTcTrnChange = 0.6")));
    QVERIFY(hint.contains(QStringLiteral("status = ok")));
    QVERIFY(hint.contains(QStringLiteral("mean_error = ")));
    view->sortByColumn(0, Qt::DescendingOrder);  // run 4 is now the second row
    const QRect cell = view->visualRect(view->model()->index(1, 2));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(study->selectedRun(), std::optional<quint64>(4));
    QVERIFY(part<QPushButton>(study, "Apply")->isEnabled());
  }

  void hoveringAndClickingAPlotCellPicksItsRun() {
    StudyWindow* study = openStudy();
    QVERIFY(study);
    twoByThree(study);
    QVERIFY(runToEnd(study));
    StudyPlotView* plot = study->plotView();
    plot->repaint();  // the hits are those of the paint on screen
    // The heat map's six cells, each found under its middle and shown as its run's hint.
    std::vector<TPlotHit> cells = plot->hits();
    QCOMPARE(cells.size(), size_t(6));
    for (const TPlotHit& cell : cells) {
      const QPoint middle((cell.Box.Left + cell.Box.Right) / 2, (cell.Box.Top + cell.Box.Bottom) / 2);
      QCOMPARE(plot->runAt(middle.x(), middle.y()), std::optional<quint64>(cell.Run));
      // The move as the window system hands it over (QTest::mouseMove only moves the cursor).
      QMouseEvent move(QEvent::MouseMove, QPointF(middle), plot->mapToGlobal(QPointF(middle)), Qt::NoButton,
                       Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(plot, &move);
      QVERIFY2(plot->toolTip().startsWith(QStringLiteral("Run %1\n").arg(cell.Run)), qPrintable(plot->toolTip()));
    }
    // Cells lie where the axes put their values: run 4 is EdSpeed 3,5 (up) by EdTcTrnChange 0.6.
    const auto box = [&](quint64 run) {
      for (const TPlotHit& cell : cells) {
        if (cell.Run == run) return cell.Box;
      }
      return TBox{};
    };
    QVERIFY(box(4).Top < box(1).Top);
    QVERIFY(box(4).Left > box(3).Left);
    QVERIFY(box(4).Left < box(5).Left);

    // A click selects the run in the table and brings its trace into the overlay with the base run's.
    QSignalSpy traced(study, &StudyWindow::tracesReady);
    const TBox four = box(4);
    QTest::mouseClick(plot, Qt::LeftButton, {}, QPoint((four.Left + four.Right) / 2, (four.Top + four.Bottom) / 2));
    QCOMPARE(study->selectedRun(), std::optional<quint64>(4));
    QCOMPARE(study->traceRuns(), (std::vector<quint64>{4}));
    QVERIFY(traced.wait(kStudyWait));
    const std::vector<TStudyResult> traces = study->traces();
    QCOMPARE(traces.size(), size_t(2));
    QCOMPARE(traces[0].Index, uint64_t(6));  // the base panel's run, one past the study's
    QCOMPARE(traces[1].Index, uint64_t(4));
    QCOMPARE(traces[1].Values, (std::vector<std::string>{"3,5", "0.6"}));
    // Every sample of the five seconds, the metric window's from 0 on: the same run as the table's row.
    QVERIFY(traces[1].Trace.size() > 20);
    QCOMPARE(uint64_t(traces[1].Trace.size()), traces[1].Metrics.Samples);
    QCOMPARE(StudyCsvRow(traces[1]), std::string(study->results().csv().split('\n')[5].toStdString() + "\n"));
    QVERIFY(!traces[0].Trace.empty());
    // Its legend entry names it.
    StudyPlotView* overlay = study->overlayView();
    overlay->repaint();
    std::vector<quint64> legend;
    for (const TPlotHit& hit : overlay->hits()) legend.push_back(hit.Run);
    QCOMPARE(legend, (std::vector<quint64>{6, 4}));
  }

  void applyToPanelTypesTheRunsValues() {
    StudyWindow* study = openStudy();
    QVERIFY(study);
    setAxis(study, 1, "EdHeel", int(TSpacing::List), "", "", "", QStringLiteral("5 25"));
    setAxis(study, 2, "EdTcSpend", int(TSpacing::List), "", "", "", QStringLiteral("0,3 0,6"));
    part<QSpinBox>(study, "SeaStates")->setValue(2);
    part<QLineEdit>(study, "RunSeconds")->setText(QStringLiteral("1"));
    QVERIFY(runToEnd(study));
    QCOMPARE(study->results().rowCount(), 8);
    study->selectRun(5);  // EdHeel 25, EdTcSpend 0,3, seed 1
    QCOMPARE(study->selectedRun(), std::optional<quint64>(5));
    QTest::mouseClick(part<QPushButton>(study, "Apply"), Qt::LeftButton);
    QCOMPARE(text("EdHeel"), QStringLiteral("25"));
    QCOMPARE(text("EdTcSpend"), QStringLiteral("0,3"));
    QCOMPARE(model().EdTcSpend.Text(), std::string("0,3"));
    // EdHeel was confirmed with Enter: the model took it as the base heel.
    QCOMPARE(double(model().State().FBaseHeel), 25.0);
    QVERIFY(FErrors.isEmpty());
  }

  void theExportsWriteAndAFailedWriteLosesNothing() {
    StudyWindow* study = openStudy();
    QVERIFY(study);
    twoByThree(study);
    QVERIFY(runToEnd(study));
    QTemporaryDir dir;
    QVERIFY(study->savePlotSvg(dir.filePath(QStringLiteral("plot.svg"))));
    QVERIFY(ReadAll(dir.filePath(QStringLiteral("plot.svg"))).contains(QStringLiteral("<svg")));
    QVERIFY(study->savePlotPng(dir.filePath(QStringLiteral("plot.png"))));
    QImage png(dir.filePath(QStringLiteral("plot.png")));
    QCOMPARE(png.size(), study->plotView()->size());
    QCOMPARE(png.convertToFormat(QImage::Format_RGB32), study->renderPlot().convertToFormat(QImage::Format_RGB32));
    QVERIFY(FFailures.isEmpty());

    const QByteArray rows = study->results().csv();
    const QString nowhere = dir.filePath(QStringLiteral("no such folder/rows.csv"));
    using Save = bool (StudyWindow::*)(const QString&);
    for (Save save :
         {&StudyWindow::saveCsv, &StudyWindow::savePlotSvg, &StudyWindow::savePlotPng, &StudyWindow::saveStudyFile}) {
      FFailures.clear();
      QVERIFY(!(study->*save)(nowhere));
      QCOMPARE(FFailures.size(), 1);
      QVERIFY2(FFailures.first().contains(nowhere), qPrintable(FFailures.first()));
      QVERIFY2(FFailures.first().size() > nowhere.size() + 20, qPrintable(FFailures.first()));  // and a reason
    }
    QCOMPARE(study->results().csv(), rows);
    QCOMPARE(study->results().rowCount(), 6);

    // The buttons ask for the file; an empty answer writes nothing.
    QString answer = dir.filePath(QStringLiteral("asked.csv"));
    study->setAskFileName([&answer](const QString&, const QString&, const QString&) { return answer; });
    QTest::mouseClick(part<QPushButton>(study, "SaveCsv"), Qt::LeftButton);
    QCOMPARE(ReadAll(answer).toUtf8(), rows);
    answer = dir.filePath(QStringLiteral("asked.vsc"));
    QTest::mouseClick(part<QPushButton>(study, "SaveStudy"), Qt::LeftButton);
    QCOMPARE(ReadAll(answer).toStdString(), study->studyText());
    const QString unasked = dir.filePath(QStringLiteral("asked.png"));
    answer.clear();
    QTest::mouseClick(part<QPushButton>(study, "SavePng"), Qt::LeftButton);
    QVERIFY(!QFile::exists(unasked));
  }

  void theMainWindowKeepsTickingDuringAStudy() {
    StudyWindow* study = openStudy();
    QVERIFY(study);
    setAxis(study, 1, "EdSpeed", int(TSpacing::Linear), QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("64"));
    noSecondAxis(study);
    part<QLineEdit>(study, "RunSeconds")->setText(QStringLiteral("3000"));
    type("EdTimeStep", QStringLiteral("100"));
    control<QCheckBox>("CbTimer")->click();
    const double before = model().EdTime.GetValue();
    QSignalSpy finished(study, &StudyWindow::studyFinished);
    QVERIFY(study->startRun());
    QTest::qWait(300);
    // The window's thread is not blocked: its timer stepped the panel while the study ran.
    QVERIFY(model().EdTime.GetValue() > before);
    // The study's threads run below the window's priority, the window's thread at its own.
    QVERIFY(study->isRunning());
    // The runner's thread and its workers, once a machine busy with other work has started them.
    QTRY_VERIFY_WITH_TIMEOUT(LoweredThreads() >= 2, 20000);
    QCOMPARE(getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())), 0);
    study->cancelRun();
    QVERIFY(finished.wait(kStudyWait));
    control<QCheckBox>("CbTimer")->click();
  }

  void followsTheScreensScaling() {
    StudyWindow* study = openStudy();
    QVERIFY(study);
    const qreal scale =
        qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble() : 1.0;
    QCOMPARE(study->devicePixelRatioF(), scale);
    twoByThree(study);
    QVERIFY(runToEnd(study));
    StudyPlotView* plot = study->plotView();
    // The plot is drawn in the view's coordinates and rendered at the screen's pixels.
    const QPixmap shot = plot->grab();
    QCOMPARE(shot.size(), plot->size() * scale);
    QCOMPARE(shot.devicePixelRatio(), scale);
    // The exports stay at the view's size in its own coordinates.
    QCOMPARE(study->renderPlot().size(), plot->size());
    // A cell of the table is laid out in the same logical coordinates and found under the mouse.
    QTableView* view = study->table();
    const QRect cell = view->visualRect(view->model()->index(2, 1));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(study->selectedRun(), std::optional<quint64>(2));
    // So are the plot's cells: drawn on the scaled screen, each is hit where the mouse finds it,
    // and covers the same share of the view at every scale.
    plot->repaint();
    QCOMPARE(plot->hits().size(), size_t(6));
    for (const TPlotHit& hit : plot->hits()) {
      const QPoint middle((hit.Box.Left + hit.Box.Right) / 2, (hit.Box.Top + hit.Box.Bottom) / 2);
      QVERIFY(plot->rect().contains(middle));
      QTest::mouseClick(plot, Qt::LeftButton, {}, middle);
      QCOMPARE(study->selectedRun(), std::optional<quint64>(hit.Run));
    }
    // The picture at the screen's pixels is the logical one scaled: a cell's middle has the
    // cell's colour in both.
    const QImage image = shot.toImage();
    const QImage logical = study->renderPlot();
    for (const TPlotHit& hit : plot->hits()) {
      const QPoint middle((hit.Box.Left + hit.Box.Right) / 2, (hit.Box.Top + hit.Box.Bottom) / 2);
      const QColor a = image.pixelColor(middle * scale), b = logical.pixelColor(middle);
      QVERIFY2(std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 12,
               qPrintable(QStringLiteral("run %1: %2 against %3").arg(hit.Run).arg(a.name(), b.name())));
    }
  }

  void theWorkersAreTheUsersChoiceAndChangeNoRow() {
    StudyWindow* study = openStudy();
    QVERIFY(study);
    auto* workers = part<QSpinBox>(study, "Workers");
    const int cores = std::max(int(std::thread::hardware_concurrency()), 1);
    QCOMPARE(workers->maximum(), cores);
    QCOMPARE(workers->minimum(), 1);
    QCOMPARE(workers->value(), StudyRunner::defaultWorkers());
    twoByThree(study);
    workers->setValue(1);
    QVERIFY(runToEnd(study));
    QCOMPARE(study->runner().workers(), 1);
    const QByteArray one = study->results().csv();
    workers->setValue(std::min(3, cores));
    QVERIFY(runToEnd(study));
    QCOMPARE(study->runner().workers(), std::min(3, cores));
    QCOMPARE(study->results().csv(), one);
  }

  void cancelStopsTheRunsUnderWayAndSaysSo() {
    StudyWindow* study = openStudy();
    QVERIFY(study);
    // Two runs of ten million seconds each: hours, unless Cancel stops them where they are.
    setAxis(study, 1, "EdSpeed", int(TSpacing::List), "", "", "", QStringLiteral("2 3"));
    noSecondAxis(study);
    part<QLineEdit>(study, "RunSeconds")->setText(QStringLiteral("10000000"));
    QCOMPARE(study->plannedRuns(), std::optional<uint64_t>(2));
    QSignalSpy finished(study, &StudyWindow::studyFinished);
    QVERIFY(study->startRun());
    QTest::qWait(200);
    QVERIFY(study->isRunning());
    study->cancelRun();
    QVERIFY(part<QLabel>(study, "ProgressText")->text().startsWith(QStringLiteral("Cancelling")));
    QVERIFY(finished.wait(kStudyWait));
    QCOMPARE(study->results().rowCount(), 0);
    const QString said = part<QLabel>(study, "ProgressText")->text();
    QVERIFY2(said.startsWith(QStringLiteral("Cancelled: 0 of 2 runs kept")), qPrintable(said));
    QVERIFY2(said.contains(QStringLiteral("stopped")), qPrintable(said));
    // The plot says why it is empty, rather than inviting a first study.
    const QString note = TextsOf(painted(study->plotView(), 2000)).join(QLatin1Char(' '));
    QCOMPARE(note, QStringLiteral("No run of the study finished before it stopped: nothing to plot."));
    QVERIFY(part<QPushButton>(study, "Run")->isEnabled());
    QVERIFY(!part<QPushButton>(study, "Cancel")->isEnabled());
  }

  void thePngIsDrawnAtTheChosenSize() {
    StudyWindow* study = openStudy();
    QVERIFY(study);
    twoByThree(study);
    QVERIFY(runToEnd(study));
    auto* width = part<QSpinBox>(study, "PngWidth");
    auto* height = part<QSpinBox>(study, "PngHeight");
    QCOMPARE(width->value(), 0);  // as shown
    QCOMPARE(width->specialValueText(), QStringLiteral("as shown"));
    QTemporaryDir dir;
    width->setValue(1600);
    height->setValue(900);
    QCOMPARE(study->pngSize(), QSize(1600, 900));
    const QString file = dir.filePath(QStringLiteral("large.png"));
    QVERIFY(study->savePlotPng(file));
    const QImage png(file);
    QCOMPARE(png.size(), QSize(1600, 900));
    QCOMPARE(png.convertToFormat(QImage::Format_RGB32),
             study->renderPlot(QSize(1600, 900)).convertToFormat(QImage::Format_RGB32));
    // The picture is drawn anew at that size, not the view scaled: its six cells are there.
    RecordingCanvas canvas(1600, 900, 14);
    study->plotView()->paintOn(canvas);
    QVERIFY(TextsOf(canvas).contains(QStringLiteral("0.6")));
    // A side left as shown takes the view's.
    height->setValue(0);
    QCOMPARE(study->pngSize(), QSize(1600, study->plotView()->height()));
    QVERIFY(study->savePlotPng(file));
    QCOMPARE(QImage(file).size(), QSize(1600, study->plotView()->height()));
  }

  void theNotesOfAnEmptyPlotWrapInsideANarrowPlot() {
    StudyWindow* study = openStudy();
    QVERIFY(study);
    for (StudyPlotView* view : {study->plotView(), study->overlayView()}) {
      constexpr int kNarrow = 200;
      const RecordingCanvas canvas = painted(view, kNarrow, 300);
      const std::vector<TDrawCall> lines = canvas.CallsOf(TDrawKind::TextOut);
      QVERIFY2(lines.size() >= 3, qPrintable(TextsOf(canvas).join(QLatin1Char('|'))));
      for (const TDrawCall& line : lines) {
        QVERIFY2(line.X1 >= 0 && line.X1 + TextWidth(line.Text, line.FontSize) <= kNarrow, line.Text.c_str());
        QVERIFY(line.Y1 >= 0 && line.Y1 + 14 <= 300);
      }
      // Line after line, nothing lost: the words are those of the note on a wide plot.
      const QString wide = TextsOf(painted(view, 2000, 300)).join(QLatin1Char(' '));
      QCOMPARE(TextsOf(canvas).join(QLatin1Char(' ')), wide);
      QVERIFY(wide.size() > 40);
    }
  }

  void aStudyThatVariesNothingSaysSoInItsPlot() {
    StudyWindow* study = openStudy();
    QVERIFY(study);
    for (const char* field : {"AxisField1", "AxisField2"}) part<QComboBox>(study, field)->setCurrentIndex(0);
    part<QLineEdit>(study, "RunSeconds")->setText(QStringLiteral("1"));
    QCOMPARE(study->plannedRuns(), std::optional<uint64_t>(1));
    const QString before = TextsOf(painted(study->plotView(), 2000)).join(QLatin1Char(' '));
    QVERIFY2(before.startsWith(QStringLiteral("Set up a study and press Run")), qPrintable(before));
    QVERIFY(runToEnd(study));
    QCOMPARE(study->results().rowCount(), 1);
    const RecordingCanvas canvas = painted(study->plotView(), 2000);
    QCOMPARE(TextsOf(canvas).join(QLatin1Char(' ')),
             QStringLiteral("The study varies nothing: its one run is in the table."));
    study->plotView()->repaint();
    QVERIFY(study->plotView()->hits().empty());
  }

  void eachColumnsHintEndsWithThatColumnsValue() {
    StudyWindow* study = openStudy();
    QVERIFY(study);
    twoByThree(study);
    part<QCheckBox>(study, "StepOn")->setChecked(false);  // settling_time and the like stay empty
    QVERIFY(runToEnd(study));
    QTableView* view = study->table();
    QAbstractItemModel* table = view->model();
    const int axes = 2, columns = table->columnCount();
    const int metric = axes + 3;                          // run, the axes, status, then samples
    view->sortByColumn(metric + 1, Qt::DescendingOrder);  // by mean_error: the rows in another order
    for (int r = 0; r < table->rowCount(); ++r) {
      const QString run = table->index(r, 0).data().toString();
      for (int c = 0; c < columns; ++c) {
        const QStringList hint = table->index(r, c).data(Qt::ToolTipRole).toString().split(QLatin1Char('\n'));
        QCOMPARE(hint.value(0), QStringLiteral("Run %1").arg(run));
        // The axes and the status always, each as "name = cell".
        for (int a = 1; a <= axes + 1; ++a) {
          QCOMPARE(hint.value(a), QStringLiteral("%1 = %2").arg(table->headerData(a, Qt::Horizontal).toString(),
                                                                table->index(r, a).data().toString()));
        }
        if (c <= axes + 1) {
          QCOMPARE(hint.size(), axes + 2);  // the run, its values and its status say it all
          continue;
        }
        QCOMPARE(hint.size(), axes + 3);
        const QString cell = table->index(r, c).data().toString();
        QCOMPARE(hint.last(), QStringLiteral("%1 = %2").arg(table->headerData(c, Qt::Horizontal).toString(),
                                                            cell.isEmpty() ? QStringLiteral("(none)") : cell));
      }
    }
  }

  void tabGoesThroughTheControlsAsTheyAreSeen() {
    StudyWindow* study = openStudy();
    QVERIFY(study);
    twoByThree(study);  // the first axis a list (its row shown), the second a range
    QVERIFY(runToEnd(study));
    study->selectRun(1);  // every button enabled
    QApplication::processEvents();
    // The chain as Tab follows it, from the mode list at the top round to it again.
    QWidget* first = part<QComboBox>(study, "Mode");
    std::vector<QWidget*> chain;
    QWidget* w = first;
    do {
      // A spin box's own line edit is the box.
      const bool inner = qobject_cast<QAbstractSpinBox*>(w->parentWidget()) != nullptr;
      if (!inner && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(study) && w->isEnabled() &&
          w->window() == study) {
        chain.push_back(w);
      }
      w = w->nextInFocusChain();
    } while (w != first && chain.size() < 500);
    QStringList names;
    for (QWidget* c : chain) names << c->objectName();
    const QString said = names.join(QLatin1Char(' '));
    // Every control a user reaches, in the order they are seen ...
    for (const char* name :
         {"Mode",       "TakePanel",   "AxisField1", "AxisSpacing1", "AxisList1",  "AxisField2", "AxisSpacing2",
          "AxisFrom2",  "AxisTo2",     "AxisCount2", "AxisField3",   "AxisField4", "SeaStates",  "Design",
          "RunSeconds", "MeasureFrom", "MeasureTo",  "Band",         "StepOn",     "StepAt",     "StepTo",
          "Run",        "Workers",     "Metric",     "Difference",   "Table",      "Apply",      "SaveCsv",
          "SaveSvg",    "SavePng",     "SaveStudy",  "PngWidth",     "PngHeight"}) {
      QVERIFY2(names.contains(QString::fromLatin1(name)), qPrintable(QStringLiteral("%1 not in: %2").arg(name, said)));
    }
    // An axis of none offers nothing but its field.
    QVERIFY2(!names.contains(QStringLiteral("AxisFrom3")) && !names.contains(QStringLiteral("AxisSpacing4")),
             qPrintable(said));
    // ... the settings side first, then the results, each read line by line, left to right.
    const int right = study->table()->mapTo(study, QPoint(0, 0)).x();
    const auto at = [study](QWidget* c) { return QRect(c->mapTo(study, QPoint(0, 0)), c->size()); };
    bool onTheRight = false;
    for (size_t i = 1; i < chain.size(); ++i) {
      const QRect a = at(chain[i - 1]), b = at(chain[i]);
      const bool bRight = b.left() >= right - 4;
      if (bRight && !onTheRight) {
        onTheRight = true;  // the one step across, to the top of the results
        QVERIFY2(a.left() < right, qPrintable(said));
        continue;
      }
      QVERIFY2(bRight == onTheRight, qPrintable(QStringLiteral("back across at %1: %2").arg(names[int(i)], said)));
      const bool sameLine = std::abs(a.center().y() - b.center().y()) <= 8;
      QVERIFY2((sameLine && b.left() > a.left()) || b.center().y() > a.center().y() + 8,
               qPrintable(QStringLiteral("%1 before %2: %3").arg(names[int(i) - 1], names[int(i)], said)));
    }
    QVERIFY(onTheRight);
  }
};

QTEST_MAIN(StudyWindowTest)
#include "study_window_test.moc"
