/*
 * Takes a file action from question to result: asks for a name, saves to it and turns a thrown
 * exception into a call of failed. The two text functions build a message from a path and a
 * reason.
 */
#include "file_dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <exception>

QString AskSaveFile(QWidget* parent, const QString& caption, const QString& filter, const QString& suffix,
                    const QString& folder, const QString& name) {
  QFileDialog dialog(parent, caption, folder, filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(suffix);
  if (!name.isEmpty()) dialog.selectFile(name);
  // exec blocks until the dialog closes; the selection is tested as well, so first() is not called
  // on an empty list.
  return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                 : QString();
}

void AskAndSave(const TAskSaveFile& ask, const QString& caption, const QString& filter, const QString& suffix,
                const std::function<bool(const QString& path)>& save,
                const std::function<void(const QString& path, const QString& reason)>& failed) {
  // Without an ask function the path stays empty, which counts as a cancel.
  const QString path = ask ? ask(caption, filter, suffix) : QString();
  if (path.isEmpty()) return;
  try {
    save(path);
  } catch (const std::exception& error) {
    failed(path, QString::fromUtf8(error.what()));  // no exception crosses the event loop
  }
}

QString WriteFailureText(const QString& path, const QString& reason) {
  // One arg call takes both values, so a "%2" within the path is not replaced by the reason.
  return QCoreApplication::translate("vanesim", "Could not write \"%1\": %2")
      .arg(QDir::toNativeSeparators(path), reason);
}

QString ReadFailureText(const QString& path, const QString& reason) {
  return QCoreApplication::translate("vanesim", "Could not read \"%1\": %2")
      .arg(QDir::toNativeSeparators(path), reason);
}
