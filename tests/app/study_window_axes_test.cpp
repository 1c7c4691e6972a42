// The Parameter study window's axes: the vane and the check boxes as axes, more than two axes
// (each a panel of the plot as the window shows it), the vane against a number as a line per
// vane, and the axes sampled by a Sobol design (its indices in the plot and in a table, as
// `vanesim-cli analyze` prints them for the saved files) or a Morris design (which refuses a list).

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

class StudyWindowAxesTest : public StudyWindowFixture {
  Q_OBJECT

 private slots:
  void init() {
    FFailures.clear();
    QVERIFY(openWindow());
  }
  void cleanup() { closeWindow(); }

  void theVaneAndTheCheckBoxesAreAxesAndMoreThanTwoOfThem() {
    StudyWindow* study = openStudy();
    QVERIFY(study);
    setWordAxis(study, 1, "Vane");
    setWordAxis(study, 2, "CbWave");
    // A word axis is a list of its values, offered whole, its spacing fixed.
    QCOMPARE(part<QLineEdit>(study, "AxisList1")->text(), QStringLiteral("USU USD"));
    QCOMPARE(part<QLineEdit>(study, "AxisList2")->text(), QStringLiteral("0 1"));
    QVERIFY(part<QLineEdit>(study, "AxisList1")->isVisible());
    QVERIFY(!part<QComboBox>(study, "AxisSpacing1")->isEnabled());
    QVERIFY(!part<QLineEdit>(study, "AxisFrom2")->isEnabled());
    // Its row shows no range: the numbers there were another field's. They come back with a
    // numeric field, and go again with a word axis.
    const auto rangeShown = [&](int k) {
      QStringList shown;
      for (const char* editor : {"AxisFrom", "AxisTo", "AxisCount"}) {
        auto* edit = part<QLineEdit>(study, (editor + QByteArray::number(k)).constData());
        if (edit->isVisible()) shown << edit->text();
      }
      return shown;
    };
    QCOMPARE(rangeShown(1), QStringList());
    QCOMPARE(rangeShown(2), QStringList());
    setAxis(study, 2, "EdHeel", int(TSpacing::Linear), QStringLiteral("0"), QStringLiteral("10"), QStringLiteral("3"));
    QCOMPARE(rangeShown(2), (QStringList{"0", "10", "3"}));
    setWordAxis(study, 2, "CbWave");
    QCOMPARE(rangeShown(2), QStringList());
    setWordAxis(study, 1, "EdSpeed");
    QCOMPARE(rangeShown(1), (QStringList{"1", "5", "5"}));
    setWordAxis(study, 1, "Vane");
    setAxis(study, 3, "EdWindSpeed", int(TSpacing::List), "", "", "", QStringLiteral("4 8"));
    part<QLineEdit>(study, "RunSeconds")->setText(QStringLiteral("1"));
    QCOMPARE(study->plannedRuns(), std::optional<uint64_t>(8));
    const QStringList lines = QString::fromStdString(study->studyText()).split(QLatin1Char('\n'));
    QVERIFY(lines.contains(QStringLiteral("vary Vane USU USD")));
    QVERIFY(lines.contains(QStringLiteral("vary CbWave 0 1")));
    QVERIFY(lines.contains(QStringLiteral("vary EdWindSpeed 4 8")));
    // The base's own vane and box would undo the axes: they are not set again.
    QVERIFY(!lines.contains(QStringLiteral("set RbUSU 1")));
    QVERIFY(!lines.contains(QStringLiteral("set CbWave 0")));
    // A fourth axis multiplies the runs; a field varied twice is named at its axis.
    setAxis(study, 4, "EdHeel", int(TSpacing::Linear), QStringLiteral("0"), QStringLiteral("10"), QStringLiteral("3"));
    QCOMPARE(study->plannedRuns(), std::optional<uint64_t>(24));
    setAxis(study, 4, "EdWindSpeed", int(TSpacing::List), "", "", "", QStringLiteral("2"));
    QVERIFY(!study->plannedRuns());
    QVERIFY2(part<QLabel>(study, "RunCount")->text().startsWith(QStringLiteral("Fourth axis: ")),
             qPrintable(part<QLabel>(study, "RunCount")->text()));
    part<QComboBox>(study, "AxisField4")->setCurrentIndex(0);
    // A value the box does not take is refused at its axis.
    part<QLineEdit>(study, "AxisList2")->setText(QStringLiteral("0 2"));
    QVERIFY(part<QLabel>(study, "RunCount")->text().startsWith(QStringLiteral("Second axis: ")));
    part<QLineEdit>(study, "AxisList2")->setText(QStringLiteral("0 1"));

    QVERIFY(runToEnd(study));
    QCOMPARE(study->results().rowCount(), 8);
    QCOMPARE(study->table()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Vane"));
    // Apply sets the vane and the box as a click would, and types the field: run 5 is USD, 0, 8.
    study->selectRun(5);
    QTest::mouseClick(part<QPushButton>(study, "Apply"), Qt::LeftButton);
    QVERIFY(control<QRadioButton>("RbUSD")->isChecked());
    QVERIFY(!control<QCheckBox>("CbWave")->isChecked());
    QCOMPARE(text("EdWindSpeed"), QStringLiteral("8"));
    study->selectRun(2);  // USU, 1, 4
    QTest::mouseClick(part<QPushButton>(study, "Apply"), Qt::LeftButton);
    QVERIFY(control<QRadioButton>("RbUSU")->isChecked());
    QVERIFY(control<QCheckBox>("CbWave")->isChecked());
    QVERIFY(FErrors.isEmpty());
  }

  // Four axes in the plot as the window shows it, at its own size: a panel per axis, each with
  // its title and its points, not rows too low to draw in.
  void fourAxesAreFourPanelsInThePlotAsShown() {
    StudyWindow* study = openStudy();
    QVERIFY(study);
    setAxis(study, 1, "EdSpeed", int(TSpacing::List), "", "", "", QStringLiteral("2 4"));
    setAxis(study, 2, "EdTcVRot", int(TSpacing::List), "", "", "", QStringLiteral("2 8"));
    setWordAxis(study, 3, "CbWave");
    setWordAxis(study, 4, "Vane");
    part<QLineEdit>(study, "RunSeconds")->setText(QStringLiteral("1"));
    QCOMPARE(study->plannedRuns(), std::optional<uint64_t>(16));
    QVERIFY(runToEnd(study));
    StudyPlotView* view = study->plotView();
    QVERIFY(view->width() < 2 * kMinPanelWidth);  // too narrow for two panels of their liking
    const QStringList texts = TextsOf(painted(view, view->width(), view->height()));
    for (const char* name : {"(EdSpeed)", "(EdTcVRot)", "(CbWave)", "(Vane)"}) {
      QVERIFY2(
          std::any_of(texts.begin(), texts.end(), [&](const QString& t) { return t.endsWith(QLatin1String(name)); }),
          qPrintable(QStringLiteral("%1 not in: %2").arg(QLatin1String(name), texts.join(QLatin1Char('|')))));
    }
  }

  void theVaneAgainstANumberIsPlottedAsALinePerVane() {
    StudyWindow* study = openStudy();
    QVERIFY(study);
    setWordAxis(study, 1, "Vane");
    setAxis(study, 2, "EdWindSpeed", int(TSpacing::List), "", "", "", QStringLiteral("4 8 12"));
    part<QLineEdit>(study, "RunSeconds")->setText(QStringLiteral("2"));
    QVERIFY(runToEnd(study));
    const QStringList texts = TextsOf(painted(study->plotView(), 900, 500));
    QVERIFY2(texts.contains(QStringLiteral("Vane=USU")) && texts.contains(QStringLiteral("Vane=USD")),
             qPrintable(texts.join(QLatin1Char('|'))));
    QVERIFY(!texts.contains(QStringLiteral("no data")));
  }

  // A Sobol design over two fields: the run count the design makes, the study file vanesim-cli
  // runs, and once the runs are done the analysis of the chosen metric in the plot and in the
  // table of indices, the same numbers as `vanesim-cli analyze` prints for the saved files.
  void aSobolDesignShowsItsIndicesOnceTheRunsAreDone() {
    StudyWindow* study = openStudy();
    QVERIFY(study);
    setAxis(study, 1, "EdSpeed", int(TSpacing::Linear), QStringLiteral("2"), QStringLiteral("5"), QStringLiteral("5"));
    setAxis(study, 2, "EdTcTrnChange", int(TSpacing::Linear), QStringLiteral("0,1"), QStringLiteral("0,4"),
            QStringLiteral("5"));
    part<QLineEdit>(study, "RunSeconds")->setText(QStringLiteral("5"));
    QCOMPARE(study->plannedRuns(), std::optional<uint64_t>(25));
    auto* design = part<QComboBox>(study, "Design");
    design->setCurrentIndex(design->findData(int(TStudyDesignKind::Sobol)));
    // A count that is no power of two is replaced by one; then 16 base samples, which the
    // number's label says it counts (the runs are more).
    QCOMPARE(part<QLineEdit>(study, "DesignRuns")->text(), QStringLiteral("256"));
    QCOMPARE(part<QLabel>(study, "DesignRunsLabel")->text(), QStringLiteral("Base samples"));
    part<QLineEdit>(study, "DesignRuns")->setText(QStringLiteral("16"));
    // 16 base samples of 2 + 2 runs; the axes' counts are not used.
    QCOMPARE(study->plannedRuns(), std::optional<uint64_t>(64));
    QVERIFY(!part<QLineEdit>(study, "AxisCount1")->isEnabled());
    QVERIFY(!part<QSpinBox>(study, "SeaStates")->isEnabled());
    QVERIFY(
        study->studyText().find("vary EdSpeed range 2 5 2\nvary EdTcTrnChange range 0,1 0,4 2\ncombine sobol 16 1\n") !=
        std::string::npos);
    auto* indices = part<QTableWidget>(study, "Indices");
    QVERIFY(!indices->isVisibleTo(study));
    QVERIFY(runToEnd(study));
    // The design's name is shown whole, not cut to "Sobol indi" beside "base samples".
    QVERIFY2(design->width() >= design->sizeHint().width(),
             qPrintable(QStringLiteral("%1 of %2 pixels").arg(design->width()).arg(design->sizeHint().width())));

    const TStudyAnalysis* analysis = study->shownAnalysis();
    QVERIFY(analysis);
    QCOMPARE(analysis->Kind, TAnalysisKind::Sobol);
    QCOMPARE(analysis->Metrics.size(), size_t(1));
    QCOMPARE(analysis->Metrics[0].Metric, std::string("rms_error"));
    QCOMPARE(analysis->Metrics[0].Used + analysis->Metrics[0].LeftOut, uint64_t(16));
    QVERIFY(indices->isVisibleTo(study));
    QCOMPARE(indices->rowCount(), 2);
    QCOMPARE(indices->horizontalHeaderItem(1)->text(), QStringLiteral("S1"));
    QCOMPARE(indices->horizontalHeaderItem(4)->text(), QStringLiteral("ST"));
    QVERIFY(part<QLabel>(study, "IndicesHeading")->text().startsWith(QStringLiteral("rms_error: Sobol indices from ")));

    // The saved study and rows analysed by vanesim-cli: its table holds the window's cells.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("sobol.vsc")), csv = dir.filePath(QStringLiteral("rows.csv"));
    QVERIFY(study->saveStudyFile(file));
    QVERIFY(study->saveCsv(csv));
    QProcess cli;
    cli.start(QStringLiteral(VANESIM_CLI_PATH),
              {QStringLiteral("analyze"), file, csv, QStringLiteral("--metric"), QStringLiteral("rms_error")});
    QVERIFY(cli.waitForFinished(kStudyWait));
    QCOMPARE(cli.exitCode(), 0);
    const QStringList lines = QString::fromUtf8(cli.readAllStandardOutput()).split(QLatin1Char('\n'));
    QCOMPARE(lines[0], part<QLabel>(study, "IndicesHeading")->text());
    for (int r = 0; r < indices->rowCount(); ++r) {
      QStringList cells;
      for (int c = 0; c < indices->columnCount(); ++c) cells << indices->item(r, c)->text();
      QCOMPARE(lines[2 + r].split(QLatin1Char(' '), Qt::SkipEmptyParts), cells);
    }

    // The plot is the analysis's picture; another metric is analysed when chosen.
    const QString svg = dir.filePath(QStringLiteral("plot.svg"));
    QVERIFY(study->savePlotSvg(svg));
    QVERIFY(ReadAll(svg).contains(QStringLiteral(">Sobol indices of rms_error [deg]<")));
    part<QComboBox>(study, "Metric")->setCurrentText(QStringLiteral("max_error"));
    QVERIFY(part<QLabel>(study, "IndicesHeading")->text().startsWith(QStringLiteral("max_error: ")));
    QCOMPARE(study->shownAnalysis()->Metrics[0].Metric, std::string("max_error"));

    // A grid study again hides the table.
    design->setCurrentIndex(design->findData(int(TStudyDesignKind::Grid)));
    QCOMPARE(part<QLabel>(study, "DesignRunsLabel")->text(), QStringLiteral("Runs"));
    QVERIFY(runToEnd(study));
    QVERIFY(!indices->isVisibleTo(study));
    QVERIFY(study->shownAnalysis() == nullptr);
  }

  void aMorrisDesignShowsItsEffectsAndRefusesAList() {
    StudyWindow* study = openStudy();
    QVERIFY(study);
    setAxis(study, 1, "EdSpeed", int(TSpacing::Linear), QStringLiteral("2"), QStringLiteral("5"), QStringLiteral("5"));
    setAxis(study, 2, "EdTcVRot", int(TSpacing::List), "", "", "", QStringLiteral("1 3 10"));
    part<QLineEdit>(study, "RunSeconds")->setText(QStringLiteral("5"));
    auto* design = part<QComboBox>(study, "Design");
    design->setCurrentIndex(design->findData(int(TStudyDesignKind::Morris)));
    QCOMPARE(part<QLabel>(study, "DesignRunsLabel")->text(), QStringLiteral("Trajectories"));
    part<QLineEdit>(study, "DesignRuns")->setText(QStringLiteral("6"));
    // A design samples ranges: the list is refused before any run, at its axis.
    QVERIFY(!study->plannedRuns());
    QVERIFY(
        part<QLabel>(study, "RunCount")->text().startsWith(QStringLiteral("Second axis: a Sobol or Morris design")));
    setAxis(study, 2, "EdTcVRot", int(TSpacing::Log), QStringLiteral("1"), QStringLiteral("10"), QString());
    QCOMPARE(study->plannedRuns(), std::optional<uint64_t>(18));
    QVERIFY(runToEnd(study));
    const TStudyAnalysis* analysis = study->shownAnalysis();
    QVERIFY(analysis);
    QCOMPARE(analysis->Kind, TAnalysisKind::Morris);
    auto* indices = part<QTableWidget>(study, "Indices");
    QCOMPARE(indices->rowCount(), 2);
    QCOMPARE(indices->horizontalHeaderItem(1)->text(), QStringLiteral("mu*"));
  }
};

QTEST_MAIN(StudyWindowAxesTest)
#include "study_window_axes_test.moc"
