// Reading text with a bound: the line reader hands over lines as they come and refuses the
// first line beyond its bound, so that an endless input stops at once; a file read whole with a
// limit stops at the limit; the byte-order mark an editor puts first is nothing to read.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "line_reader.h"
#include "text_file.h"

namespace {

using namespace std::string_literals;

// The lines of `text` read with a bound of `max`, and the status that ended the reading.
struct TRead {
  std::vector<std::string> Lines;
  TLineStatus Last = TLineStatus::End;
  uint64_t LastLine = 0;
};

TRead ReadAll(const std::string& text, size_t max) {
  std::FILE* file = fmemopen(const_cast<char*>(text.data()), text.size(), "rb");
  if (text.empty()) file = std::fopen("/dev/null", "rb");
  TLineReader reader(file, max);
  TRead read;
  std::string line;
  while ((read.Last = reader.Next(line)) == TLineStatus::Line) read.Lines.push_back(line);
  read.LastLine = reader.LineNumber();
  std::fclose(file);
  return read;
}

TEST(LineReader, HandsOverEveryLineWithoutItsLineEnd) {
  struct TCase {
    std::string Text;
    std::vector<std::string> Lines;
  };
  const TCase cases[] = {
      {"", {}},
      {"\n", {""}},
      {"a\nbc\n", {"a", "bc"}},
      {"a\nbc", {"a", "bc"}},  // a last line without its line end counts
      {"a\r\n\nb\n", {"a\r", "", "b"}},
      {"x\0y\n"s, {"x\0y"s}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    const TRead read = ReadAll(c.Text, 100);
    EXPECT_EQ(read.Lines, c.Lines);
    EXPECT_EQ(read.Last, TLineStatus::End);
  }
}

TEST(LineReader, RefusesTheFirstLineBeyondItsBound) {
  // Exactly the bound is a line; one byte more is not, with or without its line end.
  EXPECT_EQ(ReadAll("abcd\nabcde\nx\n", 4).Lines, std::vector<std::string>{"abcd"});
  for (const std::string text : {"abcd\nabcde\nx\n", "abcd\nabcde"}) {
    const TRead read = ReadAll(text, 4);
    EXPECT_EQ(read.Last, TLineStatus::TooLong);
    EXPECT_EQ(read.LastLine, 2u);
  }
  // Lines longer than the reader's buffer, which grows up to the bound and no further.
  const std::string big(200000, 'q');
  EXPECT_EQ(ReadAll(big + "\n" + big, 200000).Lines, (std::vector<std::string>{big, big}));
  EXPECT_EQ(ReadAll(big + "q\n", 200000).Last, TLineStatus::TooLong);
}

TEST(LineReader, StopsAtOnceOnAnEndlessInput) {
  std::FILE* zero = std::fopen("/dev/zero", "rb");
  ASSERT_NE(zero, nullptr);
  TLineReader reader(zero, 1 << 20);
  std::string line;
  EXPECT_EQ(reader.Next(line), TLineStatus::TooLong);
  EXPECT_EQ(reader.LineNumber(), 1u);
  EXPECT_TRUE(line.empty());
  std::fclose(zero);
  EXPECT_EQ(LineTooLongText(1, 1 << 20), "line 1: longer than 1 MiB");
  EXPECT_EQ(LineTooLongText(7, 4096), "line 7: longer than 4096 bytes");
}

TEST(LineReader, AFolderFailsWithTheSystemsReason) {
  std::FILE* folder = std::fopen(::testing::TempDir().c_str(), "rb");
  ASSERT_NE(folder, nullptr);
  TLineReader reader(folder, 100);
  std::string line;
  EXPECT_EQ(reader.Next(line), TLineStatus::Failed);
  EXPECT_EQ(reader.Errno(), EISDIR);
  std::fclose(folder);
}

TEST(ReadTextFile, AFileBeyondItsLimitIsRefusedWithoutReadingOn) {
  const std::string path = ::testing::TempDir() + "line_reader_test.txt";
  { std::ofstream(path, std::ios::binary) << std::string(40000, 'z'); }
  std::string text;
  EXPECT_FALSE(ReadTextFile(path, text, 40000));
  EXPECT_EQ(text.size(), 40000u);
  std::optional<TIoError> error = ReadTextFile(path, text, 39999);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->Action, TIoAction::Read);
  EXPECT_EQ(error->Reason, "larger than 39999 bytes");
  EXPECT_TRUE(text.empty());
  std::remove(path.c_str());

  error = ReadTextFile("/dev/zero", text, size_t{64} << 20);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->Message(), "cannot read /dev/zero: larger than 64 MiB");
}

TEST(ByteOrderMark, OnlyAtTheStartIsItSkipped) {
  EXPECT_EQ(WithoutByteOrderMark("\xEF\xBB\xBFvary"), "vary");
  EXPECT_EQ(WithoutByteOrderMark("vary"), "vary");
  EXPECT_EQ(WithoutByteOrderMark("a\xEF\xBB\xBF"), "a\xEF\xBB\xBF");
  EXPECT_EQ(WithoutByteOrderMark("\xEF\xBB"), "\xEF\xBB");
}

}  // namespace
