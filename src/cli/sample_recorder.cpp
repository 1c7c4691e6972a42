#include "sample_recorder.h"

#include <cerrno>
#include <cstring>

#include "cli_errors.h"
#include "interim_samples_csv.h"

std::string LastSystemError() { return std::strerror(errno); }

TSampleRecorder::TSampleRecorder(std::string file) : FFile(std::move(file)) {
  FStream = std::fopen(FFile.c_str(), "a");
  if (!FStream) throw TFileError(FFile, LastSystemError());
  // "a" positions at the end only for writing; ask for it explicitly to learn the size.
  if (std::fseek(FStream, 0, SEEK_END) != 0) {
    const std::string reason = LastSystemError();
    std::fclose(FStream);
    FStream = nullptr;
    throw TFileError(FFile, reason);
  }
  const long size = std::ftell(FStream);
  if (size <= 0 && std::fputs("Time,VaneRot,ServoRot,RudderRot,Course,Heel\n", FStream) < 0) {
    FErrno = errno;
  }
}

TSampleRecorder::~TSampleRecorder() {
  if (FStream) std::fclose(FStream);
}

void TSampleRecorder::Append(Extended time, const TDS& sample) {
  if (!FStream || FErrno) return;
  const std::string row = FormatExtended(time) + ',' + FormatExtended(sample.VaneRot) + ',' +
                          FormatExtended(sample.ServoRot) + ',' +
                          FormatExtended(sample.RudderRot) + ',' + FormatExtended(sample.Course) +
                          ',' + FormatExtended(sample.Heel) + '\n';
  if (std::fwrite(row.data(), 1, row.size(), FStream) != row.size()) FErrno = errno ? errno : EIO;
}

void TSampleRecorder::CheckWritten() {
  if (FErrno) throw TFileError(FFile, std::strerror(FErrno));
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
