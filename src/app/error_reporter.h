#pragma once
// The application's default error handling: a fault's message in a critical box under the
// application's title. The box is shown once the faulting handler has returned, never inside a
// paint. While one box is open, the same fault coming back at every tick or paint is counted
// instead of stacking more boxes; the count is logged when the box closes.

#include <QObject>
#include <QString>
#include <functional>
#include <string>

class QWidget;

class ErrorReporter : public QObject {
  Q_OBJECT
 public:
  // Shows one message and returns when the user has dismissed it.
  using Sink = std::function<void(const QString& title, const QString& message)>;

  explicit ErrorReporter(QWidget* owner);

  // Tests capture messages here instead of a modal box.
  void setSink(Sink sink) { FSink = std::move(sink); }
  // From the model's OnError: the message already carries its full stop.
  void report(const std::string& message);
  // A fault from a paint of the chart. Once its box has been shown, the same fault from later
  // paints is counted, not shown, until the user acts (a click or a key): closing the box
  // uncovers the chart, whose repaint faults again, and a new box at once would keep the user
  // from ever reaching "TimeReset".
  void reportFromPaint(const std::string& message);
  // The user clicked or pressed a key: the next paint fault is worth a box again.
  void userActed() { FPaintFaultShown.clear(); }
  // While muted, faults are dropped: a script run in the window prints them with its output.
  void setMuted(bool muted) { FMuted = muted; }
  bool isMuted() const { return FMuted; }
  int suppressedPaintFaults() const { return FSuppressedPaintFaults; }

  bool isShowing() const { return FShowing; }
  int shownCount() const { return FShown; }
  int lastRepeatCount() const { return FLastRepeats; }

 private:
  void showPending();

  QWidget* FOwner;
  Sink FSink;
  QString FPending;
  QString FPaintFaultShown;  // the paint fault last shown, until the user acts
  int FSuppressedPaintFaults = 0;
  bool FShowing = false;
  bool FMuted = false;
  int FRepeats = 0;
  int FLastRepeats = 0;
  int FShown = 0;
};
