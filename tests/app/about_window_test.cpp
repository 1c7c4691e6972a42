// The About window as the user meets it: hidden at start, one window brought to the front on
// every request, a memo that shows the text unwrapped and cannot be changed, closing that only
// hides, and an open About window that does not keep the program alive.

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

#include <memory>

#include "about_text.h"
#include "about_window.h"
#include "app_font.h"
#include "app_windows.h"
#include "form1.h"
#include "main_window.h"

namespace {

QString JoinedAboutText() {
  const std::string text = AboutTextJoined();
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString LongestLine() {
  QString longest;
  for (std::string_view line : AboutText()) {
    const QString s = QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
    if (s.size() > longest.size()) longest = s;
  }
  return longest;
}

int TopLevelAboutWindows() {
  int count = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<TaFAbout*>(w)) ++count;
  return count;
}

}  // namespace

class AboutWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void createdHiddenWithItsCaptionSizeAndIcon() {
    TaFAbout about;
    QVERIFY(!about.isVisible());
    QCOMPARE(about.windowTitle(), QStringLiteral("About"));
    QCOMPARE(about.objectName(), QStringLiteral("aFAbout"));
    QVERIFY(about.isWindow());
    QCOMPARE(about.size(), QSize(607, 621));
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    QCOMPARE(about.size(), QSize(607, 621));
    const QIcon icon = about.windowIcon();
    QVERIFY(!icon.isNull());
    QVERIFY(!icon.pixmap(16, 16).isNull());
    QVERIFY(!icon.pixmap(256, 256).isNull());
    // The drawing itself, not an empty image: an opaque middle, the round corners left clear.
    const QImage drawn = icon.pixmap(64, 64).toImage();
    QCOMPARE(drawn.size(), QSize(64, 64));
    QCOMPARE(qAlpha(drawn.pixel(32, 32)), 255);
    QCOMPARE(qAlpha(drawn.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(drawn.pixel(63, 63)), 0);
  }

  void memoFillsTheWindowUnframedOnCream() {
    TaFAbout about;
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    QPlainTextEdit* memo = about.memo();
    QCOMPARE(memo->objectName(), QStringLiteral("Me"));
    QCOMPARE(about.findChildren<QPlainTextEdit*>().size(), qsizetype(1));
    QCOMPARE(memo->geometry(), about.rect());
    QCOMPARE(memo->frameWidth(), 0);
    QCOMPARE(memo->palette().color(QPalette::Base), QColor(255, 251, 240));
    // The window font (Tahoma 8 pt) even though the application's default font differs.
    QCOMPARE(about.font(), WindowFont());
    QCOMPARE(memo->font(), WindowFont());
    // What is painted, not only the palette: a pixel of the empty area below the last line.
    const QImage shot = memo->viewport()->grab().toImage();
    QCOMPARE(QColor(shot.pixel(shot.width() - 2, shot.height() - 2)), QColor(255, 251, 240));
    // Follows the window's size.
    about.resize(400, 300);
    QTRY_COMPARE(memo->geometry(), about.rect());
  }

  void memoHoldsTheTextOneLinePerEntry() {
    TaFAbout about;
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    QPlainTextEdit* memo = about.memo();
    QCOMPARE(memo->toPlainText(), JoinedAboutText());
    QCOMPARE(memo->blockCount(), static_cast<int>(AboutText().size()));
    QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::NoWrap);
    for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next())
      QVERIFY2(block.layout()->lineCount() <= 1, qPrintable(block.text()));
  }

  // The explanation is broken into lines that read without scrolling sideways at the design
  // size; only the equations may be wider.
  void proseFitsTheWindowWidth() {
    if (QFontInfo(WindowFont()).family() != QStringLiteral("Tahoma"))
      QSKIP("no Tahoma-compatible face here: the widths are those of another font");
    TaFAbout about;
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    QPlainTextEdit* memo = about.memo();
    const int room = memo->viewport()->width() - 2 * static_cast<int>(memo->document()->documentMargin());
    const QFontMetrics metrics(memo->font());
    for (std::string_view line : AboutText()) {
      if (line == "Used mathematics:") break;
      const QString s = QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
      QVERIFY2(metrics.horizontalAdvance(s) <= room, qPrintable(s));
    }
  }

  void bothScrollBarsAlwaysShownAndNarrowingScrollsSideways() {
    TaFAbout about;
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    QPlainTextEdit* memo = about.memo();
    QVERIFY(memo->horizontalScrollBar()->isVisible());
    QVERIFY(memo->verticalScrollBar()->isVisible());
    const int longest = memo->fontMetrics().horizontalAdvance(LongestLine());
    about.resize(longest / 2, 300);
    QTRY_VERIFY(memo->horizontalScrollBar()->maximum() > 0);
    QVERIFY(memo->horizontalScrollBar()->isVisible());
    for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next())
      QVERIFY2(block.layout()->lineCount() <= 1, qPrintable(block.text()));
  }

  void typingChangesNothingButTextCanBeCopied() {
    TaFAbout about;
    about.showAndRaise();
    QVERIFY(QTest::qWaitForWindowActive(&about));
    QPlainTextEdit* memo = about.memo();
    memo->setFocus();
    QVERIFY(memo->isReadOnly());
    const QString before = JoinedAboutText();
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    QTest::keyClicks(memo, QStringLiteral("typed"));
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClick(memo, Qt::Key_Backspace);
    QTest::keyClick(memo, Qt::Key_Delete);
    QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(memo, Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(memo, Qt::Key_Delete);
    QCOMPARE(memo->toPlainText(), before);
    QVERIFY(!memo->document()->isUndoAvailable());
    // Selected with the keyboard and copied: the whole text reaches the clipboard.
    QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(memo, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), before);
  }

  void everyRequestShowsTheSameWindowInFront() {
    QWidget mainWindow;
    mainWindow.resize(300, 200);
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
    const int before = TopLevelAboutWindows();
    auto* about = new TaFAbout(&mainWindow);
    QCOMPARE(TopLevelAboutWindows(), before + 1);
    QVERIFY(!about->isVisible());
    for (int click = 0; click < 2; ++click) {
      mainWindow.activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(&mainWindow));
      about->showAndRaise();
      QTRY_COMPARE(QApplication::activeWindow(), about);
      QVERIFY(about->isVisible());
      QCOMPARE(TopLevelAboutWindows(), before + 1);
    }
    QVERIFY(mainWindow.isEnabled());  // not modal
  }

  // The windows as start-up creates them: "About" clicked twice on the main window shows one About window in
  // front, and the main window stays usable, its timer stepping on.
  void twoClicksOnAboutGiveOneWindowInFront() {
    TAppWindows windows;
    MainWindow& mainWindow = windows.mainWindow();
    TaFAbout* about = &windows.aFAbout();
    QVERIFY(!about->isVisible());
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
    auto* button = mainWindow.findChild<QPushButton*>(QStringLiteral("BtnAbout"));
    QVERIFY(button);
    const int before = TopLevelAboutWindows();
    for (int click = 0; click < 2; ++click) {
      mainWindow.activateWindow();
      QTRY_COMPARE(QApplication::activeWindow(), &mainWindow);
      QTest::mouseClick(button, Qt::LeftButton);
      QTRY_COMPARE(QApplication::activeWindow(), about);
      QVERIFY(about->isVisible());
      QCOMPARE(TopLevelAboutWindows(), before);
    }
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    TForm1& model = mainWindow.model();
    model.EdTimeStep.SetText("100");
    auto* timerBox = mainWindow.findChild<QCheckBox*>(QStringLiteral("CbTimer"));
    QVERIFY(timerBox);
    timerBox->click();
    QTRY_VERIFY(model.EdTime.GetValue() > 0.05);
    timerBox->click();
    QVERIFY(about->isVisible());
  }

  void closingHidesAndTheNextRequestShowsTheSameWindow() {
    TaFAbout about;
    QPointer<QPlainTextEdit> memo = about.memo();
    about.showAndRaise();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    memo->verticalScrollBar()->setValue(memo->verticalScrollBar()->maximum());
    QVERIFY(about.close());
    QVERIFY(!about.isVisible());
    QVERIFY(!memo.isNull());
    about.showAndRaise();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    QCOMPARE(about.memo(), memo.data());
    QCOMPARE(memo->toPlainText(), JoinedAboutText());
    // Minimised, the next request brings it back into view.
    about.setWindowState(Qt::WindowMinimized);
    QVERIFY(about.isMinimized());
    about.showAndRaise();
    QVERIFY(!about.isMinimized());
    QVERIFY(about.isVisible());
  }

  // Closing the main window ends the program even when the About window is open, whether the
  // About window belongs to the main window or stands alone.
  void openAboutWindowDoesNotKeepTheProgramRunning_data() {
    QTest::addColumn<bool>("ownedByMainWindow");
    // clang-format off: one data row a line
    QTest::newRow("owned by the main window") << true;
    QTest::newRow("without a parent") << false;
    // clang-format on
  }
  void openAboutWindowDoesNotKeepTheProgramRunning() {
    QFETCH(bool, ownedByMainWindow);
    auto mainWindow = std::make_unique<QWidget>();
    mainWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(mainWindow.get()));
    std::unique_ptr<TaFAbout> standalone;
    TaFAbout* about = nullptr;
    if (ownedByMainWindow) {
      about = new TaFAbout(mainWindow.get());
    } else {
      standalone = std::make_unique<TaFAbout>();
      about = standalone.get();
    }
    about->showAndRaise();
    QVERIFY(QTest::qWaitForWindowExposed(about));
    // The program's own loop: closing the main window must end it; the fallback ends a loop
    // that the About window keeps alive.
    QTimer::singleShot(0, mainWindow.get(), [&] { mainWindow->close(); });
    QTimer fallback;
    fallback.setSingleShot(true);
    connect(&fallback, &QTimer::timeout, [] { QApplication::exit(2); });
    fallback.start(5000);
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!mainWindow->isVisible());
  }
};

QTEST_MAIN(AboutWindowTest)
#include "about_window_test.moc"
