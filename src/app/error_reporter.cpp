/*
 * Holds one fault at a time: report stores the message and queues showPending, which hands it to
 * the sink and then lets the next fault in. FShowing is set from the queuing on, so faults that
 * arrive before the box appears are counted too. Paint faults are first compared with the last
 * one.
 */
#include "error_reporter.h"

#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <cstdio>

ErrorReporter::ErrorReporter(QWidget* owner) : QObject(nullptr), FOwner(owner) {
  FSink = [this](const QString& title, const QString& message) { QMessageBox::critical(FOwner, title, message); };
}

void ErrorReporter::report(const std::string& message) {
  if (FMuted) return;
  if (FShowing) {
    ++FRepeats;
    return;
  }
  FShowing = true;
  FRepeats = 0;
  FPending = QString::fromStdString(message);
  // Shown from the event loop, after the handler that faulted has returned.
  QMetaObject::invokeMethod(this, &ErrorReporter::showPending, Qt::QueuedConnection);
}

void ErrorReporter::reportFromPaint(const std::string& message) {
  if (FMuted) return;
  const QString text = QString::fromStdString(message);
  // While a box is pending or open, the same text still goes to report, which counts it as a
  // repeat.
  if (!FShowing && text == FPaintFaultShown) {
    ++FSuppressedPaintFaults;
    return;
  }
  FPaintFaultShown = text;
  report(message);
}

void ErrorReporter::showPending() {
  ++FShown;
  FSink(QApplication::applicationDisplayName(), FPending);
  // Cleared only once the sink returns: a modal box runs its own event loop, in which report can
  // be called again.
  FShowing = false;
  FLastRepeats = FRepeats;
  if (FRepeats > 0) {
    std::fprintf(stderr, "%s: \"%s\" repeated %d times while its message was open\n",
                 qPrintable(QApplication::applicationName()), qPrintable(FPending), FRepeats);
  }
  FRepeats = 0;
}
