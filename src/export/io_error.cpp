/*
 * Builds failure values from an errno and words them for display.
 */
#include "io_error.h"

#include <cerrno>
#include <cstring>

#include "quoted_text.h"

std::string TIoError::Message() const {
  const char* verb = Action == TIoAction::Open ? "open" : Action == TIoAction::Read ? "read" : "write";
  return "cannot " + std::string(verb) + " " + Printable(Path) + ": " + Reason;
}

TIoError TIoError::FromErrno(TIoAction action, const std::string& path, int error_number) {
  // Reason copies the text at once; a later strerror call may overwrite it.
  return TIoError{action, path, std::strerror(error_number != 0 ? error_number : EIO)};
}
