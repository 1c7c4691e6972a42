#pragma once
// The two ways a script run stops early: a script error (exit status 2, reported with the line
// number) and a file that cannot be read or written (exit status 1, naming the file and why).

#include <stdexcept>
#include <string>

#include "io_error.h"

class TScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// How vanesim-cli words a file that failed, after its own name on standard error, whatever was
// being done: "PATH: REASON".
std::string FileErrorText(const TIoError& error);

class TFileError : public std::runtime_error {
 public:
  explicit TFileError(const TIoError& error) : std::runtime_error(FileErrorText(error)) {}
};

// The system's reason for the last failed file operation (strerror of errno).
std::string LastSystemError();
