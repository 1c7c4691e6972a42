/*
 * Moves a whole text to or from a file in binary mode, reporting failure as a TIoError and success
 * as nullopt. Reading fills the caller's string in 16 KiB chunks and leaves it empty after a
 * failure.
 */
#include "text_file.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "line_reader.h"

std::optional<TIoError> WriteTextFile(const std::string& path, std::string_view text) {
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return TIoError::FromErrno(TIoAction::Write, path, errno);
  int error = 0;
  if (std::fwrite(text.data(), 1, text.size(), file) != text.size()) error = errno ? errno : EIO;
  // Flushing and closing still run after a failed write, but the first error is kept; EIO stands
  // in when errno was left at 0.
  if (std::fflush(file) != 0 && !error) error = errno ? errno : EIO;
  if (std::fclose(file) != 0 && !error) error = errno ? errno : EIO;
  if (error) return TIoError::FromErrno(TIoAction::Write, path, error);
  return std::nullopt;
}

std::optional<TIoError> ReadTextFile(const std::string& path, std::string& text) {
  return ReadTextFile(path, text, SIZE_MAX);
}

std::optional<TIoError> ReadTextFile(const std::string& path, std::string& text, size_t limit) {
  text.clear();
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return TIoError::FromErrno(TIoAction::Open, path, errno);
  char buffer[1 << 14];
  errno = 0;
  size_t got;
  bool tooLarge = false;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    // text never exceeds limit, so the subtraction cannot wrap: with limit 20000, 3616 bytes
    // remain after a first chunk of 16384.
    if (got > limit - text.size()) {
      tooLarge = true;
      break;
    }
    text.append(buffer, got);
  }
  const bool failed = !tooLarge && std::ferror(file) != 0;
  // Saved before fclose, which may change errno.
  const int error = errno;
  std::fclose(file);
  if (tooLarge) {
    text.clear();
    return TIoError{TIoAction::Read, path, "larger than " + ByteCountText(limit)};
  }
  if (failed) {
    text.clear();
    return TIoError::FromErrno(TIoAction::Read, path, error);
  }
  return std::nullopt;
}
