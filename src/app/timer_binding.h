#pragma once
// Delivers the ticks of a logical TTimer with a QTimer. Enabling arms one full interval; a new
// interval re-arms a running timer; an interval of 0 never ticks although Enabled stays true
// (a zero-interval QTimer would fire at every pass of the event loop instead).

#include <QObject>
#include <QTimer>
#include <functional>

#include "change_signal.h"

class TTimer;

class TimerBinding : public QObject {
  Q_OBJECT
 public:
  TimerBinding(TTimer& timer, std::function<void()> onTick, QObject* parent = nullptr);

  // While held, no tick is delivered whatever the logical timer does; released, the binding
  // follows the logical timer again, arming a full interval if it runs. A script run in the
  // window holds it, so that only the script's own ticks reach the model.
  void setHeld(bool held);
  bool isHeld() const { return FHeld; }

  bool isArmed() const { return FTimer.isActive(); }
  int interval() const { return FTimer.interval(); }
  Qt::TimerType timerType() const { return FTimer.timerType(); }

 private:
  void follow();

  TTimer& FLogical;
  QTimer FTimer;
  TConnection FFollowing;  // the logical timer's changes
  bool FHeld = false;
};
