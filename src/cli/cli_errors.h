#pragma once
// The two ways a script run stops early: a script error (exit status 2, reported with the line
// number) and a file that cannot be read or written (exit status 1, naming the file and why).

#include <stdexcept>
#include <string>

class TScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TFileError : public std::runtime_error {
 public:
  TFileError(const std::string& file, const std::string& reason)
      : std::runtime_error(file + ": " + reason) {}
};

// The system's reason for the last failed file operation (strerror of errno).
std::string LastSystemError();
