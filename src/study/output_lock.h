#pragma once
// One writer at a time for a result file, across processes: TOutputLock holds an exclusive
// flock(2) on FILE.lock beside the file (beside the file a symbolic link points to, as the
// sidecars are), which the kernel releases when the holder ends, however it ends: a killed
// writer leaves no lock behind (its lock file may stay; the next writer takes it over). flock
// works between machines that share the folder over NFS too.
//
// The lock file says who holds it, so that a second writer can say so:
//   "out.csv is being written by process 4711 on node3 since 2026-12-26 18:04:39 UTC:
//    vanesim-cli study grid.study --resume -o out.csv"
//
//   std::string error;
//   std::optional<TOutputLock> lock = TOutputLock::Take("out.csv", "vanesim-cli study ...", error);
//   if (!lock) ... error (exit 1)
//   ...write the file...
//   // the destructor releases the lock and removes the lock file
//
// A hard link is another name for the file, with another lock file: so the file itself is
// flock'ed too (made, empty, when it is not there yet, and removed again if it is still empty
// when the lock goes), and a second writer through another name that finds it locked says so
// ("out.csv is being written by another process, through another of its 2 names (a hard link)").
//
// Readers that must not take a file still being written (a merge's parts) ask WrittenBy.

#include <optional>
#include <string>
#include <string_view>

class TOutputLock {
 public:
  // Takes the lock of `file`; `command` is what the holder says it runs. nullopt, with `error`
  // saying who holds it or why no lock can be taken there, when it cannot.
  static std::optional<TOutputLock> Take(const std::string& file, std::string_view command, std::string& error);

  // Who writes `file` now, in the words of Take's error; nullopt when nobody holds its lock.
  static std::optional<std::string> WrittenBy(const std::string& file);

  // The lock file of `file`: FILE.lock beside the file writing `file` reaches.
  static std::string LockPath(const std::string& file);

  TOutputLock(TOutputLock&& other) noexcept;
  TOutputLock& operator=(TOutputLock&& other) noexcept;
  TOutputLock(const TOutputLock&) = delete;
  TOutputLock& operator=(const TOutputLock&) = delete;
  ~TOutputLock();

 private:
  TOutputLock(int fd, int dataFd, std::string path) : FFd(fd), FDataFd(dataFd), FPath(std::move(path)) {}
  void Release();

  int FFd = -1;
  int FDataFd = -1;      // the file itself, locked too
  std::string FPath;
  std::string FCreated;  // the file, when the lock made it (empty) because it was not there
};
