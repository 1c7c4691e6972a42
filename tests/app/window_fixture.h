#pragma once
// The main window as the Qt tests meet it: a new window for each test, shown and exposed, its
// error boxes recorded instead of shown, and its controls reached by their names. A test class
// derives from it and calls openWindow() from its init slot and closeWindow() from cleanup.

#include <QDir>
#include <QLineEdit>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTest>
#include <cerrno>
#include <memory>

#include <sys/resource.h>
#include <unistd.h>

#include "error_reporter.h"
#include "form1.h"
#include "main_window.h"

class WindowFixture : public QObject {
 protected:
  // The threads of this process that run below the window's priority (nice 10 or more): a
  // study's or a tune's runner and its workers.
  static int LoweredThreads() {
    int count = 0;
    for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
      errno = 0;
      const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(task.toInt()));
      if (errno == 0 && nice >= 10) ++count;
    }
    return count;
  }

  // False when the window never got onto the screen.
  bool openWindow() {
    FErrors.clear();
    FWindow = std::make_unique<MainWindow>();
    FWindow->errors().setSink([this](const QString&, const QString& message) { FErrors << message; });
    FWindow->show();
    return QTest::qWaitForWindowExposed(FWindow.get());
  }
  void closeWindow() { FWindow.reset(); }

  TForm1& model() { return FWindow->model(); }

  template <class T>
  T* control(const char* name) {
    T* widget = FWindow->findChild<T*>(QString::fromLatin1(name));
    if (widget == nullptr) qFatal("no control %s", name);
    return widget;
  }
  QString text(const char* name) { return control<QLineEdit>(name)->text(); }
  // Replaces a field's text the way a user does: select everything, type.
  void type(const char* name, const QString& keys) {
    QLineEdit* edit = control<QLineEdit>(name);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, keys);
  }
  // Steps straight through the model, as fast as a test wants them.
  void step(int count) {
    for (int i = 0; i < count; ++i) model().Button1Click();
  }

  std::unique_ptr<MainWindow> FWindow;
  QStringList FErrors;  // the messages of the error boxes, in order
};
