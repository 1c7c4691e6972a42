#pragma once
// The scripts last opened or saved in the window, newest first, kept in the application's
// settings (QSettings, in the platform's usual place) so that the next run of the program
// offers them again. Paths are kept absolute and clean; one file appears once.

#include <QString>
#include <QStringList>

class RecentScripts {
 public:
  static constexpr int kMaxCount = 5;

  // Newest first, at most kMaxCount.
  QStringList files() const;
  // Puts `path` first, dropping its older entry and the oldest beyond kMaxCount.
  void add(const QString& path);
  void remove(const QString& path);

 private:
  void store(const QStringList& files);
};
