/*
 * Sends text to standard output or to a file it opens and owns, throwing when an open, write,
 * flush or explicit close fails; the destructor's close reports nothing.
 */
#include "study_output.h"

#include <cerrno>

#include "io_error.h"
#include "script_errors.h"

TStudyOutput::TStudyOutput(const std::string& file, bool append) : FName(file.empty() ? "standard output" : file) {
  if (file.empty()) {
    FStream = stdout;
    return;
  }
  errno = 0;
  FStream = std::fopen(file.c_str(), append ? "a" : "w");
  if (!FStream) throw TFileError(TIoError::FromErrno(TIoAction::Write, file, errno));
  FOwned = true;
}

TStudyOutput::~TStudyOutput() {
  if (FOwned && FStream) std::fclose(FStream);
}

void TStudyOutput::Write(std::string_view text) {
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), FStream) != text.size() || std::fflush(FStream) != 0) {
    throw TFileError(TIoError::FromErrno(TIoAction::Write, FName, errno));
  }
}

void TStudyOutput::Close() {
  if (!FOwned) return;
  std::FILE* stream = FStream;
  // Cleared before closing, because fclose ends the stream even when it fails and the destructor
  // must not close it again.
  FStream = nullptr;
  errno = 0;
  if (std::fclose(stream) != 0) throw TFileError(TIoError::FromErrno(TIoAction::Write, FName, errno));
}
