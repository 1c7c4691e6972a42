/*
 * Draws captioned group boxes with a broken etched frame and reports where their parts lie. Both
 * overrides first filter the option through ClassicGroupBox, leaving what it rejects to the base
 * style, then take their geometry from CaptionOf. Sharing that one calculation keeps the reported
 * label and check box rectangles on the drawn ones.
 */
#include "group_box_style.h"

#include <QPainter>
#include <QRegion>
#include <QStyleOption>
#include <qdrawutil.h>

#include <algorithm>

namespace {

// The group boxes this style draws itself; flat ones look as the base style has them.
const QStyleOptionGroupBox* ClassicGroupBox(QStyle::ComplexControl control, const QStyleOptionComplex* option) {
  if (control != QStyle::CC_GroupBox) return nullptr;
  const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
  if (box == nullptr || (box->features & QStyleOptionFrame::Flat)) return nullptr;
  return box;
}

// The caption's parts, in the box's coordinates; all empty for a box without a caption.
struct TCaption {
  QRect Gap;    // where the frame's top line is broken
  QRect Check;  // the check box of a checkable group
  QRect Text;   // the text with the blank either side
  int Row = 0;  // the height of the caption's row
};

// Lays the caption out from left to right and mirrors it at the end. With a check box 13 wide,
// spacing 6 and text 60 wide in a box at x = 0, content is 79 and the gap is 83 wide from x = 6.
// The check box then starts at 8 and the text itself at 27.
TCaption CaptionOf(const QStyleOptionGroupBox& box, const QStyle& style, const QWidget* widget) {
  constexpr int pad = GroupBoxStyle::kCaptionPadding;
  const bool checkable = box.subControls & QStyle::SC_GroupBoxCheckBox;
  const QSize check = checkable ? QSize(style.pixelMetric(QStyle::PM_IndicatorWidth, &box, widget),
                                        style.pixelMetric(QStyle::PM_IndicatorHeight, &box, widget))
                                : QSize(0, 0);
  // Measured with the mnemonic flag, so the "&" that marks a shortcut adds no width.
  const int textWidth = box.text.isEmpty() ? 0 : box.fontMetrics.size(Qt::TextShowMnemonic, box.text).width();
  const int spacing = checkable && textWidth > 0 ? style.pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &box, widget) : 0;
  const int content = check.width() + spacing + textWidth;
  TCaption caption;
  if (content == 0) return caption;
  caption.Row = std::max(textWidth > 0 ? box.fontMetrics.height() : 0, check.height());

  const QRect& whole = box.rect;
  const int width = std::min(content + 2 * pad, whole.width());
  // The gap starts one padding before the caption, so that the caption itself begins at
  // kCaptionIndent.
  const int indent = GroupBoxStyle::kCaptionIndent - pad;
  int left = whole.left() + indent;
  switch (box.textAlignment & Qt::AlignHorizontal_Mask) {
    case Qt::AlignHCenter: left = whole.left() + (whole.width() - width) / 2; break;
    // QRect::right() is the last pixel inside, so the edge is one further.
    case Qt::AlignRight: left = whole.right() + 1 - indent - width; break;
    default: break;
  }
  // A wide caption can push the start past the left edge: in a box 100 wide, a right-aligned gap
  // of 98 would start at -4 and is moved to 0.
  left = std::max(left, whole.left());
  caption.Gap = QRect(left, whole.top(), width, caption.Row);
  if (checkable) {
    caption.Check = QRect(QPoint(left + pad, whole.top() + (caption.Row - check.height()) / 2), check);
  }
  if (textWidth > 0) {
    // Placed back from the gap's end. Without a check box this is the whole gap, unless the gap
    // was cut to the box's width.
    caption.Text = QRect(caption.Gap.right() + 1 - textWidth - 2 * pad, whole.top(), textWidth + 2 * pad, caption.Row);
  }
  // Mirrored as a whole for right-to-left boxes.
  caption.Gap = QStyle::visualRect(box.direction, whole, caption.Gap);
  // A part that is absent stays the default rectangle instead of being shifted by the mirroring.
  caption.Check = caption.Check.isNull() ? QRect() : QStyle::visualRect(box.direction, whole, caption.Check);
  caption.Text = caption.Text.isNull() ? QRect() : QStyle::visualRect(box.direction, whole, caption.Text);
  return caption;
}

}  // namespace

QRect GroupBoxStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
                                    const QWidget* widget) const {
  const QStyleOptionGroupBox* box = ClassicGroupBox(control, option);
  if (box == nullptr) return QProxyStyle::subControlRect(control, option, subControl, widget);
  // Metrics are asked through proxy(), so that a style wrapped around this one can still change
  // them.
  const TCaption caption = CaptionOf(*box, *proxy(), widget);
  switch (subControl) {
    // A row 15 high puts the frame's top 7 pixels down. Without a caption the row is 0 and -1 / 2
    // truncates to 0, so the frame keeps the full box.
    case SC_GroupBoxFrame: return box->rect.adjusted(0, (caption.Row - 1) / 2, 0, 0);
    case SC_GroupBoxLabel: return caption.Text;
    case SC_GroupBoxCheckBox: return caption.Check;
    default: return QProxyStyle::subControlRect(control, option, subControl, widget);
  }
}

void GroupBoxStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                       const QWidget* widget) const {
  const QStyleOptionGroupBox* box = ClassicGroupBox(control, option);
  if (box == nullptr) {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    return;
  }
  const TCaption caption = CaptionOf(*box, *proxy(), widget);
  painter->save();
  if (box->subControls & SC_GroupBoxFrame) {
    // The caption breaks the frame's top line.
    if (!caption.Gap.isEmpty()) painter->setClipRegion(QRegion(box->rect).subtracted(caption.Gap), Qt::IntersectClip);
    // Etched: a line in the shadow colour with one in the light colour beside it.
    qDrawShadeRect(painter, box->rect.adjusted(0, (caption.Row - 1) / 2, 0, 0), box->palette, true, 1, 0);
    // The clip leaves out the gap, which is just where the check box and the text are drawn next.
    painter->setClipping(false);
  }
  if ((box->subControls & SC_GroupBoxCheckBox) && !caption.Check.isEmpty()) {
    QStyleOptionButton check;
    // Copies only the common option part, such as palette and direction. It overwrites rect and
    // state too, so both are set afterwards.
    check.QStyleOption::operator=(*box);
    check.rect = caption.Check;
    check.state = box->state & (State_Enabled | State_On | State_Off | State_NoChange | State_HasFocus |
                                State_KeyboardFocusChange | State_Window);
    // Hover and press show on the check box only when the pointer is on it or on the label, not
    // elsewhere in the group.
    if (box->activeSubControls & (SC_GroupBoxCheckBox | SC_GroupBoxLabel)) {
      check.state |= box->state & (State_MouseOver | State_Sunken);
    }
    proxy()->drawPrimitive(PE_IndicatorCheckBox, &check, painter, widget);
  }
  if ((box->subControls & SC_GroupBoxLabel) && !caption.Text.isEmpty()) {
    painter->setPen(box->textColor.isValid() ? box->textColor : box->palette.color(QPalette::WindowText));
    int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic;
    if (!proxy()->styleHint(SH_UnderlineShortcut, box, widget)) flags |= Qt::TextHideMnemonic;
    // Takes off the padding that CaptionOf added, leaving the measured text width.
    const QRect text = caption.Text.adjusted(kCaptionPadding, 0, -kCaptionPadding, 0);
    proxy()->drawItemText(painter, text, flags, box->palette, box->state & State_Enabled, box->text, QPalette::NoRole);
  }
  painter->restore();
}
