/*
 * Reads errno as text for the messages about failed files.
 */
#include "cli_errors.h"

#include <cerrno>
#include <cstring>

// Call it before anything else can change errno.
std::string LastSystemError() { return std::strerror(errno); }
