// The step timer's semantics on a QTimer: a full interval after enabling, no ticks at an
// interval of 0 while Enabled stays true, a new interval re-arming a running timer, and nothing
// at all while held.

#include <QElapsedTimer>
#include <QTest>

#include "timer.h"
#include "timer_binding.h"

class TimerBindingTest : public QObject {
  Q_OBJECT
 private slots:
  void disabledNeverTicks() {
    TTimer timer;
    timer.SetInterval(5);
    int ticks = 0;
    TimerBinding binding(timer, [&] { ++ticks; });
    QVERIFY(!binding.isArmed());
    QTest::qWait(40);
    QCOMPARE(ticks, 0);
  }

  // Unlike a zero-interval QTimer, which would fire at every pass of the event loop.
  void zeroIntervalNeverTicks() {
    TTimer timer;
    int ticks = 0;
    TimerBinding binding(timer, [&] { ++ticks; });
    timer.SetEnabled(true);
    QVERIFY(timer.Enabled());
    QVERIFY(!binding.isArmed());
    QTest::qWait(40);
    QCOMPARE(ticks, 0);
    timer.SetInterval(5);  // now it ticks
    QTRY_VERIFY_WITH_TIMEOUT(ticks >= 2, 2000);
    timer.SetInterval(0);
    const int stopped = ticks;
    QTest::qWait(40);
    QCOMPARE(ticks, stopped);
  }

  // Enabling arms one full interval from now; each tick that disables and re-enables the timer
  // waits a full interval after its own work.
  void enablingArmsAFullInterval() {
    TTimer timer;
    timer.SetInterval(60);
    QElapsedTimer clock;
    qint64 first = -1;
    TimerBinding binding(timer, [&] {
      if (first < 0) first = clock.elapsed();
      timer.SetEnabled(false);
      timer.SetEnabled(true);
    });
    clock.start();
    timer.SetEnabled(true);
    QCOMPARE(binding.interval(), 60);
    QTRY_VERIFY_WITH_TIMEOUT(first >= 0, 2000);
    QVERIFY2(first >= 55, qPrintable(QString::number(first)));
    QVERIFY(binding.isArmed());
  }

  // A new interval on a running timer starts over: 30 ms into a 50 ms wait, switching to 400
  // restarts the wait, so nothing comes at 50 ms.
  void newIntervalReArms() {
    TTimer timer;
    timer.SetInterval(50);
    int ticks = 0;
    TimerBinding binding(timer, [&] { ++ticks; });
    timer.SetEnabled(true);
    QTest::qWait(30);
    timer.SetInterval(400);
    QCOMPARE(binding.interval(), 400);
    QTest::qWait(90);  // 120 ms after enabling: the old 50 ms would have fired twice
    QCOMPARE(ticks, 0);
    QTRY_VERIFY_WITH_TIMEOUT(ticks >= 1, 2000);
  }

  // Held, a running timer delivers nothing, also when the logical timer changes meanwhile;
  // released, it follows the logical timer again.
  void heldDeliversNothing() {
    TTimer timer;
    timer.SetInterval(5);
    timer.SetEnabled(true);
    int ticks = 0;
    TimerBinding binding(timer, [&] { ++ticks; });
    QVERIFY(binding.isArmed());
    binding.setHeld(true);
    QVERIFY(!binding.isArmed());
    timer.SetInterval(4);
    timer.SetEnabled(false);
    timer.SetEnabled(true);
    QVERIFY(!binding.isArmed());
    QTest::qWait(40);
    QCOMPARE(ticks, 0);
    binding.setHeld(false);
    QCOMPARE(binding.interval(), 4);
    QTRY_VERIFY_WITH_TIMEOUT(ticks >= 2, 2000);
    // Released while the logical timer is off: nothing is armed.
    binding.setHeld(true);
    timer.SetEnabled(false);
    binding.setHeld(false);
    QVERIFY(!binding.isArmed());
  }

  void precise() {
    TTimer timer;
    TimerBinding binding(timer, [] {});
    QCOMPARE(binding.timerType(), Qt::PreciseTimer);  // 10 ms ticks are not coarsened
  }
};

QTEST_MAIN(TimerBindingTest)
#include "timer_binding_test.moc"
