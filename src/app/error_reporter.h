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

// A message as the error box shows it: with a full stop added when it has none.
std::string WithFullStop(std::string message);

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

  bool isShowing() const { return FShowing; }
  int shownCount() const { return FShown; }
  int lastRepeatCount() const { return FLastRepeats; }

 private:
  void showPending();

  QWidget* FOwner;
  Sink FSink;
  QString FPending;
  bool FShowing = false;
  int FRepeats = 0;
  int FLastRepeats = 0;
  int FShown = 0;
};
