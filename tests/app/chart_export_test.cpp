// The chart's context menu: PNG, SVG and CSV files that the readers accept, the clipboard, a
// history that no export empties, and a failed write that names the file and loses nothing.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <memory>

#include "chart_export.h"
#include "error_reporter.h"
#include "form1.h"
#include "main_window.h"
#include "paint_box.h"
#include "samples_csv.h"
#include "window_fixture.h"

namespace {

bool SameBits(Extended a, Extended b) { return std::memcmp(&a, &b, 10) == 0; }

}  // namespace

class ChartExportTest : public WindowFixture {
  Q_OBJECT

 private:
  QStringList FFailures;
  QString FAnswer;  // what the file dialog "returns"
  QTemporaryDir FDir;

  ChartExport& exporter() { return FWindow->chartExport(); }

 private slots:
  void init() {
    FFailures.clear();
    QVERIFY(openWindow());
    exporter().setShowFailure([this](const QString&, const QString& m) { FFailures << m; });
    exporter().setAskFileName([this](const QString&, const QString&, const QString&) { return FAnswer; });
  }
  void cleanup() { closeWindow(); }

  void menuEntries() {
    PaintBox* pb = FWindow->paintBox();
    QCOMPARE(pb->contextMenuPolicy(), Qt::ActionsContextMenu);
    QCOMPARE(pb->focusPolicy(), Qt::ClickFocus);
    QStringList texts;
    for (QAction* a : pb->actions()) texts << a->text();
    QCOMPARE(texts, (QStringList{"Save chart as PNG\u2026", "Save chart as SVG\u2026", "Export samples as CSV\u2026",
                                 "Copy chart"}));
    QCOMPARE(exporter().savePngAction()->shortcut(), QKeySequence(QKeySequence::Save));
    QCOMPARE(exporter().copyAction()->shortcut(), QKeySequence(QKeySequence::Copy));
    QCOMPARE(exporter().copyAction()->shortcutContext(), Qt::WidgetShortcut);
  }

  // Ctrl+S saves the chart while the chart has the focus; in a field the keys stay the field's.
  void shortcutsOnlyWithChartFocus() {
    step(20);
    FAnswer = FDir.filePath("shortcut.png");
    auto* field = FWindow->findChild<QWidget*>("EdSetCourse");
    field->setFocus();
    QTest::keyClick(field, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!QFile::exists(FAnswer));
    PaintBox* pb = FWindow->paintBox();
    QTest::mouseClick(pb, Qt::LeftButton, {}, QPoint(100, 100));  // a click gives the chart the focus
    QVERIFY(pb->hasFocus());
    QTest::keyClick(pb, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(QFile::exists(FAnswer));
    QVERIFY(!QImage(FAnswer).isNull());
  }

  // Through the menu action: the CSV holds the history bit for bit.
  void csvThroughTheMenu() {
    step(40);
    FAnswer = FDir.filePath("samples.csv");
    exporter().exportCsvAction()->trigger();
    TSamplesCsv read;
    const std::optional<TIoError> error = ReadSamplesCsvFile(FAnswer.toStdString(), read);
    QVERIFY2(!error, error ? error->Message().c_str() : "");
    const TDScol& history = FWindow->model().Samples();
    QCOMPARE(read.Samples.Count(), history.Count());
    QVERIFY(history.Count() > 10);
    for (size_t k = 0; k < history.Count(); ++k) {
      QVERIFY(SameBits(read.Samples.Items(k).Course, history.Items(k).Course));
      QVERIFY(SameBits(read.Samples.Items(k).VaneRot, history.Items(k).VaneRot));
    }
  }

  void cancelledDialogWritesNothing() {
    const QStringList before = QDir(FDir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
    FAnswer.clear();
    exporter().savePngAction()->trigger();
    exporter().saveSvgAction()->trigger();
    exporter().exportCsvAction()->trigger();
    QVERIFY(FFailures.isEmpty());
    QCOMPARE(QDir(FDir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), before);
  }

  // The picture file equals what the box shows.
  void pngMatchesScreen() {
    step(60);
    const QImage screen = FWindow->paintBox()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QString path = FDir.filePath("chart.png");
    QVERIFY(exporter().savePng(path));
    QImage file(path);
    QVERIFY(!file.isNull());
    QCOMPARE(file.convertToFormat(QImage::Format_RGB32), screen);
  }

  void svgIsADocument() {
    step(30);
    const QString path = FDir.filePath("chart.svg");
    FAnswer = path;
    exporter().saveSvgAction()->trigger();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY(text.startsWith("<?xml"));
    QVERIFY(text.contains("<svg"));
    QVERIFY(text.trimmed().endsWith("</svg>"));
    QVERIFY(text.contains("width=\"1236\""));
  }

  // A paint wraps a history wider than the box; exports draw from a copy and keep it.
  void exportsNeverEmptyTheHistory() {
    FWindow->resize(300, 540);
    QCOMPARE(FWindow->paintBox()->width(), 300);
    step(600);
    const size_t before = FWindow->model().Samples().Count();
    QVERIFY(before > 301);
    QVERIFY(exporter().savePng(FDir.filePath("wide.png")));
    QVERIFY(exporter().saveSvg(FDir.filePath("wide.svg")));
    exporter().copyChart();
    QCOMPARE(FWindow->model().Samples().Count(), before);
    QVERIFY(exporter().exportCsv(FDir.filePath("wide.csv")));
    TSamplesCsv read;
    QVERIFY(!ReadSamplesCsvFile(FDir.filePath("wide.csv").toStdString(), read));
    QCOMPARE(read.Samples.Count(), before);
  }

  // A window narrowed until the chart has no width: the picture is still one pixel wide, as
  // high as the box, and the SVG is a document of no width.
  void chartOfNoWidthGivesOnePixelColumn() {
    step(20);
    FWindow->resize(0, 540);
    QTRY_COMPARE(FWindow->paintBox()->width(), 0);
    const int height = FWindow->paintBox()->height();
    QVERIFY(height > 0);
    const QString png = FDir.filePath("narrow.png");
    QVERIFY(exporter().savePng(png));
    QCOMPARE(QImage(png).size(), QSize(1, height));
    exporter().copyChart();
    QCOMPARE(QApplication::clipboard()->image().size(), QSize(1, height));
    const QString svg = FDir.filePath("narrow.svg");
    QVERIFY(exporter().saveSvg(svg));
    QFile file(svg);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY(text.contains("width=\"0\""));
    QVERIFY(text.trimmed().endsWith("</svg>"));
    QVERIFY(FErrors.isEmpty());
    QVERIFY(FFailures.isEmpty());
  }

  void copyPutsTheChartOnTheClipboard() {
    step(20);
    exporter().copyAction()->trigger();
    const QImage image = QApplication::clipboard()->image();
    QCOMPARE(image.size(), FWindow->paintBox()->size());
  }

  // A path under a regular file cannot be created, even by root: each export reports the file
  // and the reason, and the history stays.
  void failedWriteIsReported_data() {
    QTest::addColumn<int>("which");
    // clang-format off: one data row a line
    QTest::newRow("png") << 0;
    QTest::newRow("svg") << 1;
    QTest::newRow("csv") << 2;
    // clang-format on
  }
  void failedWriteIsReported() {
    QFETCH(int, which);
    step(30);
    const size_t before = FWindow->model().Samples().Count();
    const QString blocker = FDir.filePath("plain-file");
    {
      QFile f(blocker);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("x");
    }
    FAnswer = blocker + "/chart.out";
    QAction* actions[] = {exporter().savePngAction(), exporter().saveSvgAction(), exporter().exportCsvAction()};
    actions[which]->trigger();
    QCOMPARE(FFailures.size(), 1);
    QVERIFY2(FFailures.first().contains(QDir::toNativeSeparators(FAnswer)), qPrintable(FFailures.first()));
    // The reason follows the file name.
    QVERIFY2(FFailures.first().size() > FAnswer.size() + 20, qPrintable(FFailures.first()));
    QCOMPARE(FWindow->model().Samples().Count(), before);
    QVERIFY(FErrors.isEmpty());
  }
};

QTEST_MAIN(ChartExportTest)
#include "chart_export_test.moc"
