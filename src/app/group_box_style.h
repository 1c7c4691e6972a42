#pragma once
// Group boxes drawn as classic desktop ones: the caption (a check box first, for a checkable
// group) at the top left and an etched frame whose top line runs through the caption's middle,
// broken where the caption stands. A control placed just below the caption then sits inside
// its frame. Only the drawing changes: the controls inside keep their places. Flat group boxes
// keep the base style's look.

#include <QProxyStyle>

class GroupBoxStyle : public QProxyStyle {
  Q_OBJECT
 public:
  using QProxyStyle::QProxyStyle;

  // Where the caption starts, from the box's edge, and the blank on either side of it that
  // keeps the frame line off the caption.
  static constexpr int kCaptionIndent = 8;
  static constexpr int kCaptionPadding = 2;

  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget = nullptr) const override;
  // SC_GroupBoxFrame: the frame, from the caption's middle row down. SC_GroupBoxLabel: the
  // caption's text with the blank either side; without a check box, that is the whole gap in
  // the frame's top line. SC_GroupBoxCheckBox: the check box at the caption's start.
  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
                       const QWidget* widget = nullptr) const override;
};
