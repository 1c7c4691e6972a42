#include "main_window.h"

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
#include <cstring>
#include <exception>
#include <map>
#include <string>
#include <vector>

#include "app_font.h"
#include "app_icon.h"
#include "chart_export.h"
#include "error_reporter.h"
#include "flat_line_edit.h"
#include "form1.h"
#include "hint_style.h"
#include "label_colors.h"
#include "paint_box.h"
#include "panel_layout.h"
#include "panel_table.h"
#include "timer_binding.h"

namespace {

constexpr const char* kCaption = "Parametric pendulum oar wind vane system simulation";

const TFieldSpec* FieldSpec(std::string_view name) {
  for (const TFieldSpec& entry : PanelFields()) {
    if (name == entry.Name) return &entry;
  }
  return nullptr;
}

const TSwitchSpec* SwitchSpec(std::string_view name) {
  for (const TSwitchSpec& entry : PanelSwitches()) {
    if (name == entry.Name) return &entry;
  }
  return nullptr;
}

// The field that a label names (the first, for a row label of the wave group).
const TFieldSpec* FieldOfLabel(std::string_view label) {
  for (const TFieldSpec& entry : PanelFields()) {
    if (label == entry.LabelName) return &entry;
  }
  return nullptr;
}

void SetHint(QWidget* widget, const char* hint) {
  if (hint == nullptr || *hint == '\0') return;
  widget->setToolTip(QString::fromUtf8(hint));
  widget->setToolTipDuration(kHintHidePause);
}

// A field's background: grey for results, the 3-D light colour for the time, else the
// ordinary window background of an edit.
QColor FieldBackground(TFieldLook look, const QPalette& palette) {
  switch (look) {
    case TFieldLook::Light3D:
      return palette.color(QPalette::Light);
    case TFieldLook::Grey:
      return QColor(clGrey224.R, clGrey224.G, clGrey224.B);
    case TFieldLook::Disabled:
    case TFieldLook::Plain:
      break;
  }
  return palette.color(QPalette::Base);
}

// The key as the platform's virtual-key code: Enter from either key, letters and digits as
// themselves; keys the model has no use for pass as 0.
uint16_t VirtualKey(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return VK_RETURN;
    case Qt::Key_Backspace:
      return 8;
    case Qt::Key_Tab:
      return 9;
    case Qt::Key_Escape:
      return 27;
    case Qt::Key_Space:
      return 32;
    default:
      break;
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
void Form1::run(Call&& call) {
  try {
    std::forward<Call>(call)();
  } catch (const std::exception& error) {
    FErrors->report(WithFullStop(error.what()));
  } catch (...) {
    FErrors->report("Unknown error.");
  }
}

template <class Call>
void Form1::act(Call&& call) {
  FErrors->userActed();
  run(std::forward<Call>(call));
}

Form1::Form1(QWidget* parent)
    : QWidget(parent), FModel(std::make_unique<TForm1>()), FErrors(std::make_unique<ErrorReporter>(this)) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QString::fromUtf8(kCaption));
  setWindowIcon(VanesimIcon());
  setFont(WindowFont());
  setAutoFillBackground(true);

  FModel->OnError = [this](const std::string& message) {
    if (FPainting) {
      FErrors->reportFromPaint(message);
    } else {
      FErrors->report(message);
    }
  };
  FModel->OnShowAbout = [this] { emit aboutRequested(); };

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  FPanel = new QFrame(this);
  FPanel->setObjectName(QStringLiteral("Panel1"));
  FPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  FPanel->setLineWidth(1);
  FPanel->setFixedHeight(kPanelHeight);
  layout->addWidget(FPanel);

  FPb = new PaintBox(this);
  FPb->setObjectName(QStringLiteral("Pb"));
  FPb->setPainter([this](Canvas& canvas) {
    FPainting = true;
    run([&] { FModel->PbPaint(canvas); });
    FPainting = false;
  });
  layout->addWidget(FPb, 1);
  FModel->OnInvalidate = [this] { FPb->update(); };

  buildPanel();
  setTabOrders();

  FTimer = new TimerBinding(FModel->Tm, [this] { run([this] { FModel->TmTimer(); }); }, this);
  FTimer->setObjectName(QStringLiteral("Tm"));
  FExport = new ChartExport(*FModel, *FPb, [this](const std::string& message) { FErrors->report(message); });

  // The form's creation ends with the application's hint timings.
  InstallHintTimings();
  placeCentred();
}

Form1::~Form1() {
  // Members go before the base class deletes the children: the timer binding and the panel's
  // widgets, which reach into the model, go first, while the model still exists.
  delete FTimer;
  FTimer = nullptr;
  delete FPanel;
  FPanel = nullptr;
  for (const TFieldSpec& entry : PanelFields()) {
    (FModel.get()->*entry.Field).SetTextObserver(nullptr);
    (FModel.get()->*entry.Field).SetEnabledObserver(nullptr);
  }
  for (const TSwitchSpec& entry : PanelSwitches()) {
    if (entry.CheckBox) (FModel.get()->*entry.CheckBox).SetObserver(nullptr);
    if (entry.RadioButton) (FModel.get()->*entry.RadioButton).SetObserver(nullptr);
  }
  FModel->OnError = nullptr;
  FModel->OnInvalidate = nullptr;
  FModel->OnShowAbout = nullptr;
}

void Form1::placeCentred() {
  const QSize client(kClientWidth, kClientHeight);
  resize(client);
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    move(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, client, screen->availableGeometry()).topLeft());
  }
}

void Form1::buildPanel() {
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

QWidget* Form1::buildControl(const TLayoutRow& row, QWidget* parent) {
  switch (row.Kind) {
    case TControlKind::GroupBox:
      return new QGroupBox(QString::fromUtf8(row.Caption), parent);
    case TControlKind::Button: {
      auto* button = new QPushButton(QString::fromUtf8(row.Caption), parent);
      const std::string_view name = row.Name;
      if (name == "Button1") {
        connect(button, &QPushButton::clicked, this, [this] { act([this] { FModel->Button1Click(); }); });
      } else if (name == "Button2") {
        connect(button, &QPushButton::clicked, this, [this] { act([this] { FModel->Button2Click(); }); });
      } else if (name == "BtnAbout") {
        connect(button, &QPushButton::clicked, this, [this] { act([this] { FModel->BtnAboutClick(); }); });
      }
      return button;
    }
    case TControlKind::Label:
      return buildLabel(row, parent);
    case TControlKind::Field:
      return buildField(row, parent);
    case TControlKind::CheckBox:
    case TControlKind::RadioButton:
      return buildSwitch(row, parent);
  }
  return new QWidget(parent);
}

QWidget* Form1::buildLabel(const TLayoutRow& row, QWidget* parent) {
  const TFieldSpec* field = FieldOfLabel(row.Name);
  auto* label = new QLabel(parent);
  if (field != nullptr) {
    label->setText(QString::fromUtf8(field->LabelCaption));
    SetHint(label, field->LabelHint);
    // The label of the disabled direction fields is greyed with them.
    if (field->Look == TFieldLook::Disabled) label->setEnabled(false);
  } else {
    label->setText(QString::fromUtf8(row.Caption ? row.Caption : ""));
    // The wave-crest row label shares the hint of its check boxes.
    if (const TSwitchSpec* crest = SwitchSpec("CbWCA"); crest && std::strcmp(row.Name, "Label27") == 0) {
      SetHint(label, crest->Hint);
    }
  }
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  if (const auto color = LabelColor(row.Name)) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(color->R, color->G, color->B));
    label->setPalette(palette);
  }
  return label;
}

QLineEdit* Form1::buildField(const TLayoutRow& row, QWidget* parent) {
  const TFieldSpec* entry = FieldSpec(row.Name);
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
  field.SetTextObserver([edit](const std::string& text) {
    const QString shown = QString::fromStdString(text);
    if (edit->text() == shown) return;  // the echo of the user's own typing
    // A step that rewrites the field under the user's cursor leaves the cursor where it was
    // rather than throwing it to the end.
    const bool editing = edit->hasFocus();
    const int cursor = edit->cursorPosition();
    edit->setText(shown);
    if (editing) edit->setCursorPosition(std::min(cursor, static_cast<int>(shown.size())));
  });
  field.SetEnabledObserver([edit](bool enabled) { edit->setEnabled(enabled); });

  if (std::strcmp(row.Name, "EdHeel") == 0) {
    FEdHeel = edit;
    edit->installEventFilter(this);
  }
  return edit;
}

QWidget* Form1::buildSwitch(const TLayoutRow& row, QWidget* parent) {
  const TSwitchSpec* entry = SwitchSpec(row.Name);
  const QString caption = entry ? QString::fromUtf8(entry->Caption) : QString();
  if (row.Kind == TControlKind::RadioButton) {
    auto* radio = new QRadioButton(caption, parent);
    if (entry == nullptr || entry->RadioButton == nullptr) return radio;
    TRadioButton& logical = FModel.get()->*entry->RadioButton;
    radio->setChecked(logical.Checked());
    SetHint(radio, entry->Hint);
    // Qt unchecks the partner by itself; each button writes its own state.
    connect(radio, &QRadioButton::toggled, this, [&logical](bool on) { logical.SetChecked(on); });
    logical.SetObserver([radio](bool on) {
      if (radio->isChecked() != on) radio->setChecked(on);
    });
    return radio;
  }
  auto* box = new QCheckBox(caption, parent);
  if (entry == nullptr || entry->CheckBox == nullptr) return box;
  TCheckBox& logical = FModel.get()->*entry->CheckBox;
  box->setChecked(logical.Checked());
  SetHint(box, entry->Hint);
  connect(box, &QCheckBox::toggled, this, [&logical](bool on) { logical.SetChecked(on); });
  logical.SetObserver([box](bool on) {
    if (box->isChecked() != on) box->setChecked(on);
  });
  if (std::strcmp(row.Name, "CbTimer") == 0) {
    // clicked follows toggled, so the handler sees the new state.
    connect(box, &QCheckBox::clicked, this, [this] { act([this] { FModel->CbTimerClick(); }); });
  }
  return box;
}

void Form1::setTabOrders() {
  // Each parent's children in their tab order; a group's children follow where the group
  // stands in its parent's order, as tabbing through the panel walks them.
  std::map<std::string, std::vector<const TLayoutRow*>> children;
  for (const TLayoutRow& row : PanelLayout()) {
    if (row.Tab >= 0) children[row.Parent].push_back(&row);
  }
  for (auto& [parent, rows] : children) {
    std::stable_sort(rows.begin(), rows.end(), [](const TLayoutRow* a, const TLayoutRow* b) { return a->Tab < b->Tab; });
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
  for (size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FEdHeel && event->type() == QEvent::KeyPress) {
    const auto* keyEvent = static_cast<QKeyEvent*>(event);
    uint16_t key = VirtualKey(*keyEvent);
    const TShiftState shift = ShiftOf(keyEvent->modifiers());
    act([&] { FModel->EdHeelKeyDown(key, shift); });
    // The key goes on to the field as usual.
  }
  return QWidget::eventFilter(watched, event);
}
