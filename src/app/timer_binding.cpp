#include "timer_binding.h"

#include <limits>

#include "timer.h"

TimerBinding::TimerBinding(TTimer& timer, std::function<void()> onTick, QObject* parent)
    : QObject(parent), FLogical(timer) {
  // Precise, so that 10 ms ticks are not coarsened to the nearest 5 %.
  FTimer.setTimerType(Qt::PreciseTimer);
  FTimer.setSingleShot(false);
  connect(&FTimer, &QTimer::timeout, this, std::move(onTick));
  FFollowing = FLogical.OnChange.Connect([this] { follow(); });
  follow();
}

void TimerBinding::setHeld(bool held) {
  if (FHeld == held) return;
  FHeld = held;
  follow();
}

void TimerBinding::follow() {
  if (FHeld || !FLogical.Ticking()) {
    FTimer.stop();
    return;
  }
  // QTimer takes an int; intervals beyond it are as good as never.
  const uint32_t ms = FLogical.Interval();
  if (ms > static_cast<uint32_t>(std::numeric_limits<int>::max())) {
    FTimer.stop();
    return;
  }
  FTimer.start(static_cast<int>(ms));  // (re)arms a full interval from now
}
