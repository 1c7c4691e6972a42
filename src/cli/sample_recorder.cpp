/*
 * Appends samples to a CSV file as rows of text, with a header only when the file starts empty. A
 * failed open throws at once, while a failed write is kept in FErrno, stops further rows and is
 * thrown by CheckWritten or Close. The destructor closes without reporting, so Close has to be
 * called to learn of a late failure.
 */
#include "sample_recorder.h"

#include <cerrno>
#include <cstring>

#include "cli_errors.h"
#include "samples_csv.h"

TSampleRecorder::TSampleRecorder(std::string file) : FFile(std::move(file)) {
  FStream = std::fopen(FFile.c_str(), "a");
  if (!FStream) throw TFileError(FFile, LastSystemError());
  // "a" positions at the end only for writing; seek there to learn whether the file is empty.
  // A pipe cannot seek and counts as a new file.
  const long size = std::fseek(FStream, 0, SEEK_END) == 0 ? std::ftell(FStream) : 0;
  if (size <= 0) {
    std::string header(kTimedSamplesCsvHeader);
    header += '\n';
    // EIO stands in for an errno of 0, which would read as no failure.
    if (std::fwrite(header.data(), 1, header.size(), FStream) != header.size()) FErrno = errno ? errno : EIO;
  }
}

TSampleRecorder::~TSampleRecorder() {
  if (FStream) std::fclose(FStream);
}

void TSampleRecorder::Append(Extended time, const TDS& sample) {
  if (!FStream || FErrno) return;
  FRow.clear();
  AppendExtended(FRow, time);
  for (Extended value : {sample.VaneRot, sample.ServoRot, sample.RudderRot, sample.Course, sample.Heel}) {
    FRow += ',';
    AppendExtended(FRow, value);
  }
  FRow += '\n';
  if (std::fwrite(FRow.data(), 1, FRow.size(), FStream) != FRow.size()) FErrno = errno ? errno : EIO;
}

void TSampleRecorder::CheckWritten() {
  if (FErrno) throw TFileError(FFile, std::strerror(FErrno));
}

void TSampleRecorder::Close() {
  if (!FStream) return;
  std::FILE* stream = FStream;
  // Cleared first, so the destructor does not close the stream again if CheckWritten throws.
  FStream = nullptr;
  const bool flushed = std::fflush(stream) == 0;
  if (!flushed && !FErrno) FErrno = errno;
  if (std::fclose(stream) != 0 && !FErrno) FErrno = errno;
  CheckWritten();
}
