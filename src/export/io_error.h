#pragma once
// How every file read or write of the exports reports a failure: a value naming the file, what
// was being done and why. Each front end words it from these parts: the window and the
// exports' own messages as Message(), vanesim-cli as "PATH: REASON".

#include <string>

enum class TIoAction { Open, Read, Write };

struct TIoError {
  TIoAction Action;
  std::string Path;
  // The system's reason ("No such file or directory"), or what is wrong with a text read.
  std::string Reason;

  // "cannot open PATH: REASON", "cannot read ...", "cannot write ...".
  std::string Message() const;

  // The failure of `action` on `path` that left `error_number` in errno; EIO when nothing
  // set errno, so that a reason is never empty. (`path` by reference: passing errno along
  // with it allocates nothing that could change errno first.)
  static TIoError FromErrno(TIoAction action, const std::string& path, int error_number);
};
