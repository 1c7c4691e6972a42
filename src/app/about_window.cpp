#include "about_window.h"

#include <QColor>
#include <QFrame>
#include <QPalette>
#include <QPlainTextEdit>
#include <QString>
#include <QVBoxLayout>

#include "about_text.h"
#include "app_font.h"
#include "app_icon.h"

namespace {
constexpr int kClientWidth = 607;
constexpr int kClientHeight = 621;
const QColor kCream(255, 251, 240);
}  // namespace

TaFAbout::TaFAbout(QWidget* parent) : QWidget(parent, Qt::Window), FMe(new QPlainTextEdit(this)) {
  setObjectName(QStringLiteral("aFAbout"));
  setWindowTitle(QStringLiteral("About"));
  setWindowIcon(VanesimIcon());
  // A window does not inherit its parent's font, so it takes the window font itself.
  setFont(WindowFont());
  // An open About window must not keep the program running once the main window is closed.
  setAttribute(Qt::WA_QuitOnClose, false);

  FMe->setObjectName(QStringLiteral("Me"));
  FMe->setFrameShape(QFrame::NoFrame);
  FMe->setLineWrapMode(QPlainTextEdit::NoWrap);
  FMe->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  FMe->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  FMe->setReadOnly(true);
  // Read-only still lets the reader select with mouse or keys and copy.
  FMe->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  QPalette palette = FMe->palette();
  palette.setColor(QPalette::Base, kCream);
  FMe->setPalette(palette);
  const std::string text = AboutTextJoined();
  FMe->setPlainText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(FMe);

  resize(kClientWidth, kClientHeight);
}

QSize TaFAbout::sizeHint() const { return {kClientWidth, kClientHeight}; }

void TaFAbout::showAndRaise() {
  // A minimised About window would stay out of sight behind its taskbar button.
  if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  raise();
  activateWindow();
}
