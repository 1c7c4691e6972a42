#pragma once
// Hints appear 10 ms after the pointer rests on a control and 10 ms after moving on to the next
// one; each control with a hint keeps it up for 15 s (QWidget::setToolTipDuration).

#include <QProxyStyle>

inline constexpr int kHintPause = 10;
inline constexpr int kHintShortPause = 10;
inline constexpr int kHintHidePause = 15000;

class HintStyle : public QProxyStyle {
  Q_OBJECT
 public:
  using QProxyStyle::QProxyStyle;
  int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                QStyleHintReturn* returnData = nullptr) const override;
};
