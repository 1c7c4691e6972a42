/*
 * Next searches the buffered bytes for a line end and calls Fill for more until it finds one,
 * passes the bound or reaches the end of input. FBegin and FEnd delimit the unread bytes: Next
 * moves FBegin past a line it returns, Fill moves FEnd as data arrives. A read failure stays
 * recorded in FErrno, so later calls fail too.
 */
#include "line_reader.h"

#include <cerrno>
#include <cstring>

namespace {

constexpr size_t kChunk = 1 << 16;

}  // namespace

TLineReader::TLineReader(std::FILE* file, size_t maxLineBytes) : FFile(file), FMax(maxLineBytes), FBuffer(kChunk) {}

bool TLineReader::Fill() {
  if (FAtEnd) return false;
  if (FBegin > 0) {
    std::memmove(FBuffer.data(), FBuffer.data() + FBegin, FEnd - FBegin);
    FEnd -= FBegin;
    FBegin = 0;
  }
  // Still full after the move to the front means one unfinished line fills the buffer, so only
  // growth makes room.
  if (FEnd == FBuffer.size()) FBuffer.resize(FBuffer.size() * 2);
  errno = 0;
  const size_t got = std::fread(FBuffer.data() + FEnd, 1, FBuffer.size() - FEnd, FFile);
  FEnd += got;
  if (got == 0) {
    FAtEnd = true;
    if (std::ferror(FFile)) FErrno = errno != 0 ? errno : EIO;
    return false;
  }
  return true;
}

TLineStatus TLineReader::Next(std::string& line) {
  line.clear();
  if (FErrno != 0) return TLineStatus::Failed;
  size_t scanned = 0;  // bytes of the pending line known to hold no line end
  while (true) {
    const char* begin = FBuffer.data() + FBegin;
    const size_t pending = FEnd - FBegin;
    const void* newline = std::memchr(begin + scanned, '\n', pending - scanned);
    if (newline != nullptr) {
      const auto length = static_cast<size_t>(static_cast<const char*>(newline) - begin);
      ++FLine;
      // The bound is inclusive: with 4096, a line of 4096 bytes passes and 4097 is refused.
      if (length > FMax) return TLineStatus::TooLong;
      line.assign(begin, length);
      FBegin += length + 1;
      return TLineStatus::Line;
    }
    scanned = pending;
    if (pending > FMax) {
      ++FLine;
      return TLineStatus::TooLong;
    }
    if (!Fill()) {
      if (FErrno != 0) {
        ++FLine;
        return TLineStatus::Failed;
      }
      // "a\n" ends here after "a", while "a\nb" still yields "b" below.
      if (FEnd == FBegin) return TLineStatus::End;
      ++FLine;
      line.assign(FBuffer.data() + FBegin, FEnd - FBegin);
      FBegin = FEnd;
      return TLineStatus::Line;
    }
    // Fill moved the pending bytes to the front of the buffer; `scanned` still counts them.
  }
}

std::string ByteCountText(size_t bytes) {
  constexpr size_t kMiB = size_t{1} << 20;
  if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
  return std::to_string(bytes) + " bytes";
}

std::string LineTooLongText(uint64_t line, size_t maxLineBytes) {
  return "line " + std::to_string(line) + ": longer than " + ByteCountText(maxLineBytes);
}
