#include "script_errors.h"

#include <cerrno>
#include <cstring>

std::string FileErrorText(const TIoError& error) { return error.Path + ": " + error.Reason; }

std::string LastSystemError() { return std::strerror(errno); }
