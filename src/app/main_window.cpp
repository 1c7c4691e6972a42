#include "main_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <map>
#include <string>
#include <vector>

#include "app_font.h"
#include "app_icon.h"
#include "app_style.h"
#include "chart_export.h"
#include "error_reporter.h"
#include "flat_line_edit.h"
#include "form1.h"
#include "full_stop.h"
#include "hint_style.h"
#include "hint_wrap.h"
#include "label_colors.h"
#include "paint_box.h"
#include "panel_layout.h"
#include "panel_table.h"
#include "script_actions.h"
#include "study_window.h"
#include "timer_binding.h"

namespace {

constexpr const char* kCaption = "Parametric pendulum oar wind vane system simulation";

void SetHint(QWidget* widget, const char* hint) {
  if (hint == nullptr || *hint == '\0') return;
  widget->setToolTip(QString::fromUtf8(hint));
  widget->setToolTipDuration(kHintHidePause);
}

// A field's background: grey for results, the 3-D light colour for the time, else the
// ordinary window background of an edit.
QColor FieldBackground(TFieldLook look, const QPalette& palette) {
  switch (look) {
    case TFieldLook::Light3D: return palette.color(QPalette::Light);
    case TFieldLook::Grey: return QColor(clGrey224.R, clGrey224.G, clGrey224.B);
    case TFieldLook::Disabled:
    case TFieldLook::Plain: break;
  }
  return palette.color(QPalette::Base);
}

// The key as the platform's virtual-key code: Enter from either key, letters and digits as
// themselves; keys the model has no use for pass as 0.
uint16_t VirtualKey(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    default: break;
  }
  const int key = event.key();
  if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z)) {
    return static_cast<uint16_t>(key);
  }
  return 0;
}

TShiftState ShiftOf(Qt::KeyboardModifiers modifiers) {
  TShiftState shift = 0;
  if (modifiers & Qt::ShiftModifier) shift |= ssShift;
  if (modifiers & Qt::AltModifier) shift |= ssAlt;
  if (modifiers & Qt::ControlModifier) shift |= ssCtrl;
  return shift;
}

}  // namespace

template <class Call>
void MainWindow::run(Call&& call) {
  try {
    std::forward<Call>(call)();
  } catch (const std::exception& error) {
    FErrors->report(WithFullStop(error.what()));
  } catch (...) {
    FErrors->report("Unknown error.");
  }
}

template <class Call>
void MainWindow::act(Call&& call) {
  FErrors->userActed();
  run(std::forward<Call>(call));
}

void MainWindow::onClick(QAbstractButton* button, THandler handler) {
  connect(button, &QAbstractButton::clicked, this,
          [this, handler] { act([this, handler] { (FModel.get()->*handler)(); }); });
}

MainWindow::MainWindow(QWidget* parent)
    : QWidget(parent), FModel(std::make_unique<TForm1>()), FErrors(std::make_unique<ErrorReporter>(this)) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QString::fromUtf8(kCaption));
  setWindowIcon(VanesimIcon());
  setFont(WindowFont());
  setAutoFillBackground(true);

  FConnections.push_back(FModel->OnError.Connect([this](const std::string& message) {
    if (FPainting) {
      FErrors->reportFromPaint(message);
    } else {
      FErrors->report(message);
    }
  }));
  FConnections.push_back(FModel->OnShowAbout.Connect([this] { emit aboutRequested(); }));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  FPanel = new QFrame(this);
  FPanel->setObjectName(QStringLiteral("Panel1"));
  FPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  FPanel->setLineWidth(1);
  FPanel->setFixedHeight(kPanelHeight);
  layout->addWidget(FPanel);

  buildPanel();

  // Made after the panel's controls, so that it follows them in the focus chain and the panel's
  // first control, not the chart, has the focus when the window opens.
  FPb = new PaintBox(this);
  FPb->setObjectName(QStringLiteral("Pb"));
  FPb->setPainter([this](Canvas& canvas) {
    FPainting = true;
    run([&] { FModel->PbPaint(canvas); });
    FPainting = false;
  });
  layout->addWidget(FPb, 1);
  FConnections.push_back(FModel->OnInvalidate.Connect([this] { FPb->update(); }));

  setTabOrders();

  const TTimerSpec& timer = PanelTimer();
  auto onTick = [this, tick = timer.Tick] { run([this, tick] { (FModel.get()->*tick)(); }); };
  FTimer = new TimerBinding(FModel.get()->*timer.Timer, onTick, this);
  FTimer->setObjectName(QString::fromUtf8(timer.Name));
  FExport = new ChartExport(*FModel, *FPb, [this](const std::string& message) { FErrors->report(message); });
  new ScriptActions(*this);  // the chart menu's scripts, owned by the chart
  // The Parameter study window: from the chart's menu, and by Ctrl+T anywhere in the window.
  FStudyAction = new QAction(tr("Parameter study\u2026"), FPb);
  FStudyAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
  FStudyAction->setShortcutContext(Qt::WindowShortcut);
  FPb->addAction(FStudyAction);
  connect(FStudyAction, &QAction::triggered, this, &MainWindow::showStudyWindow);
  SetHint(FPb,
          "Right-click, the menu key or Shift+F10 opens the chart's menu: save or copy the chart, export the "
          "samples, Parameter study\u2026 (Ctrl+T)");

  // The form's creation ends with the application's hint timings, which come with the program's
  // style; hints wrap when shown.
  InstallAppStyle();
  InstallHintWrapping();
  placeCentred();
}

// The study window goes first, while the model it reads is still there.
MainWindow::~MainWindow() { delete FStudyWindow; }

void MainWindow::showStudyWindow() {
  if (FStudyWindow == nullptr) FStudyWindow = new StudyWindow(*FModel, this);
  FStudyWindow->show();
  FStudyWindow->raise();
  FStudyWindow->activateWindow();
}

void MainWindow::placeCentred() {
  const QSize client(kClientWidth, kClientHeight);
  resize(client);
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    move(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, client, screen->availableGeometry()).topLeft());
  }
}

void MainWindow::buildPanel() {
  std::map<std::string, QWidget*> parents{{"Panel1", FPanel}};
  for (const TLayoutRow& row : PanelLayout()) {
    QWidget* parent = parents.at(row.Parent);
    QWidget* widget = buildControl(row, parent);
    widget->setObjectName(QString::fromUtf8(row.Name));
    widget->setGeometry(row.Left, row.Top, row.Width, row.Height);
    // Labels size themselves to their captions: a face a little wider than the original
    // widens the label to the right rather than clipping its caption.
    if (row.Kind == TControlKind::Label) {
      widget->resize(std::max(row.Width, widget->sizeHint().width()), row.Height);
    }
    if (row.Kind == TControlKind::GroupBox) parents[row.Name] = widget;
  }
}

QWidget* MainWindow::buildControl(const TLayoutRow& row, QWidget* parent) {
  switch (row.Kind) {
    case TControlKind::GroupBox: {
      const TGroupSpec* group = RowByName(PanelGroups(), row.Name);
      return new QGroupBox(group ? QString::fromUtf8(group->Caption) : QString(), parent);
    }
    case TControlKind::Button: return buildButton(row, parent);
    case TControlKind::Label: return buildLabel(row, parent);
    case TControlKind::Field: return buildField(row, parent);
    case TControlKind::CheckBox:
    case TControlKind::RadioButton: return buildSwitch(row, parent);
  }
  return new QWidget(parent);
}

QWidget* MainWindow::buildButton(const TLayoutRow& row, QWidget* parent) {
  const TButtonSpec* entry = RowByName(PanelButtons(), row.Name);
  auto* button = new QPushButton(entry ? QString::fromUtf8(entry->Caption) : QString(), parent);
  // Enter on the focused button presses it, as Space does; outside a dialog Qt does that for
  // auto-default buttons only.
  button->setAutoDefault(true);
  if (entry != nullptr) onClick(button, entry->Click);
  return button;
}

QWidget* MainWindow::buildLabel(const TLayoutRow& row, QWidget* parent) {
  auto* label = new QLabel(parent);
  // A field's label (the first field's, for a row label of the wave group), else a label of its own.
  if (const TFieldSpec* field = RowByName(PanelFields(), row.Name, &TFieldSpec::LabelName)) {
    label->setText(QString::fromUtf8(field->LabelCaption));
    SetHint(label, field->LabelHint);
    // The label of the disabled direction fields is greyed with them.
    if (field->Look == TFieldLook::Disabled) label->setEnabled(false);
  } else if (const TLabelSpec* own = RowByName(PanelLabels(), row.Name)) {
    label->setText(QString::fromUtf8(own->Caption));
    SetHint(label, own->Hint);
  }
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  if (const auto color = LabelColor(row.Name)) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(color->R, color->G, color->B));
    label->setPalette(palette);
  }
  return label;
}

QLineEdit* MainWindow::buildField(const TLayoutRow& row, QWidget* parent) {
  const TFieldSpec* entry = RowByName(PanelFields(), row.Name);
  if (entry == nullptr) return new QLineEdit(parent);
  // One flat border; EdTime alone has none.
  auto* edit = new FlatLineEdit(FieldBackground(entry->Look, palette()), entry->Look != TFieldLook::Light3D, parent);
  TEditNb& field = FModel.get()->*entry->Field;
  edit->setText(QString::fromStdString(field.Text()));
  edit->setEnabled(field.Enabled());
  SetHint(edit, entry->FieldHint);

  // Typing goes to the field verbatim at every keystroke; a write by the model comes back as
  // the widget's text. textEdited is not raised by setText, so the two never loop.
  connect(edit, &QLineEdit::textEdited, this, [&field](const QString& text) { field.SetText(text.toStdString()); });
  FConnections.push_back(field.OnText.Connect([edit](const std::string& text) {
    const QString shown = QString::fromStdString(text);
    if (edit->text() == shown) return;  // the echo of the user's own typing
    // A step that rewrites the field under the user's cursor leaves the cursor where it was
    // rather than throwing it to the end.
    const bool editing = edit->hasFocus();
    const int cursor = edit->cursorPosition();
    edit->setText(shown);
    if (editing) edit->setCursorPosition(std::min(cursor, static_cast<int>(shown.size())));
  }));
  FConnections.push_back(field.OnEnabled.Connect([edit](bool enabled) { edit->setEnabled(enabled); }));

  if (entry->KeyDown) {
    FKeyHandlers.emplace_back(edit, entry->KeyDown);
    edit->installEventFilter(this);
  }
  return edit;
}

QWidget* MainWindow::buildSwitch(const TLayoutRow& row, QWidget* parent) {
  const TSwitchSpec* entry = RowByName(PanelSwitches(), row.Name);
  const QString caption = entry ? QString::fromUtf8(entry->Caption) : QString();
  if (row.Kind == TControlKind::RadioButton) {
    auto* radio = new QRadioButton(caption, parent);
    if (entry == nullptr || entry->RadioButton == nullptr) return radio;
    TRadioButton& logical = FModel.get()->*entry->RadioButton;
    radio->setChecked(logical.Checked());
    SetHint(radio, entry->Hint);
    // Qt unchecks the partner by itself; each button writes its own state.
    connect(radio, &QRadioButton::toggled, this, [&logical](bool on) { logical.SetChecked(on); });
    FConnections.push_back(logical.OnChecked.Connect([radio](bool on) {
      if (radio->isChecked() != on) radio->setChecked(on);
    }));
    if (entry->Click) onClick(radio, entry->Click);
    return radio;
  }
  auto* box = new QCheckBox(caption, parent);
  if (entry == nullptr || entry->CheckBox == nullptr) return box;
  TCheckBox& logical = FModel.get()->*entry->CheckBox;
  box->setChecked(logical.Checked());
  SetHint(box, entry->Hint);
  connect(box, &QCheckBox::toggled, this, [&logical](bool on) { logical.SetChecked(on); });
  FConnections.push_back(logical.OnChecked.Connect([box](bool on) {
    if (box->isChecked() != on) box->setChecked(on);
  }));
  // clicked follows toggled, so the handler sees the new state.
  if (entry->Click) onClick(box, entry->Click);
  return box;
}

void MainWindow::setTabOrders() {
  // Each parent's children in their tab order; a group's children follow where the group
  // stands in its parent's order, as tabbing through the panel walks them.
  std::map<std::string, std::vector<const TLayoutRow*>> children;
  for (const TLayoutRow& row : PanelLayout()) {
    if (row.Tab >= 0) children[row.Parent].push_back(&row);
  }
  for (auto& [parent, rows] : children) {
    std::stable_sort(rows.begin(), rows.end(),
                     [](const TLayoutRow* a, const TLayoutRow* b) { return a->Tab < b->Tab; });
  }
  std::vector<QWidget*> chain;
  auto walk = [&](auto&& self, const std::string& parent) -> void {
    for (const TLayoutRow* row : children[parent]) {
      if (row->Kind == TControlKind::GroupBox) {
        self(self, row->Name);
      } else if (auto* widget = findChild<QWidget*>(QString::fromUtf8(row->Name))) {
        chain.push_back(widget);
      }
    }
  };
  walk(walk, "Panel1");
  // The chart comes last, so the keyboard reaches its menu and shortcuts.
  chain.push_back(FPb);
  for (size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    for (const auto& [field, handler] : FKeyHandlers) {
      if (field != watched) continue;
      const auto* keyEvent = static_cast<QKeyEvent*>(event);
      uint16_t key = VirtualKey(*keyEvent);
      const TShiftState shift = ShiftOf(keyEvent->modifiers());
      act([&, handler = handler] { (FModel.get()->*handler)(key, shift); });
      // The key goes on to the field as usual.
    }
  }
  return QWidget::eventFilter(watched, event);
}
