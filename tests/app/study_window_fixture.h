#pragma once
// The Parameter study window as the Qt tests meet it: opened from the main window with its
// failure boxes recorded, its parts reached by their names, its axes set as a user picks them,
// its plot painted on a recording canvas, and a study run to its end.

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QString>
#include <QStringList>
#include <QTest>

#include "recording_canvas.h"
#include "run_plan.h"
#include "study_plot_view.h"
#include "study_window.h"
#include "window_fixture.h"

inline constexpr int kStudyWait = 120000;  // ms: a sanitizer build on a busy machine is slow

// Every text a paint drew, in order.
inline QStringList TextsOf(const RecordingCanvas& canvas) {
  QStringList texts;
  for (const TDrawCall& call : canvas.CallsOf(TDrawKind::TextOut)) texts << QString::fromStdString(call.Text);
  return texts;
}

inline QString ReadAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(file.readAll());
}

class StudyWindowFixture : public WindowFixture {
 protected:
  StudyWindow* openStudy() {
    FWindow->showStudyWindow();
    StudyWindow* study = FWindow->studyWindow();
    if (study == nullptr || !QTest::qWaitForWindowExposed(study)) return nullptr;
    study->setShowFailure([this](const QString&, const QString& message) { FFailures << message; });
    return study;
  }
  template <class T>
  T* part(StudyWindow* study, const char* name) {
    T* widget = study->findChild<T*>(QString::fromLatin1(name));
    if (widget == nullptr) qFatal("no part %s", name);
    return widget;
  }
  // Axis k (1 or 2) set as a user would pick it.
  void setAxis(StudyWindow* study, int k, const char* field, int spacing, const QString& from, const QString& to,
               const QString& count, const QString& list = QString()) {
    const QByteArray n = QByteArray::number(k);
    auto* box = part<QComboBox>(study, ("AxisField" + n).constData());
    box->setCurrentIndex(box->findData(QString::fromLatin1(field)));
    auto* spacingBox = part<QComboBox>(study, ("AxisSpacing" + n).constData());
    spacingBox->setCurrentIndex(spacingBox->findData(spacing));
    part<QLineEdit>(study, ("AxisFrom" + n).constData())->setText(from);
    part<QLineEdit>(study, ("AxisTo" + n).constData())->setText(to);
    part<QLineEdit>(study, ("AxisCount" + n).constData())->setText(count);
    part<QLineEdit>(study, ("AxisList" + n).constData())->setText(list);
  }
  void noSecondAxis(StudyWindow* study) { part<QComboBox>(study, "AxisField2")->setCurrentIndex(0); }
  // Axis k varies the check box or the vane `name`, as a user picks it in the field list.
  void setWordAxis(StudyWindow* study, int k, const char* name) {
    auto* box = part<QComboBox>(study, ("AxisField" + QByteArray::number(k)).constData());
    box->setCurrentIndex(box->findData(QString::fromLatin1(name)));
  }
  // What the plot (or the overlay) paints now, on a canvas of w x h.
  RecordingCanvas painted(StudyPlotView* view, int w = 600, int h = 400) {
    RecordingCanvas canvas(w, h, 14);
    view->paintOn(canvas);
    return canvas;
  }
  bool runToEnd(StudyWindow* study) {
    QSignalSpy finished(study, &StudyWindow::studyFinished);
    if (!study->startRun()) return false;
    return finished.wait(kStudyWait);
  }

  QStringList FFailures;  // the messages of the study window's failure boxes, in order
};
