// The main window as the user meets it: the panel at start-up, its group boxes and hints,
// typing, clicking and pressing Enter through a step, the heel entry, the reset, the running
// timer, a fault in a tick, and the chart on screen.

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QHelpEvent>
#include <QMessageBox>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOption>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <cstdio>
#include <memory>
#include <unistd.h>

#include "about_window.h"
#include "app_windows.h"
#include "error_reporter.h"
#include "form1.h"
#include "group_box_style.h"
#include "hint_wrap.h"
#include "main_window.h"
#include "paint_box.h"
#include "panel_layout.h"
#include "panel_table.h"
#include "strip_chart.h"
#include "timer_binding.h"
#include "window_fixture.h"

namespace {

// What the process writes to its standard error while this lives.
class StandardErrorCapture {
 public:
  StandardErrorCapture() : FFile(std::tmpfile()) {
    std::fflush(stderr);
    FSaved = dup(STDERR_FILENO);
    if (FFile) dup2(fileno(FFile), STDERR_FILENO);
  }
  ~StandardErrorCapture() {
    restore();
    if (FFile) std::fclose(FFile);
  }
  StandardErrorCapture(const StandardErrorCapture&) = delete;
  StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;

  // The lines written so far; the capture ends here.
  QStringList lines() {
    restore();
    if (!FFile) return {};
    std::rewind(FFile);
    QByteArray text;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, FFile)) > 0;) text.append(buffer, qsizetype(n));
    return QString::fromLocal8Bit(text).split('\n', Qt::SkipEmptyParts);
  }

 private:
  void restore() {
    if (FSaved < 0) return;
    std::fflush(stderr);
    dup2(FSaved, STDERR_FILENO);
    close(FSaved);
    FSaved = -1;
  }

  std::FILE* FFile;
  int FSaved = -1;
};

// The option a group box paints itself with (QGroupBox keeps its own initStyleOption protected).
QStyleOptionGroupBox GroupBoxOption(const QGroupBox& group) {
  QStyleOptionGroupBox option;
  option.initFrom(&group);
  option.text = group.title();
  option.textAlignment = group.alignment();
  option.lineWidth = 1;
  option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
  if (group.isCheckable()) option.subControls |= QStyle::SC_GroupBoxCheckBox;
  if (group.isFlat()) option.features |= QStyleOptionFrame::Flat;
  return option;
}

}  // namespace

class MainWindowTest : public WindowFixture {
  Q_OBJECT

 private slots:
  void init() { QVERIFY(openWindow()); }
  void cleanup() { closeWindow(); }

  // ---- Start-up ----

  void fieldsAtStart_data() {
    // Every field's label, its caption and both hints as the panel is meant to show them, written
    // out here rather than taken from the panel table, so that a typo in the table shows.
    // A field hint of nullptr is the label's hint.
    const struct {
      const char* Field;
      const char* Label;
      const char* Caption;
      const char* LabelHint;
      const char* FieldHint;
    } rows[] = {
        {"EdTime", "Label7", "Time [s]", "", ""},
        {"EdTimeStep", "Label28", "TimeStep[1/s]", "", ""},
        {"EdSetCourse", "Label1", "SetCourse\u00b0", "Course towards the apparent wind set by the windvane", nullptr},
        {"EdCourse", "Label2", "Course\u00b0 ", "Current course towards the apparent wind",
         "Current course towards the wind"},
        {"EdHeel", "Lbiheel", "Heel\u00b0", "Current heel angle, hit the [Enter]-key to put in a new base heel value",
         nullptr},
        {"EdSpeed", "Label3", "Ship speed [m/s]", "Ship speed in m/s (=knots/2)", nullptr},
        {"EdWindSpeed", "Label13", "Wind speed [m/s]",
         "Wind speed [m/s], influences the reaction speed of the wind vane",
         "Wind speed in m/s (=knots/2), influences the reaction speed of the wind vane"},
        {"EdVaneTilt", "Label4", "Vane tilt\u00b0", "Tilt angle of the wind vane axis towards the horizontal ",
         "Tilt angle of the vane axis"},
        {"EdMVRot", "Label8", "MaxVaneRot", "Open loop vane rotation angle", nullptr},
        {"EdVRot", "label10", "Vane rot\u00b0", "Current vane rotation angle", nullptr},
        {"EdVAtt", "Label19", "V-attack\u00b0", "Current attack angle of the wind at the vane", nullptr},
        {"EdVrotDT", "Label18", "VRot\u00b0/s", "Vane rotation speed in degrees per second", nullptr},
        {"EdTcVRot", "Label9", "TcVrot [\u00b0/ m]",
         "Vane rotational time constant. Physically represents the speed of reaction of the vane according to its "
         "mass",
         nullptr},
        {"EdVSturnTrm", "Label20", "VtoSturnTrm",
         "Transm. factor of the Murray linkage: vane to oar (Physically represents the relation between vert. "
         "distance of the turning point from the servo pendulum axis towards the distance of the turning point from "
         "the vertical servo oar tilt axis)",
         nullptr},
        {"EdSpend", "Label25", "Pendulum\u00b0", "Current pendulum angle of the servo oar", nullptr},
        {"EdSRot", "Label5", "Servo rot\u00b0",
         "Servo oar rotation angle (=rotation around its vertical axis= servo oar tilt axis)", ""},
        {"EdSAtt", "Label21", "S-attack\u00b0", "Attack angle of the water flowing around the servo oar", nullptr},
        {"EdSpendDT", "Label22", "S-Pend\u00b0/s",
         "Servo pendulum speed in degrees per second. Strongly is related to the area relations between servo oar "
         "and rudder - latter fixed by the time constant below",
         nullptr},
        {"EdTcSpend", "Label11", "TcSpend [\u00b0/m]",
         "Time constant ruling the speed of the servo oar pendulum movement.", nullptr},
        {"EdSRTrm", "Label17", "Servo/Ruder trm", "Transmission factor between servo oar and rudder lever", nullptr},
        {"EdRrot", "Label6", "Rudder rotation\u00b0", "Rudder rotation angle", nullptr},
        {"EdTcTrnChange", "Label12", "CRudder/Boatturn",
         "Factor for the steady state boat's turning speed in \u00b0/s according to defined Speed and rudder angle",
         nullptr},
        {"EdSdStTurnSpd", "Label23", "Std-State turn spd\u00b0/s",
         "Steady-State Turn Speed of the boat at certain rudder angle and speed [\u00b0/s]", nullptr},
        {"EdCourseDT", "Label24", "TurnSpd\u00b0/s",
         "Current turning speed of the boat in degrees per second, adds up or subtracts from the course ",
         "Current turning speed of the boat in degrees per second"},
        {"EdPeriodA", "Label14", "Period", "", ""},
        {"EdPeriodB", "Label14", "Period", "", ""},
        {"EdPeriodC", "Label14", "Period", "", ""},
        {"EdWaveDirA", "Lb", "Direction", "", ""},
        {"EdWaveDirB", "Lb", "Direction", "", ""},
        {"EdDirC", "Lb", "Direction", "", ""},
        {"EdAddHeelA", "Label15", "Add Heel", "", ""},
        {"EdAddHeelB", "Label15", "Add Heel", "", ""},
        {"EdAddHeelC", "Label15", "Add Heel", "", ""},
        {"EdOffCA", "Label16", "Course err", "", ""},
        {"EdOffCB", "Label16", "Course err", "", ""},
        {"EdOffCC", "Label16", "Course err", "", ""},
    };
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("labelHint");
    QTest::addColumn<QString>("fieldHint");
    for (const auto& row : rows) {
      // clang-format off: one data row a line
      QTest::newRow(row.Field) << QString::fromUtf8(row.Field) << QString::fromUtf8(row.Label)
                               << QString::fromUtf8(row.Caption) << QString::fromUtf8(row.LabelHint)
                               << QString::fromUtf8(row.FieldHint ? row.FieldHint : row.LabelHint);
      // clang-format on
    }
  }
  // Each field shows the model's initial text verbatim, its hint and its label's caption and
  // hint; only the direction fields and their label are greyed.
  void fieldsAtStart() {
    QFETCH(QString, name);
    QFETCH(QString, label);
    QFETCH(QString, caption);
    QFETCH(QString, labelHint);
    QFETCH(QString, fieldHint);
    const TFieldSpec* entry = RowByName(PanelFields(), name.toStdString());
    QVERIFY(entry);
    QLineEdit* edit = control<QLineEdit>(entry->Name);
    QCOMPARE(edit->text(), QString::fromUtf8(entry->InitialText));
    QCOMPARE(edit->toolTip(), fieldHint);
    const bool disabled = entry->Look == TFieldLook::Disabled;
    QCOMPARE(edit->isEnabled(), !disabled);
    QCOMPARE(edit->height(), name == "EdTime" ? 13 : 19);
    QLabel* shown = control<QLabel>(label.toLatin1().constData());
    QCOMPARE(shown->text(), caption);
    QCOMPARE(shown->toolTip(), labelHint);
    QCOMPARE(shown->isEnabled(), !disabled);
    if (!edit->toolTip().isEmpty()) QCOMPARE(edit->toolTipDuration(), 15000);
    if (!shown->toolTip().isEmpty()) QCOMPARE(shown->toolTipDuration(), 15000);
  }

  // Quirks of the texts that a careless mirror would lose.
  void textsQuotedExactly_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("expected");
    // clang-format off: one data row a line
    QTest::newRow("decimal comma kept") << "EdCourse"
                                        << "text"
                                        << "85,00000000";
    QTest::newRow("period above its maximum") << "EdPeriodA"
                                              << "text"
                                              << "17,1";
    QTest::newRow("field hint differs from label") << "EdCourse"
                                                   << "toolTip"
                                                   << "Current course towards the wind";
    QTest::newRow("label hint trailing blank") << "Label4"
                                               << "toolTip"
                                               << "Tilt angle of the wind vane axis towards the horizontal ";
    QTest::newRow("servo rot field has none") << "EdSRot"
                                              << "toolTip"
                                              << "";
    QTest::newRow("label caption trailing blank") << "Label2"
                                                  << "text"
                                                  << "Course\u00b0 ";
    QTest::newRow("wave crest row label") << "Label27"
                                          << "text"
                                          << "Wave crest";
    QTest::newRow("wave crest label hint")
        << "Label27"
        << "toolTip"
        << "Adds a sudden leeward turn out of the course towards the apparent wind at each wave crest, if checked";
    QTest::newRow("crest box hint")
        << "CbWCB"
        << "toolTip"
        << "Adds a sudden leeward turn out of the course towards the apparent wind at each wave crest, if checked";
    QTest::newRow("step button") << "Button1"
                                 << "text"
                                 << "OneStep 1/10 s";
    QTest::newRow("reset button") << "Button2"
                                  << "text"
                                  << "TimeReset";
    QTest::newRow("about button") << "BtnAbout"
                                  << "text"
                                  << "About";
    QTest::newRow("timer box") << "CbTimer"
                               << "text"
                               << "Timer On/Off";
    QTest::newRow("waves box") << "CbWave"
                               << "text"
                               << "Add Waves";
    QTest::newRow("USU") << "RbUSU"
                         << "text"
                         << "USU vane";
    QTest::newRow("USD") << "RbUSD"
                         << "text"
                         << "USD vane";
    QTest::newRow("rudder group leading blank") << "GroupBox2"
                                                << "title"
                                                << " Rudder";
    // clang-format on
    // The remaining captions and hints of the switches and groups.
    const QString crestHint =
        "Adds a sudden leeward turn out of the course towards the apparent wind at each wave crest, if checked";
    // clang-format off: one data row a line
    QTest::newRow("crest box A hint") << "CbWCA"
                                      << "toolTip" << crestHint;
    QTest::newRow("crest box C hint") << "CbWCC"
                                      << "toolTip" << crestHint;
    // clang-format on
    for (const char* crest : {"CbWCA", "CbWCB", "CbWCC"}) {
      QTest::addRow("%s has no caption", crest) << crest << "text"
                                                << "";
    }
    for (const char* none : {"CbWave", "CbTimer", "RbUSU", "RbUSD", "Button1", "Button2", "BtnAbout"}) {
      QTest::addRow("%s has no hint", none) << none << "toolTip"
                                            << "";
    }
    // clang-format off: one data row a line
    QTest::newRow("base group") << "GroupBox5"
                                << "title"
                                << "Base conditions";
    QTest::newRow("vane group") << "GroupBox4"
                                << "title"
                                << "Wind Vane";
    QTest::newRow("servo group") << "GroupBox3"
                                 << "title"
                                 << "Servo Oar";
    QTest::newRow("wave group") << "GroupBox1"
                                << "title"
                                << "Wave box";
    // clang-format on
  }
  void textsQuotedExactly() {
    QFETCH(QString, name);
    QFETCH(QString, property);
    QFETCH(QString, expected);
    QWidget* widget = control<QWidget>(name.toLatin1().constData());
    QCOMPARE(widget->property(property.toLatin1().constData()).toString(), expected);
  }

  void switchesAtStart() {
    QCOMPARE(control<QCheckBox>("CbTimer")->isChecked(), false);
    QCOMPARE(control<QCheckBox>("CbWave")->isChecked(), false);
    QCOMPARE(control<QRadioButton>("RbUSU")->isChecked(), true);
    QCOMPARE(control<QRadioButton>("RbUSD")->isChecked(), false);
    QCOMPARE(FWindow->timerBinding().isArmed(), false);
    QCOMPARE(FWindow->timerBinding().objectName(), QString("Tm"));
    QCOMPARE(FWindow->model().Tm.Interval(), 50u);
  }

  void windowGeometry() {
    QCOMPARE(FWindow->windowTitle(), QString("Parametric pendulum oar wind vane system simulation"));
    QCOMPARE(FWindow->size(), QSize(1236, 540));
    QCOMPARE(FWindow->panel()->geometry(), QRect(0, 0, 1236, 145));
    QCOMPARE(FWindow->panel()->frameShadow(), QFrame::Sunken);
    QCOMPARE(FWindow->paintBox()->geometry(), QRect(0, 145, 1236, 395));
    QCOMPARE(FWindow->font().pointSize(), 8);
  }

  void controlGeometry_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    // clang-format off: one data row a line
    QTest::newRow("Button1") << "Button1"
                             << "Panel1" << QRect(9, 8, 110, 25);
    QTest::newRow("EdTime borderless") << "EdTime"
                                       << "Panel1" << QRect(72, 75, 47, 13);
    QTest::newRow("EdTimeStep") << "EdTimeStep"
                                << "Panel1" << QRect(82, 93, 37, 19);
    QTest::newRow("BtnAbout") << "BtnAbout"
                              << "Panel1" << QRect(9, 113, 110, 25);
    QTest::newRow("EdCourse wider") << "EdCourse"
                                    << "GroupBox5" << QRect(80, 34, 71, 19);
    QTest::newRow("RbUSD") << "RbUSD"
                           << "GroupBox4" << QRect(74, 122, 66, 14);
    QTest::newRow("EdTcSpend") << "EdTcSpend"
                               << "GroupBox3" << QRect(79, 115, 55, 19);
    QTest::newRow("EdCourseDT after empty row") << "EdCourseDT"
                                                << "GroupBox2" << QRect(111, 115, 54, 19);
    QTest::newRow("EdDirC") << "EdDirC"
                            << "GroupBox1" << QRect(146, 55, 34, 19);
    QTest::newRow("CbWCC") << "CbWCC"
                           << "GroupBox1" << QRect(150, 116, 30, 17);
    // clang-format on
  }
  void controlGeometry() {
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QWidget* widget = control<QWidget>(name.toLatin1().constData());
    QCOMPARE(widget->parentWidget()->objectName(), parent);
    QCOMPARE(widget->geometry(), geometry);
  }

  // Left to right: Base conditions, Wind Vane, Servo Oar, Rudder, Wave box, all 140 high at top 2.
  void groupOrder() {
    const QStringList expected{"Base conditions", "Wind Vane", "Servo Oar", " Rudder", "Wave box"};
    QList<QGroupBox*> groups = FWindow->panel()->findChildren<QGroupBox*>(QString(), Qt::FindDirectChildrenOnly);
    std::sort(groups.begin(), groups.end(), [](QGroupBox* a, QGroupBox* b) { return a->x() < b->x(); });
    QStringList titles;
    for (QGroupBox* g : groups) {
      titles << g->title();
      QCOMPARE(g->y(), 2);
      QCOMPARE(g->height(), 140);
    }
    QCOMPARE(titles, expected);
  }

  // Tab walks "Base conditions" in its own order, not top to bottom.
  void tabOrderOfBaseConditions() {
    const QStringList expected{"EdCourse", "EdHeel", "EdWindSpeed", "EdSetCourse", "EdSpeed", "EdVaneTilt"};
    QWidget* group = control<QWidget>("GroupBox5");
    QWidget* w = control<QWidget>("EdCourse");
    QStringList seen;
    while (seen.size() < expected.size()) {
      if (w->parentWidget() == group && (w->focusPolicy() & Qt::TabFocus)) seen << w->objectName();
      w = w->nextInFocusChain();
    }
    QCOMPARE(seen, expected);
  }

  // The looks as painted: result fields grey 224, EdTime on the 3-D light colour, coloured labels.
  void looks() {
    auto centre = [](QWidget* w) {
      const QImage image = w->grab().toImage();
      return QColor(image.pixel(image.width() - 3, image.height() / 2));
    };
    QCOMPARE(centre(control<QLineEdit>("EdMVRot")), QColor(224, 224, 224));
    QCOMPARE(centre(control<QLineEdit>("EdTime")), FWindow->palette().color(QPalette::Light));
    QCOMPARE(centre(control<QLineEdit>("EdSpeed")), FWindow->palette().color(QPalette::Base));
    const struct {
      const char* Name;
      QColor Color;
    } colours[] = {{"label10", QColor(255, 0, 0)}, {"Label5", QColor(0, 128, 0)},    {"Label6", QColor(0, 0, 255)},
                   {"Label2", QColor(0, 0, 128)},  {"Lbiheel", QColor(255, 0, 255)}, {"Label1", QColor()}};
    for (const auto& row : colours) {
      QLabel* label = control<QLabel>(row.Name);
      const QColor expected = row.Color.isValid() ? row.Color : FWindow->palette().color(QPalette::WindowText);
      QCOMPARE(label->palette().color(QPalette::WindowText), expected);
    }
  }

  // A running timer writes a dozen fields a hundred times a second: each write repaints its
  // field alone, never the group box beneath it.
  void writeRepaintsTheFieldAlone() {
    struct PaintCounter : QObject {
      int Paints = 0;
      bool eventFilter(QObject*, QEvent* event) override {
        Paints += event->type() == QEvent::Paint;
        return false;
      }
    } group, field;
    control<QWidget>("GroupBox4")->installEventFilter(&group);
    control<QWidget>("EdVRot")->installEventFilter(&field);
    QTest::qWait(20);
    group.Paints = field.Paints = 0;
    FWindow->model().EdVRot.SetValue(12.5);
    // The field repaints (a busy machine may deliver its paint in two parts); its group does not.
    QTRY_VERIFY(field.Paints >= 1);
    QTest::qWait(20);
    QCOMPARE(group.Paints, 0);
    QCOMPARE(text("EdVRot"), QString("    12.500"));
  }

  void hintTimings() {
    QCOMPARE(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 10);
    QCOMPARE(QApplication::style()->styleHint(QStyle::SH_ToolTip_FallAsleepDelay), 10);
  }

  // ---- Group boxes ----

  // Every group as the user sees it: the frame's top line runs through the caption's middle and
  // is broken where the caption stands, every control lies inside the frame and clear of the
  // caption, and the controls stand where the layout puts them.
  void groupBoxFrames_data() {
    QTest::addColumn<QString>("name");
    // clang-format off: one data row a line
    QTest::newRow("Base conditions") << "GroupBox5";
    QTest::newRow("Wind Vane") << "GroupBox4";
    QTest::newRow("Servo Oar") << "GroupBox3";
    QTest::newRow("Rudder, caption with a leading blank") << "GroupBox2";
    QTest::newRow("Wave box") << "GroupBox1";
    // clang-format on
  }
  void groupBoxFrames() {
    QFETCH(QString, name);
    auto* group = control<QGroupBox>(name.toLatin1().constData());
    const QStyleOptionGroupBox option = GroupBoxOption(*group);
    QStyle* style = group->style();
    const QRect frame = style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, group);
    const QRect caption = style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
    QVERIFY(!caption.isEmpty());
    // The line runs through the caption's middle row.
    QCOMPARE(frame.top(), caption.center().y());
    QCOMPARE(frame.adjusted(0, -frame.top(), 0, 0), group->rect());

    // Every control inside the frame's lines, below the caption, where the layout puts it.
    int children = 0;
    for (const TLayoutRow& row : PanelLayout()) {
      if (name != row.Parent) continue;
      ++children;
      QWidget* child = control<QWidget>(row.Name);
      QCOMPARE(child->parentWidget(), group);
      const QRect at = child->geometry();
      QVERIFY2(frame.adjusted(2, 2, -2, -2).contains(at), row.Name);
      QVERIFY2(frame.top() < at.top(), row.Name);
      QVERIFY2(!caption.intersects(at), row.Name);
      QCOMPARE(at.topLeft(), QPoint(row.Left, row.Top));
      QCOMPARE(at.height(), row.Height);
      // A label may be wider than its row when the face is; other controls keep their width.
      if (row.Kind == TControlKind::Label) {
        QVERIFY2(at.width() >= row.Width, row.Name);
      } else {
        QCOMPARE(at.width(), row.Width);
      }
    }
    QVERIFY(children >= 10);

    // On screen: the top line in the shadow colour with the light line under it, left and right
    // of the caption; the caption's text inside its rectangle.
    const QImage shot = group->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb shadow = group->palette().color(QPalette::Dark).rgb();
    const QRgb light = group->palette().color(QPalette::Light).rgb();
    const QRgb face = group->palette().color(QPalette::Window).rgb();
    const int y = frame.top();
    for (int x = frame.left(); x < frame.right(); ++x) {
      if (x >= caption.left() && x <= caption.right()) continue;
      QCOMPARE(shot.pixel(x, y), shadow);
      if (x > frame.left() && x < frame.right() - 1) QCOMPARE(shot.pixel(x, y + 1), light);
    }
    // The blanks either side of the text, where the line would otherwise run.
    for (int x : {caption.left(), caption.left() + 1, caption.right() - 1, caption.right()}) {
      QCOMPARE(shot.pixel(x, y), face);
    }
    int ink = 0;
    for (int cy = caption.top(); cy <= caption.bottom(); ++cy) {
      for (int x = caption.left(); x <= caption.right(); ++x) ink += qGray(shot.pixel(x, cy)) < 100;
    }
    QVERIFY2(ink > 20, "the caption is drawn");

    // The frame alone, without the caption's text: its whole rectangle is a gap in the line.
    QImage bare(group->size(), QImage::Format_RGB32);
    bare.fill(face);
    {
      QPainter painter(&bare);
      QStyleOptionGroupBox frameOnly = option;
      frameOnly.subControls = QStyle::SC_GroupBoxFrame;
      style->drawComplexControl(QStyle::CC_GroupBox, &frameOnly, &painter, group);
    }
    for (int x = caption.left(); x <= caption.right(); ++x) {
      QCOMPARE(bare.pixel(x, y), face);
      QCOMPARE(bare.pixel(x, y + 1), face);
    }
    QCOMPARE(bare.pixel(caption.left() - 1, y), shadow);
    QCOMPARE(bare.pixel(caption.right() + 1, y), shadow);
  }

  // A checkable group: the check box starts the caption and breaks the line with the text, and a
  // click on either still switches the group.
  void checkableGroupBox() {
    QGroupBox group(QStringLiteral("Switchable"), FWindow->panel());
    group.setCheckable(true);
    group.setChecked(false);
    group.setGeometry(970, 2, 160, 100);
    group.show();
    QStyleOptionGroupBox option = GroupBoxOption(group);
    option.state |= QStyle::State_Off;
    QStyle* style = group.style();
    const auto rect = [&](QStyle::SubControl part) {
      return style->subControlRect(QStyle::CC_GroupBox, &option, part, &group);
    };
    const QRect frame = rect(QStyle::SC_GroupBoxFrame), check = rect(QStyle::SC_GroupBoxCheckBox);
    const QRect caption = rect(QStyle::SC_GroupBoxLabel);
    const int row = std::max(check.height(), option.fontMetrics.height());
    QCOMPARE(frame.top(), (row - 1) / 2);
    QCOMPARE(check.left(), GroupBoxStyle::kCaptionIndent);
    QVERIFY(check.right() < caption.left() + GroupBoxStyle::kCaptionPadding);
    QVERIFY(check.top() >= 0 && check.bottom() < row);

    // Drawn without its text, the frame leaves the whole caption open: the blank before the
    // check box, the box itself, and the text's place.
    QImage bare(group.size(), QImage::Format_RGB32);
    const QRgb face = group.palette().color(QPalette::Window).rgb();
    const QRgb shadow = group.palette().color(QPalette::Dark).rgb();
    bare.fill(face);
    {
      QPainter painter(&bare);
      QStyleOptionGroupBox noText = option;
      noText.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxCheckBox;
      style->drawComplexControl(QStyle::CC_GroupBox, &noText, &painter, &group);
    }
    const int y = frame.top();
    for (int x = check.left() - GroupBoxStyle::kCaptionPadding; x <= caption.right(); ++x) {
      if (x >= check.left() && x <= check.right()) continue;  // the check box's own drawing
      QVERIFY2(bare.pixel(x, y) == face, qPrintable(QString::number(x)));
    }
    QCOMPARE(bare.pixel(check.left() - GroupBoxStyle::kCaptionPadding - 1, y), shadow);
    QCOMPARE(bare.pixel(caption.right() + 1, y), shadow);
    // The check box is drawn, unchecked: some of its pixels differ from the face.
    int drawn = 0;
    for (int cx = check.left(); cx <= check.right(); ++cx) drawn += bare.pixel(cx, check.center().y()) != face;
    QVERIFY(drawn > 1);

    QTest::mouseClick(&group, Qt::LeftButton, {}, check.center());
    QVERIFY(group.isChecked());
    QTest::mouseClick(&group, Qt::LeftButton, {}, caption.center());
    QVERIFY(!group.isChecked());
  }

  // Without a caption the frame starts at the top; a flat group keeps the base style's parts.
  void untitledAndFlatGroupBoxes() {
    QGroupBox untitled(FWindow->panel());
    untitled.setGeometry(970, 2, 120, 60);
    QStyleOptionGroupBox option = GroupBoxOption(untitled);
    QStyle* style = untitled.style();
    QCOMPARE(style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, &untitled), untitled.rect());
    QVERIFY(style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &untitled).isEmpty());
    const QImage shot = untitled.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb shadow = untitled.palette().color(QPalette::Dark).rgb();
    for (int x = 0; x < untitled.width() - 1; ++x) QCOMPARE(shot.pixel(x, 0), shadow);

    QGroupBox flat(QStringLiteral("Flat"), FWindow->panel());
    flat.setFlat(true);
    flat.setGeometry(970, 2, 120, 60);
    QStyleOptionGroupBox flatOption = GroupBoxOption(flat);
    QVERIFY(qobject_cast<QProxyStyle*>(flat.style()));
    QStyle* base = static_cast<QProxyStyle*>(flat.style())->baseStyle();
    for (QStyle::SubControl part : {QStyle::SC_GroupBoxFrame, QStyle::SC_GroupBoxLabel}) {
      QCOMPARE(flat.style()->subControlRect(QStyle::CC_GroupBox, &flatOption, part, &flat),
               base->subControlRect(QStyle::CC_GroupBox, &flatOption, part, &flat));
    }
  }

  // ---- Hints ----

  // Shown, a long hint wraps at a readable width; the control's hint stays the text as written,
  // and the lines shown joined by blanks give it back. A short hint is shown as it stands.
  void hintsWrapWhenShown_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("wraps");
    // clang-format off: one data row a line
    QTest::newRow("EdVSturnTrm, the longest") << "EdVSturnTrm" << true;
    QTest::newRow("its label") << "Label20" << true;
    QTest::newRow("servo pendulum speed") << "EdSpendDT" << true;
    QTest::newRow("crest box") << "CbWCA" << true;
    QTest::newRow("vane time constant") << "Label9" << true;
    QTest::newRow("ship speed, short") << "Label3" << false;
    QTest::newRow("trailing blank kept") << "Label4" << false;
    // clang-format on
  }
  void hintsWrapWhenShown() {
    QFETCH(QString, name);
    QFETCH(bool, wraps);
    QWidget* widget = control<QWidget>(name.toLatin1().constData());
    const QString hint = widget->toolTip();
    QVERIFY(!hint.isEmpty());
    const int limit = HintLineWidth(QToolTip::font());
    const QFontMetrics metrics(QToolTip::font());
    QCOMPARE(metrics.horizontalAdvance(hint) > limit, wraps);

    const QPoint at = widget->rect().center();
    QHelpEvent help(QEvent::ToolTip, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &help);
    QTRY_VERIFY(QToolTip::isVisible());
    const QString shown = QToolTip::text();
    QCOMPARE(QString(shown).replace(u'\n', u' '), hint);
    QCOMPARE(widget->toolTip(), hint);
    const QStringList lines = shown.split(u'\n');
    QCOMPARE(lines.size() > 1, wraps);
    for (const QString& line : lines) QVERIFY2(metrics.horizontalAdvance(line) <= limit, qPrintable(line));

    // The window that shows it: no wider than the line and the label's own margins.
    QLabel* tip = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->objectName() == "qtooltip_label" && w->isVisible()) tip = qobject_cast<QLabel*>(w);
    }
    QVERIFY(tip);
    QCOMPARE(tip->text(), shown);
    QVERIFY2(tip->width() <= limit + 2 * (tip->margin() + tip->indent() + tip->frameWidth()) + 2,
             qPrintable(QString::number(tip->width())));
    if (wraps) QVERIFY(tip->width() < metrics.horizontalAdvance(hint));
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());
  }

  // The wrapping itself: only at blanks, each break in place of one blank, the lines within
  // the width unless one word is wider by itself. The width is that of a sample text.
  void wrappedHintText_data() {
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("widthOf");
    QTest::addColumn<QString>("expected");
    // clang-format off: one data row a line
    QTest::newRow("fits exactly") << "aa bb"
                                  << "aa bb"
                                  << "aa bb";
    QTest::newRow("breaks at the blank") << "aaaa bbbb"
                                         << "aaaa bbb"
                                         << "aaaa\nbbbb";
    QTest::newRow("several lines") << "aa aa aa aa"
                                   << "aa aa"
                                   << "aa aa\naa aa";
    QTest::newRow("a long word stands alone") << "a bbbbbbbbbb c"
                                              << "a bb"
                                              << "a\nbbbbbbbbbb\nc";
    QTest::newRow("double blank kept") << "aa  bb"
                                       << "aa  bb"
                                       << "aa  bb";
    QTest::newRow("one of two blanks broken") << "aaaa  bbbb"
                                              << "aaaa b"
                                              << "aaaa \nbbbb";
    QTest::newRow("trailing blank kept") << "aa bb "
                                         << "aa bb "
                                         << "aa bb ";
    QTest::newRow("own line break left alone") << "aaaa bbbb\ncc"
                                               << "aa"
                                               << "aaaa bbbb\ncc";
    QTest::newRow("hyphen is no break") << "Std-State Turn-Speed"
                                        << "Std-State Turn"
                                        << "Std-State\nTurn-Speed";
    QTest::newRow("empty") << ""
                           << "a"
                           << "";
    // clang-format on
  }
  void wrappedHintText() {
    QFETCH(QString, hint);
    QFETCH(QString, widthOf);
    QFETCH(QString, expected);
    const QFont font = QToolTip::font();
    const QString shown = WrappedHint(hint, font, QFontMetrics(font).horizontalAdvance(widthOf));
    QCOMPARE(shown, expected);
    if (!hint.contains(u'\n')) QCOMPARE(QString(shown).replace(u'\n', u' '), hint);
  }

  // ---- Keys ----

  // Enter on a focused push button presses it, as Space does; in a field Enter presses none.
  void enterPressesFocusedButton_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("expected");  // what pressing it did
    // clang-format off: one data row a line
    QTest::newRow("OneStep, Return") << "Button1" << int(Qt::Key_Return) << int(Qt::NoModifier) << "step";
    QTest::newRow("OneStep, keypad Enter") << "Button1" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "step";
    QTest::newRow("OneStep, Space as before") << "Button1" << int(Qt::Key_Space) << int(Qt::NoModifier) << "step";
    QTest::newRow("TimeReset, Return") << "Button2" << int(Qt::Key_Return) << int(Qt::NoModifier) << "reset";
    QTest::newRow("TimeReset, keypad Enter") << "Button2" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "reset";
    QTest::newRow("About, Return") << "BtnAbout" << int(Qt::Key_Return) << int(Qt::NoModifier) << "about";
    QTest::newRow("About, keypad Enter") << "BtnAbout" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "about";
    QTest::newRow("Return in a field") << "EdSetCourse" << int(Qt::Key_Return) << int(Qt::NoModifier) << "nothing";
    QTest::newRow("Return in the heel field") << "EdHeel" << int(Qt::Key_Return) << int(Qt::NoModifier) << "nothing";
    // clang-format on
  }
  void enterPressesFocusedButton() {
    QFETCH(QString, name);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, expected);
    step(3);
    QCOMPARE(text("EdTime"), QString("     0.300"));
    QSignalSpy about(FWindow.get(), &MainWindow::aboutRequested);
    QWidget* widget = control<QWidget>(name.toLatin1().constData());
    FWindow->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(FWindow.get()));
    widget->setFocus(Qt::TabFocusReason);
    QVERIFY(widget->hasFocus());
    QTest::keyClick(widget, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    const QString time = text("EdTime");
    QString did = "nothing";
    if (time == "     0.400") did = "step";
    if (time == "     0.000") did = "reset";
    if (about.count() == 1) did = did == "nothing" ? "about" : did + " and about";
    QCOMPARE(did, expected);
    QVERIFY(FErrors.isEmpty());
  }

  // Resting the pointer on a field shows its hint, from Qt's own tooltip.
  void hintShowsOnHover() {
    QWidget* field = control<QWidget>("EdSetCourse");
    QTest::mouseMove(field, QPoint(5, 5));
    QTest::mouseMove(field, field->rect().center());
    QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible(), 2000);
    QCOMPARE(QToolTip::text(), QString("Course towards the apparent wind set by the windvane"));
  }

  // ---- A user's path ----

  // Typing reaches the model verbatim at each keystroke, without reformatting.
  void typingMirrorsIntoModel() {
    type("EdSetCourse", "9");
    QCOMPARE(FWindow->model().EdSetCourse.Text(), std::string("9"));
    QTest::keyClicks(control<QLineEdit>("EdSetCourse"), "5,5x");
    QCOMPARE(FWindow->model().EdSetCourse.Text(), std::string("95,5x"));
    QCOMPARE(text("EdSetCourse"), QString("95,5x"));
    QTest::keyClick(control<QLineEdit>("EdSetCourse"), Qt::Key_Backspace);
    QCOMPARE(FWindow->model().EdSetCourse.Text(), std::string("95,5"));
  }

  // A step rewriting the field being edited shows the model's text and keeps the cursor.
  void modelWriteKeepsTheCursor() {
    type("EdVRot", "3");
    QLineEdit* edit = control<QLineEdit>("EdVRot");
    edit->setCursorPosition(0);
    FWindow->model().Button1Click();
    QCOMPARE(edit->text(), QString::fromStdString(FWindow->model().EdVRot.Text()));
    QVERIFY(edit->text() != "3");
    QCOMPARE(edit->cursorPosition(), 0);
  }

  void oneStepShowsFirstStepTexts_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    // clang-format off: one data row a line
    QTest::newRow("time") << "EdTime"
                          << "     0.100";
    QTest::newRow("open-loop vane") << "EdMVRot"
                                    << "     7.760";
    QTest::newRow("vane") << "EdVRot"
                          << "     4.051";
    QTest::newRow("course, 8 decimals") << "EdCourse"
                                        << " 85.03970000";
    QTest::newRow("input untouched") << "EdTcSpend"
                                     << "40";
    // clang-format on
  }
  void oneStepShowsFirstStepTexts() {
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QTest::mouseClick(control<QPushButton>("Button1"), Qt::LeftButton);
    QCOMPARE(text(name.toLatin1().constData()), expected);
    QCOMPARE(FWindow->model().Samples().Count(), size_t{1});
    QVERIFY(FErrors.isEmpty());
  }

  // A typed time step is what the next click uses.
  void typedTimeStepIsUsed() {
    type("EdTimeStep", "20");
    QTest::mouseClick(control<QPushButton>("Button1"), Qt::LeftButton);
    QCOMPARE(text("EdTime"), QString("     0.050"));
    QCOMPARE(text("EdTimeStep"), QString("20"));
  }

  // Enter, with or without modifiers, takes the typed heel; other keys and plain typing do not.
  // The key still reaches the field (returnPressed).
  void heelEntry_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("taken");
    // clang-format off: one data row a line
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
    QTest::newRow("Shift+Return") << int(Qt::Key_Return) << int(Qt::ShiftModifier) << true;
    QTest::newRow("Ctrl+Return") << int(Qt::Key_Return) << int(Qt::ControlModifier) << true;
    QTest::newRow("Tab is not Enter") << int(Qt::Key_Tab) << int(Qt::NoModifier) << false;
    QTest::newRow("letter M (its code 77 is not 13)") << int(Qt::Key_M) << int(Qt::NoModifier) << false;
    // clang-format on
  }
  void heelEntry() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, taken);
    QLineEdit* heel = control<QLineEdit>("EdHeel");
    QSignalSpy returned(heel, &QLineEdit::returnPressed);
    type("EdHeel", "-7,5");
    QCOMPARE(FWindow->model().State().FBaseHeel, 15.0L);  // typing alone takes nothing
    QTest::keyClick(heel, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    const long double expected = taken ? -7.5L : 15.0L;
    QCOMPARE(FWindow->model().State().FBaseHeel, expected);
    QCOMPARE(FWindow->model().State().FHeel, expected);
    if (key == Qt::Key_Return || key == Qt::Key_Enter) QCOMPARE(returned.count(), 1);
  }

  void timeReset() {
    for (int i = 0; i < 5; ++i) QTest::mouseClick(control<QPushButton>("Button1"), Qt::LeftButton);
    QVERIFY(FWindow->model().Samples().Count() > 0);
    QTest::mouseClick(control<QPushButton>("Button2"), Qt::LeftButton);
    QCOMPARE(text("EdTime"), QString("     0.000"));
    QCOMPARE(text("EdCourse"), QString(" 85.00000000"));
    for (const char* name : {"EdMVRot", "EdVRot", "EdSRot", "EdSpend", "EdRrot", "EdCourseDT"}) {
      QCOMPARE(text(name), QString("     0.000"));
    }
    QCOMPARE(FWindow->model().Samples().Count(), size_t{0});
  }

  // 100 steps per second: a 10 ms timer, and time advancing while the event loop runs.
  void timerRuns() {
    type("EdTimeStep", "100");
    QTest::mouseClick(control<QCheckBox>("CbTimer"), Qt::LeftButton);
    QVERIFY(control<QCheckBox>("CbTimer")->isChecked());
    QVERIFY(FWindow->model().Tm.Enabled());
    QCOMPARE(FWindow->timerBinding().interval(), 10);
    QVERIFY(FWindow->timerBinding().isArmed());
    QTRY_VERIFY_WITH_TIMEOUT(FWindow->model().EdTime.GetValue() >= 0.2, 5000);
    QTest::mouseClick(control<QCheckBox>("CbTimer"), Qt::LeftButton);
    QVERIFY(!FWindow->timerBinding().isArmed());
    const QString stopped = text("EdTime");
    QTest::qWait(60);
    QCOMPARE(text("EdTime"), stopped);
    QVERIFY(FErrors.isEmpty());
  }

  // A time step of 0: the first tick faults once, the timer stays off while the box shows on.
  void zeroTimeStepStopsTimer() {
    type("EdTimeStep", "100");
    QTest::mouseClick(control<QCheckBox>("CbTimer"), Qt::LeftButton);
    type("EdTimeStep", "0");
    QTRY_COMPARE_WITH_TIMEOUT(FErrors.size(), 1, 5000);
    QCOMPARE(FErrors.first(), QString("Gleitkommadivision durch Null."));
    QVERIFY(!FWindow->model().Tm.Enabled());
    QVERIFY(!FWindow->timerBinding().isArmed());
    QVERIFY(control<QCheckBox>("CbTimer")->isChecked());
    QTest::qWait(100);
    QCOMPARE(FErrors.size(), 1);
  }

  // Switching the timer on with a time step of 0 faults in the click, before the interval is
  // set; the first tick (at the old 50 ms) faults again and stops the timer: two boxes, no more.
  void zeroTimeStepAtSwitchOn() {
    type("EdTimeStep", "0");
    QTest::mouseClick(control<QCheckBox>("CbTimer"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(FErrors.size(), 2, 5000);
    QVERIFY(!FWindow->timerBinding().isArmed());
    QTest::qWait(120);
    QCOMPARE(FErrors.size(), 2);
  }

  // A fault that comes back while its box is open is counted, not shown again.
  void repeatsWhileOpenAreCounted() {
    int nestedPaints = 0;
    FWindow->errors().setSink([&](const QString&, const QString& message) {
      FErrors << message;
      // While the box is "open", three more ticks fault in the same way.
      for (int i = 0; i < 3; ++i) {
        type("EdTimeStep", "0");
        QTest::mouseClick(control<QPushButton>("Button1"), Qt::LeftButton);
        ++nestedPaints;
      }
    });
    StandardErrorCapture log;
    type("EdTimeStep", "0");
    QTest::mouseClick(control<QPushButton>("Button1"), Qt::LeftButton);
    QTRY_COMPARE(FErrors.size(), 1);
    QCOMPARE(nestedPaints, 3);
    QCOMPARE(FWindow->errors().lastRepeatCount(), 3);
    QCOMPARE(FWindow->errors().shownCount(), 1);
    // The repeats are logged once the box has closed.
    const QStringList repeatLines = log.lines().filter("repeated");
    const QString expected = QApplication::applicationName() +
                             ": \"Gleitkommadivision durch Null.\" repeated 3 times while its message was open";
    QCOMPARE(repeatLines, QStringList{expected});
    // Once closed, the next fault is shown again.
    FWindow->errors().setSink([this](const QString&, const QString& message) { FErrors << message; });
    QTest::mouseClick(control<QPushButton>("Button1"), Qt::LeftButton);
    QTRY_COMPARE(FErrors.size(), 2);
  }

  // A heel of 1e30 taken with Enter puts a point beyond the 64-bit range into the history:
  // every paint then faults. While the first box is open, the repaints are counted only.
  void faultAtEveryPaintShowsOneBox() {
    int repaintsWhileOpen = 0;
    FWindow->errors().setSink([&](const QString&, const QString& message) {
      FErrors << message;
      for (int i = 0; i < 4; ++i) {
        FWindow->paintBox()->repaint();
        ++repaintsWhileOpen;
      }
    });
    type("EdHeel", "1e30");
    QTest::keyClick(control<QLineEdit>("EdHeel"), Qt::Key_Return);
    QTest::mouseClick(control<QPushButton>("Button1"), Qt::LeftButton);
    QTest::mouseClick(control<QPushButton>("Button1"), Qt::LeftButton);
    QCOMPARE(FWindow->model().Samples().Count(), size_t{2});
    QTRY_COMPARE(FErrors.size(), 1);
    QCOMPARE(FErrors.first(), QString("Ung\u00fcltige Gleitkommaoperation."));
    QCOMPARE(repaintsWhileOpen, 4);
    QCOMPARE(FWindow->errors().shownCount(), 1);
    QCOMPARE(FWindow->errors().lastRepeatCount(), 4);
  }

  // Closing that box uncovers the chart, and its repaint faults again: no new box comes up
  // until the user acts, so "TimeReset" stays within reach. A click makes the fault worth a
  // box again.
  void paintFaultAfterItsBoxIsNotShownAgainUntilTheUserActs() {
    type("EdHeel", "1e30");
    QTest::keyClick(control<QLineEdit>("EdHeel"), Qt::Key_Return);
    QTest::mouseClick(control<QPushButton>("Button1"), Qt::LeftButton);
    QTest::mouseClick(control<QPushButton>("Button1"), Qt::LeftButton);
    FWindow->paintBox()->repaint();
    QTRY_COMPARE(FErrors.size(), 1);
    for (int i = 0; i < 3; ++i) FWindow->paintBox()->repaint();
    QTest::qWait(20);
    QCOMPARE(FErrors.size(), 1);
    QCOMPARE(FWindow->errors().suppressedPaintFaults(), 3);
    // A step is a user action: its repaint may show the fault again.
    QTest::mouseClick(control<QPushButton>("Button1"), Qt::LeftButton);
    FWindow->paintBox()->repaint();
    QTRY_COMPARE(FErrors.size(), 2);
    // "TimeReset" empties the history: the paint no longer faults.
    QTest::mouseClick(control<QPushButton>("Button2"), Qt::LeftButton);
    FWindow->paintBox()->repaint();
    QTest::qWait(20);
    QCOMPARE(FErrors.size(), 2);
  }

  // The real error box: critical, under the application's title, with the message; faults
  // while it is open add no second box.
  void defaultErrorBox() {
    MainWindow window;  // its own, with the default sink
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.model().EdTimeStep.SetText("0");
    QCOMPARE(window.findChild<QLineEdit*>("EdTimeStep")->text(), QString("0"));
    QString title, message;
    int icon = -1, boxesSeen = 0;
    QTimer poll;
    poll.setInterval(5);
    connect(&poll, &QTimer::timeout, this, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      if (title.isEmpty()) {
        title = box->windowTitle();
        message = box->text();
        icon = box->icon();
        // More faults while it is open.
        window.model().Button1Click();
        window.model().Button1Click();
        return;
      }
      for (QWidget* w : QApplication::topLevelWidgets()) boxesSeen += qobject_cast<QMessageBox*>(w) && w->isVisible();
      box->accept();
      poll.stop();
    });
    poll.start();
    window.model().Button1Click();
    QTRY_VERIFY_WITH_TIMEOUT(!poll.isActive(), 5000);
    QCOMPARE(title, QApplication::applicationDisplayName());
    QCOMPARE(message, QString("Gleitkommadivision durch Null."));
    QCOMPARE(icon, int(QMessageBox::Critical));
    QCOMPARE(boxesSeen, 1);
    QCOMPARE(window.errors().shownCount(), 1);
    QCOMPARE(window.errors().lastRepeatCount(), 2);
  }

  void aboutButtonAsksForTheAboutWindow() {
    QSignalSpy asked(FWindow.get(), &MainWindow::aboutRequested);
    QTest::mouseClick(control<QPushButton>("BtnAbout"), Qt::LeftButton);
    QTest::mouseClick(control<QPushButton>("BtnAbout"), Qt::LeftButton);
    QCOMPARE(asked.count(), 2);
  }

  // Qt unchecks the partner; the model follows both buttons.
  void radioButtonsMirror() {
    QTest::mouseClick(control<QRadioButton>("RbUSD"), Qt::LeftButton);
    QVERIFY(!FWindow->model().RbUSU.Checked());
    QVERIFY(FWindow->model().RbUSD.Checked());
    QTest::mouseClick(control<QRadioButton>("RbUSU"), Qt::LeftButton);
    QVERIFY(FWindow->model().RbUSU.Checked());
    QVERIFY(!FWindow->model().RbUSD.Checked());
    QTest::mouseClick(control<QCheckBox>("CbWave"), Qt::LeftButton);
    QVERIFY(FWindow->model().CbWave.Checked());
  }

  // Start-up as the program does it: the About window exists, hidden; two clicks on "About"
  // show one window, and the main window stays usable.
  void aboutWindowFromStartUp() {
    TAppWindows windows;
    windows.mainWindow().show();
    QVERIFY(QTest::qWaitForWindowExposed(&windows.mainWindow()));
    QVERIFY(!windows.aFAbout().isVisible());
    auto* about = windows.mainWindow().findChild<QPushButton*>("BtnAbout");
    QTest::mouseClick(about, Qt::LeftButton);
    QTest::mouseClick(about, Qt::LeftButton);
    QVERIFY(windows.aFAbout().isVisible());
    int shown = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) shown += qobject_cast<TaFAbout*>(w) && w->isVisible();
    QCOMPARE(shown, 1);
    QVERIFY(!windows.aFAbout().isModal());
    QTest::mouseClick(windows.mainWindow().findChild<QPushButton*>("Button1"), Qt::LeftButton);
    QCOMPARE(windows.mainWindow().findChild<QLineEdit*>("EdTime")->text(), QString("     0.100"));
  }

  // ---- The chart on screen ----

  void paintShowsGridAndTraces() {
    for (int i = 0; i < 120; ++i) FWindow->model().Button1Click();
    const TDScol samples = FWindow->model().Samples();
    QVERIFY(samples.Count() > 50);
    const QImage image = FWindow->paintBox()->grab().toImage();
    const int H = image.height();
    QCOMPARE(image.size(), QSize(1236, 395));
    const QRgb white = qRgb(255, 255, 255);
    // Angle grid lines at 10 and -40 degrees, right of every text; time grid line at x = 1201.
    QCOMPARE(image.pixel(1000, YOfAngle(10, H)), white);
    QCOMPARE(image.pixel(1000, YOfAngle(-40, H)), white);
    QCOMPARE(image.pixel(1201, 300), white);
    QCOMPARE(image.pixel(1202, 300), FWindow->paintBox()->brushColor().rgb());

    // For each trace, a sample whose start pixel no later-drawn trace covers shows its colour.
    using Value = Extended TDS::*;
    const struct {
      Value Field;
      bool Course;
      QRgb Color;
    } traces[] = {{&TDS::Course, true, qRgb(0, 0, 128)},
                  {&TDS::VaneRot, false, qRgb(255, 0, 0)},
                  {&TDS::ServoRot, false, qRgb(0, 128, 0)},
                  {&TDS::Heel, false, qRgb(255, 0, 255)},
                  {&TDS::RudderRot, false, qRgb(0, 0, 255)}};
    auto y = [&](int trace, size_t k) {
      const Extended v = samples.Items(k).*traces[trace].Field;
      return traces[trace].Course ? YOfCourse(v, H) : YOfAngle(v, H);
    };
    for (int t = 0; t < 5; ++t) {
      bool checked = false;
      for (size_t k = 1; k + 1 < samples.Count() && !checked; ++k) {
        const int py = y(t, k);
        bool covered = false;
        for (int later = t + 1; later < 5; ++later) {
          for (size_t j : {k - 1, k}) {  // the later trace's segments that touch column k + 1
            const int lo = std::min(y(later, j), y(later, j + 1)) - 1;
            const int hi = std::max(y(later, j), y(later, j + 1)) + 1;
            if (py >= lo && py <= hi) covered = true;
          }
        }
        if (covered || py < 0 || py >= H) continue;
        QCOMPARE(QColor(image.pixel(int(k) + 1, py)), QColor(traces[t].Color));
        checked = true;
      }
      QVERIFY2(checked, qPrintable(QString("no free pixel for trace %1").arg(t)));
    }
  }

  void resizeGivesChartTheRest() {
    FWindow->resize(1500, 700);
    QCOMPARE(FWindow->panel()->geometry(), QRect(0, 0, 1500, 145));
    QCOMPARE(FWindow->paintBox()->geometry(), QRect(0, 145, 1500, 555));
    QCOMPARE(control<QWidget>("GroupBox1")->geometry(), QRect(773, 2, 189, 140));
    const QImage image = FWindow->paintBox()->grab().toImage();
    QCOMPARE(image.size(), QSize(1500, 555));
    QCOMPARE(image.pixel(1400, YOfAngle(20, 555)), qRgb(255, 255, 255));
    QCOMPARE(image.pixel(1451, 500), qRgb(255, 255, 255));
  }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
