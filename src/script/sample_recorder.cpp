#include "sample_recorder.h"

#include <cerrno>

#include "script_errors.h"
#include "samples_csv.h"

TSampleRecorder::TSampleRecorder(std::string file, bool append) : FFile(std::move(file)) {
  errno = 0;
  FStream = std::fopen(FFile.c_str(), append ? "a" : "w");
  if (!FStream) throw TFileError(TIoError::FromErrno(TIoAction::Write, FFile, errno));
  // "a" positions at the end only for writing; seek there to learn whether the file is empty.
  // A pipe cannot seek and counts as a new file.
  const long size = append && std::fseek(FStream, 0, SEEK_END) == 0 ? std::ftell(FStream) : 0;
  if (size <= 0) {
    AppendTimedSamplesCsvHeader(FRow);
    Put(FRow);
  }
}

TSampleRecorder::~TSampleRecorder() {
  if (FStream) std::fclose(FStream);
}

void TSampleRecorder::Append(Extended time, const TDS& sample) {
  if (!FStream || FErrno) return;
  FRow.clear();
  AppendTimedSamplesCsvRow(FRow, time, sample);
  Put(FRow);
}

void TSampleRecorder::Put(std::string_view line) {
  if (std::fwrite(line.data(), 1, line.size(), FStream) != line.size()) FErrno = errno ? errno : EIO;
}

void TSampleRecorder::CheckWritten() {
  if (FErrno) throw TFileError(TIoError::FromErrno(TIoAction::Write, FFile, FErrno));
}

void TSampleRecorder::Close() {
  if (!FStream) return;
  std::FILE* stream = FStream;
  FStream = nullptr;
  const bool flushed = std::fflush(stream) == 0;
  if (!flushed && !FErrno) FErrno = errno;
  if (std::fclose(stream) != 0 && !FErrno) FErrno = errno;
  CheckWritten();
}
