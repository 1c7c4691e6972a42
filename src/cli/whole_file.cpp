#include "whole_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli_errors.h"

void WriteWholeFile(const std::string& path, std::string_view text) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) throw TFileError(path, LastSystemError());
  int error = 0;
  if (std::fwrite(text.data(), 1, text.size(), file) != text.size()) error = errno ? errno : EIO;
  if (std::fflush(file) != 0 && !error) error = errno;
  if (std::fclose(file) != 0 && !error) error = errno;
  if (error) throw TFileError(path, std::strerror(error));
}
