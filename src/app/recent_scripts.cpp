/*
 * Keeps a short list of script paths in QSettings, newest first and with no copy in memory: add()
 * and remove() each read it through files(), which cleans it, then write the whole changed list
 * back.
 */
#include "recent_scripts.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

constexpr const char* kKey = "scripts/recent";

QString Normalized(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

}  // namespace

QStringList RecentScripts::files() const {
  QStringList files = QSettings().value(QString::fromLatin1(kKey)).toStringList();
  // A settings file edited by hand may hold anything: empty entries and more than kept.
  files.removeAll(QString());
  files.removeDuplicates();
  while (files.size() > kMaxCount) files.removeLast();
  return files;
}

void RecentScripts::add(const QString& path) {
  const QString file = Normalized(path);
  QStringList list = files();
  // Dropping the old entry first makes a repeated path move to the front: adding B to A, B gives
  // B, A.
  list.removeAll(file);
  list.prepend(file);
  while (list.size() > kMaxCount) list.removeLast();
  store(list);
}

void RecentScripts::remove(const QString& path) {
  QStringList list = files();
  // The path is also matched as given, since an entry edited by hand need not be in normalized
  // form.
  list.removeAll(path);
  list.removeAll(Normalized(path));
  store(list);
}

void RecentScripts::store(const QStringList& files) { QSettings().setValue(QString::fromLatin1(kKey), files); }
