// The chart's context menu: PNG, SVG and CSV files that the readers accept, the clipboard, a
// history that no export empties, and a failed write that names the file and loses nothing; the
// chart reached by keyboard, its focus frame, and SVG text placed as on screen.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QXmlStreamReader>
#include <algorithm>
#include <cstring>
#include <memory>

#include "chart_export.h"
#include "error_reporter.h"
#include "form1.h"
#include "main_window.h"
#include "paint_box.h"
#include "qpainter_canvas.h"
#include "samples_csv.h"
#include "svg_canvas.h"
#include "window_fixture.h"

namespace {

bool SameBits(Extended a, Extended b) { return std::memcmp(&a, &b, 10) == 0; }

struct TextCell {
  QString Text;
  QPoint Corner;  // the cell's top left corner
  int Height = 0;
};

// Passes a paint on to a QPainter canvas and keeps each text's cell.
class TextSpy final : public Canvas {
 public:
  Canvas* FInner = nullptr;
  QList<TextCell> FCells;

  int Width() const override { return FInner->Width(); }
  int Height() const override { return FInner->Height(); }
  void FillRect(int l, int t, int r, int b) override { FInner->FillRect(l, t, r, b); }
  void SetBrushColor(TColor c) override { FInner->SetBrushColor(c); }
  void SetPenColor(TColor c) override { FInner->SetPenColor(c); }
  void MoveTo(int x, int y) override { FInner->MoveTo(x, y); }
  void LineTo(int x, int y) override { FInner->LineTo(x, y); }
  void SetFontColor(TColor c) override { FInner->SetFontColor(c); }
  void SetFontSize(int points) override { FInner->SetFontSize(points); }
  void TextOut(int x, int y, std::string_view text) override {
    FInner->TextOut(x, y, text);
    FCells.append({QString::fromUtf8(text.data(), qsizetype(text.size())), QPoint(x, y), FInner->TextHeight(text)});
  }
  int TextHeight(std::string_view text) override { return FInner->TextHeight(text); }
};

// The SVG's texts, each with the background rectangle written just before it.
QList<TextCell> SvgTexts(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QXmlStreamReader xml(&file);
  QList<TextCell> cells;
  TextCell last;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    const QXmlStreamAttributes a = xml.attributes();
    if (xml.name() == u"rect") {
      last.Corner = QPoint(a.value("x").toInt(), a.value("y").toInt());
      last.Height = a.value("height").toInt();
    } else if (xml.name() == u"text") {
      last.Text = xml.readElementText();
      cells.append(last);
    }
  }
  return cells;
}

}  // namespace

class ChartExportTest : public WindowFixture {
  Q_OBJECT

 private:
  QStringList FFailures;
  QString FAnswer;  // what the file dialog "returns"
  QTemporaryDir FDir;

  ChartExport& exporter() { return FWindow->chartExport(); }
  static QString focusName() {
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QString("(none)");
  }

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
    QCOMPARE(pb->focusPolicy(), Qt::StrongFocus);
    QStringList texts;
    for (QAction* a : pb->actions()) texts << a->text();
    // The chart's own entries come first; other parts of the window add theirs below.
    QCOMPARE(texts.mid(0, 4), (QStringList{"Save chart as PNG\u2026", "Save chart as SVG\u2026",
                                           "Export samples as CSV\u2026", "Copy chart"}));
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

  // ---- The chart by keyboard ----

  // The window opens with the panel's first control focused; Tab leads from the panel's last
  // control to the chart and on to the panel again, Shift+Tab back.
  void chartJoinsTheTabChain() {
    FWindow->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(FWindow.get()));
    QCOMPARE(focusName(), QString("Button1"));
    const struct {
      const char* From;
      Qt::Key Key;
      const char* To;
    } moves[] = {{"EdTimeStep", Qt::Key_Tab, "Pb"},
                 {"Pb", Qt::Key_Tab, "Button1"},
                 {"Button1", Qt::Key_Backtab, "Pb"},
                 {"Pb", Qt::Key_Backtab, "EdTimeStep"}};
    for (const auto& move : moves) {
      control<QWidget>(move.From)->setFocus(Qt::TabFocusReason);
      QTest::keyClick(QApplication::focusWidget(), move.Key);
      QVERIFY2(focusName() == move.To, qPrintable(QString("%1 -> %2, not %3").arg(move.From, move.To, focusName())));
    }
  }

  // Tabbed into, the chart takes Ctrl+S and Ctrl+C.
  void shortcutsAfterTabbingIn() {
    step(20);
    FWindow->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(FWindow.get()));
    control<QWidget>("EdTimeStep")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    PaintBox* pb = FWindow->paintBox();
    QVERIFY(pb->hasFocus());
    FAnswer = FDir.filePath("tabbed.png");
    QTest::keyClick(pb, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!QImage(FAnswer).isNull());
    QApplication::clipboard()->clear();
    QTest::keyClick(pb, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->image().size(), pb->size());
  }

  // The menu key and Shift+F10 open the chart's menu, inside the chart; other keys do not.
  void keyboardOpensTheMenu_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("opens");
    // clang-format off: one data row a line
    QTest::newRow("menu key") << int(Qt::Key_Menu) << int(Qt::NoModifier) << true;
    QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier) << true;
    QTest::newRow("F10 alone") << int(Qt::Key_F10) << int(Qt::NoModifier) << false;
    QTest::newRow("Ctrl+Shift+F10") << int(Qt::Key_F10) << int(Qt::ControlModifier | Qt::ShiftModifier) << false;
    // clang-format on
  }
  void keyboardOpensTheMenu() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, opens);
    PaintBox* pb = FWindow->paintBox();
    FWindow->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(FWindow.get()));
    pb->setFocus(Qt::TabFocusReason);
    QStringList entries;
    QPoint where;
    // The menu runs its own event loop: it is read and closed from inside it.
    QTimer poll;
    poll.setInterval(5);
    connect(&poll, &QTimer::timeout, this, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (menu == nullptr) return;
      for (QAction* a : menu->actions()) entries << a->text();
      where = pb->mapFromGlobal(menu->pos());
      menu->close();
      poll.stop();
    });
    poll.start();
    QTimer::singleShot(300, &poll, &QTimer::stop);
    QTest::keyClick(pb, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTRY_VERIFY(!poll.isActive());
    if (!opens) {
      QVERIFY(entries.isEmpty());
      return;
    }
    QCOMPARE(entries.mid(0, 4), (QStringList{"Save chart as PNG\u2026", "Save chart as SVG\u2026",
                                             "Export samples as CSV\u2026", "Copy chart"}));
    QVERIFY2(pb->rect().contains(where), qPrintable(QString("%1,%2").arg(where.x()).arg(where.y())));
  }

  // With the focus the chart wears a thin frame on its edge; inside it the picture is the same,
  // and the exports never show the frame.
  void focusFrameOnScreenOnly() {
    step(60);
    PaintBox* pb = FWindow->paintBox();
    FWindow->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(FWindow.get()));
    control<QWidget>("EdSetCourse")->setFocus();
    const QImage unfocused = pb->grab().toImage().convertToFormat(QImage::Format_RGB32);
    pb->setFocus(Qt::TabFocusReason);
    QVERIFY(pb->hasFocus());
    const QImage focused = pb->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb frame = pb->focusFrameColor().rgb();
    const int w = focused.width(), h = focused.height();
    for (int x = 0; x < w; ++x) {
      QCOMPARE(focused.pixel(x, 0), frame);
      QCOMPARE(focused.pixel(x, h - 1), frame);
    }
    for (int y = 0; y < h; ++y) {
      QCOMPARE(focused.pixel(0, y), frame);
      QCOMPARE(focused.pixel(w - 1, y), frame);
    }
    QCOMPARE(focused.copy(1, 1, w - 2, h - 2), unfocused.copy(1, 1, w - 2, h - 2));
    QVERIFY(focused != unfocused);
    QCOMPARE(exporter().renderImage().convertToFormat(QImage::Format_RGB32), unfocused);
    const QString path = FDir.filePath("focused.png");
    QVERIFY(exporter().savePng(path));
    QCOMPARE(QImage(path).convertToFormat(QImage::Format_RGB32), unfocused);
    // Losing the focus takes the frame away again.
    control<QWidget>("EdSetCourse")->setFocus();
    QCOMPARE(pb->grab().toImage().convertToFormat(QImage::Format_RGB32), unfocused);
  }

  // ---- SVG text where the screen puts it ----

  // Every text of the SVG (the descriptive line below the banner among them) has its cell where
  // the QPainter canvas of the same chart puts it, and as high; the screen font's 8-point line
  // is not the fixed 13 pixels, so the file's own figures would place it elsewhere.
  void svgTextStandsWhereTheScreenPutsIt() {
    step(80);
    PaintBox* pb = FWindow->paintBox();
    QImage image(pb->size(), QImage::Format_RGB32);
    TextSpy spy;
    {
      QPainter painter(&image);
      QPainterCanvas screen(painter, pb->width(), pb->height(), pb->brushColor(), pb->font());
      spy.FInner = &screen;
      FWindow->model().PaintCopy(spy);
    }
    const QString path = FDir.filePath("texts.svg");
    QVERIFY(exporter().saveSvg(path));
    const QList<TextCell> file = SvgTexts(path);
    QVERIFY(file.size() > 20);
    QCOMPARE(file.size(), spy.FCells.size());
    for (qsizetype i = 0; i < file.size(); ++i) {
      QCOMPARE(file[i].Text, spy.FCells[i].Text);
      QCOMPARE(file[i].Corner, spy.FCells[i].Corner);
      QCOMPARE(file[i].Height, spy.FCells[i].Height);
    }
    const auto description = std::find_if(file.begin(), file.end(), [](const TextCell& cell) {
      return cell.Text.startsWith("Program for time simulation");
    });
    QVERIFY(description != file.end());
    QFont font = pb->font();
    QCOMPARE(description->Corner, QPoint(10, 2 * QFontMetrics(font, pb).height() + 30));
    QVERIFY(QFontMetrics(font, pb).height() != SvgCanvas::TextHeightForPoints(8));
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
