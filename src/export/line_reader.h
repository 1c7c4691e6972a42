#pragma once
// Reads a text stream line by line with a bound on a line's length, so that an endless input
// (/dev/zero, a pipe that never sends a line end, a binary file) is refused at its first overlong
// line instead of filling the memory. A line is handed over without its "\n"; a last line
// without one counts as a line. What the caller does with the lines streams: the reader keeps
// one buffer and the current line.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "io_error.h"

enum class TLineStatus {
  Line,     // `line` holds the next line
  End,      // the input has ended
  TooLong,  // the next line runs past the bound; the reader stops there
  Failed,   // reading failed; Errno() says why
};

class TLineReader {
 public:
  // `file` stays the caller's, open, and is read from where it stands.
  TLineReader(std::FILE* file, size_t maxLineBytes);

  TLineStatus Next(std::string& line);
  // The number of the line just read (from 1), or of the line that was too long or failed.
  uint64_t LineNumber() const { return FLine; }
  size_t MaxLineBytes() const { return FMax; }
  int Errno() const { return FErrno; }

 private:
  bool Fill();

  std::FILE* FFile;
  size_t FMax;
  std::vector<char> FBuffer;
  size_t FBegin = 0, FEnd = 0;  // the unread bytes of FBuffer
  uint64_t FLine = 0;
  bool FAtEnd = false;
  int FErrno = 0;
};

// A UTF-8 byte-order mark, which some editors put at the start of a text file: invisible, and
// nothing to read.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// The text without the byte-order mark at its start, if it has one.
inline std::string_view WithoutByteOrderMark(std::string_view text) {
  if (text.starts_with(kUtf8ByteOrderMark)) text.remove_prefix(kUtf8ByteOrderMark.size());
  return text;
}

// "64 MiB" for a whole number of mebibytes, else "N bytes": how messages state a bound.
std::string ByteCountText(size_t bytes);

// The reason of a line beyond a reader's bound: "line N: longer than 4096 bytes".
std::string LineTooLongText(uint64_t line, size_t maxLineBytes);
