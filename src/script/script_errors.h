#pragma once
// The ways a script run stops early: a script error (a line that does not parse or names
// the wrong control; vanesim-cli exits with status 2 and the line number) and a file that
// cannot be read or written (status 1, naming the file and why).

#include <stdexcept>
#include <string>

#include "io_error.h"

class TScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// How a file that failed is worded, whatever was being done: "PATH: REASON" (vanesim-cli puts
// its own name in front on standard error).
std::string FileErrorText(const TIoError& error);

class TFileError : public std::runtime_error {
 public:
  explicit TFileError(const TIoError& error) : std::runtime_error(FileErrorText(error)) {}
};

// A run stopped from outside before its end (TScriptOptions::Stop): what it did so far counts
// for nothing.
class TScriptStopped : public std::runtime_error {
 public:
  TScriptStopped() : std::runtime_error("the run was stopped") {}
};
