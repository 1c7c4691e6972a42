/*
 * Writes the bytes unchanged in binary mode and reports the first failure among open, write, flush
 * and close.
 */
#include "text_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

bool WriteTextFile(const std::string& path, std::string_view text, std::string& reason) {
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    // EIO stands in when the failing call left errno at zero.
    reason = std::strerror(errno ? errno : EIO);
    return false;
  }
  int error = 0;
  if (std::fwrite(text.data(), 1, text.size(), file) != text.size()) error = errno ? errno : EIO;
  if (std::fflush(file) != 0 && !error) error = errno ? errno : EIO;
  // Runs even after an earlier error, so the handle is released.
  if (std::fclose(file) != 0 && !error) error = errno ? errno : EIO;
  if (error) {
    reason = std::strerror(error);
    return false;
  }
  return true;
}
