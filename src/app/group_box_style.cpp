#include "group_box_style.h"

#include <QPainter>
#include <QRegion>
#include <QStyleOption>
#include <qdrawutil.h>

#include <algorithm>

namespace {

// The group boxes this style draws itself; the others look as the base style has them.
const QStyleOptionGroupBox* ClassicGroupBox(QStyle::ComplexControl control, const QStyleOptionComplex* option) {
  if (control != QStyle::CC_GroupBox) return nullptr;
  const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
  if (box == nullptr) return nullptr;
  if (box->subControls & QStyle::SC_GroupBoxCheckBox) return nullptr;
  if (box->features & QStyleOptionFrame::Flat) return nullptr;
  return box;
}

}  // namespace

QRect GroupBoxStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
                                    const QWidget* widget) const {
  const QStyleOptionGroupBox* box = ClassicGroupBox(control, option);
  if (box == nullptr || (subControl != SC_GroupBoxFrame && subControl != SC_GroupBoxLabel)) {
    return QProxyStyle::subControlRect(control, option, subControl, widget);
  }
  const QRect& whole = box->rect;
  const int height = box->fontMetrics.height();
  if (subControl == SC_GroupBoxFrame) {
    if (box->text.isEmpty()) return whole;
    return whole.adjusted(0, (height - 1) / 2, 0, 0);
  }
  if (box->text.isEmpty()) return QRect();
  const int textWidth = box->fontMetrics.size(Qt::TextShowMnemonic, box->text).width();
  const int width = std::min(textWidth + 2 * kCaptionPadding, whole.width());
  const int indent = kCaptionIndent - kCaptionPadding;
  int left = whole.left() + indent;
  switch (box->textAlignment & Qt::AlignHorizontal_Mask) {
    case Qt::AlignHCenter: left = whole.left() + (whole.width() - width) / 2; break;
    case Qt::AlignRight: left = whole.right() + 1 - indent - width; break;
    default: break;
  }
  left = std::max(left, whole.left());
  return visualRect(box->direction, whole, QRect(left, whole.top(), width, height));
}

void GroupBoxStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                       const QWidget* widget) const {
  const QStyleOptionGroupBox* box = ClassicGroupBox(control, option);
  if (box == nullptr) {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    return;
  }
  const QRect caption = proxy()->subControlRect(CC_GroupBox, box, SC_GroupBoxLabel, widget);
  painter->save();
  if (box->subControls & SC_GroupBoxFrame) {
    // The caption breaks the frame's top line.
    if (!caption.isEmpty()) painter->setClipRegion(QRegion(box->rect).subtracted(caption), Qt::IntersectClip);
    const QRect frame = proxy()->subControlRect(CC_GroupBox, box, SC_GroupBoxFrame, widget);
    // Etched: a line in the shadow colour with one in the light colour beside it.
    qDrawShadeRect(painter, frame, box->palette, true, 1, 0);
    painter->setClipping(false);
  }
  if ((box->subControls & SC_GroupBoxLabel) && !box->text.isEmpty()) {
    painter->setPen(box->textColor.isValid() ? box->textColor : box->palette.color(QPalette::WindowText));
    int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic;
    if (!proxy()->styleHint(SH_UnderlineShortcut, box, widget)) flags |= Qt::TextHideMnemonic;
    const QRect text = caption.adjusted(kCaptionPadding, 0, -kCaptionPadding, 0);
    proxy()->drawItemText(painter, text, flags, box->palette, box->state & State_Enabled, box->text, QPalette::NoRole);
  }
  painter->restore();
}
