// The sample history as CSV: the value format, the two file forms, reading back to the bit,
// and refusing malformed files.

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "chart_test_util.h"
#include "sample_columns.h"
#include "samples_csv.h"

namespace {

// The 80 bits of an extended value, for exact comparisons.
std::string Bits(Extended x) {
  // The array has the full size of the type, but only the ten value bytes are copied into it. The
  // padding after them holds no part of the number, so two equal values cannot differ here because
  // of it.
  unsigned char bytes[sizeof(Extended)] = {};
  std::memcpy(bytes, &x, 10);
  char out[24];
  // Bytes run from the last to the first, so the sign and exponent come out in front and the
  // significand follows. Byte 9 goes to offset 0 and byte 0 to offset 18: 20 digits and a
  // terminator, 21 of the 24 characters. Each call's terminator is overwritten by the next call's
  // digits.
  for (int i = 9; i >= 0; --i) std::snprintf(out + 2 * (9 - i), 3, "%02x", bytes[i]);
  return out;
}

// Builds a value from its little-endian x87 layout: eight bytes of significand, then two bytes of
// sign and exponent. Bit 63 of the significand is the explicit integer bit, and nothing here sets
// it, so the caller must choose it to suit the exponent. FromBits(0x3FFF, 1 << 63) is 1.0.
Extended FromBits(uint16_t sign_exponent, uint64_t significand) {
  Extended x = 0;
  unsigned char bytes[sizeof(Extended)] = {};
  std::memcpy(bytes, &significand, 8);
  std::memcpy(bytes + 8, &sign_exponent, 2);
  std::memcpy(&x, bytes, sizeof bytes);
  return x;
}

// The rows follow the rule of %g with precision 21: fixed form while the decimal exponent is from
// -4 to 20, exponent form otherwise, trailing zeros dropped. So 1e20, with exponent 20, is written
// out in full, while 1e30 takes the exponent form.
TEST(FormatExtended, WritesTwentyOneSignificantDigits) {
  struct TRow {
    Extended Value;
    const char* Text;
    const char* Why;
  };
  const std::array<TRow, 14> rows{{
      {0, "0", ""},
      {-0.0L, "-0", "the sign of zero is kept"},
      {197.5L, "197.5", "no trailing zeros"},
      {0.1L, "0.100000000000000000001", "the extended value nearest 0.1"},
      {0x1.5555555555555556p-2L, "0.333333333333333333342", "1/3 rounded"},
      {-1e-5L, "-9.99999999999999999995e-06", "exponent form below 1e-4"},
      {1e30L, "1.00000000000000000002e+30", "the extended value nearest 1e30"},
      {LDBL_MAX, "1.18973149535723176502e+4932", ""},
      {LDBL_MIN, "3.36210314311209350626e-4932", "smallest normal"},
      {0x0.000000000000001p-16385L, "3.64519953188247460253e-4951", "smallest subnormal"},
      {__builtin_infl(), "inf", ""},
      {-__builtin_infl(), "-inf", ""},
      {__builtin_nanl(""), "nan", ""},
      {1e20L, "100000000000000000000", "21 digits: still fixed form"},
  }};
  for (const TRow& row : rows) {
    // The trace gives the value in hexadecimal, which is exact, so a failing row can be told from
    // its neighbours even when the decimal text is what went wrong.
    SCOPED_TRACE(HexFloat(row.Value) + " " + row.Why);
    EXPECT_EQ(FormatExtended(row.Value), row.Text);
  }
}

TEST(FormatExtended, MatchesPrintfForRandomPatterns) {
  // %.21Lg in the C locale (this test does not change the locale) is the reference.
  std::mt19937_64 random(4);
  // The generator has a fixed seed, so each run tries the same patterns and a failure can be
  // repeated.
  for (int i = 0; i < 20000; ++i) {
    // An x87 number with a nonzero exponent needs its integer bit set; without it the pattern is
    // no valid operand.
    const uint64_t significand = random() | (uint64_t{1} << 63);
    const auto sign_exponent = static_cast<uint16_t>(random() % 0xFFFF);  // no inf/NaN exponent
    const Extended x = FromBits(sign_exponent, significand);
    // The longest text is a sign, 21 digits, a point and an exponent such as e-4932, 29 characters
    // in all, so 64 bytes cannot cut the reference short.
    char expected[64];
    std::snprintf(expected, sizeof expected, "%.21Lg", x);
    ASSERT_EQ(FormatExtended(x), expected) << HexFloat(x);
  }
}

// Switches the process to a locale with a decimal comma, as a desktop session may (Qt sets
// the locale from the environment): an installed one, else one compiled into the test's
// temporary directory from the system's locale sources. False when neither is possible.
bool SetDecimalCommaLocale() {
  // setlocale returns null for a locale that is not installed and leaves the current one as it
  // was, so the names can be tried in turn.
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"}) {
    if (std::setlocale(LC_ALL, name) != nullptr) return true;
  }
  const std::string dir = ::testing::TempDir() + "vanesim-locale";
  // The && makes the command fail when either the folder or the locale cannot be made, and the
  // quotes keep a temporary path with blanks in one piece.
  const std::string command =
      "mkdir -p '" + dir + "' && localedef -i de_DE -f UTF-8 '" + dir + "/de_DE.UTF-8' >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return false;
  // glibc looks in LOCPATH for compiled locales, so it must be set before the setlocale call
  // below. It stays set for the rest of the process.
  setenv("LOCPATH", dir.c_str(), 1);
  return std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
}

TEST(FormatExtended, IgnoresTheProcessLocale) {
  // The name is copied into a string because a later setlocale call may overwrite the storage
  // behind the returned pointer.
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  if (!SetDecimalCommaLocale()) GTEST_SKIP() << "no locale with a decimal comma is available";
  // Everything that depends on the locale runs first and only stores its result; the checks wait
  // until the old locale is back. An ASSERT leaves the function at once, so one placed before the
  // restoring call would leave the comma locale in force for the tests that follow.
  char printed[32];
  std::snprintf(printed, sizeof printed, "%.1f", 1.5);
  const std::string text = FormatExtended(1.5L);
  TSamplesCsv read;
  std::string error;
  const bool parsed = ParseSamplesCsv(std::string(kSamplesCsvHeader) + "\n1.5,2.5,0,0,0\n", read, error);
  std::setlocale(LC_ALL, saved.c_str());
  ASSERT_STREQ(printed, "1,5");  // the locale is really in force
  EXPECT_EQ(text, "1.5");
  ASSERT_TRUE(parsed) << error;
  // A reader that obeyed the locale would stop at the point in 2.5, so the exact value shows that
  // the point was taken as the decimal sign.
  EXPECT_EQ(HexFloat(read.Samples.Items(0).ServoRot), HexFloat(2.5L));
}

TEST(SamplesCsv, HeaderAndOneRowPerSampleOldestFirst) {
  TDScol samples;
  // An empty history still gives the header, so the text remains a file that can be read back.
  EXPECT_EQ(SamplesCsv(samples), "VaneRot,ServoRot,RudderRot,Course,Heel\n");
  samples.Add() = TDS{1.5L, -0.0L, 0.1L, 90, -2};
  samples.Add() = TDS{0, 0, 0, 180, 1e-5L};
  EXPECT_EQ(SamplesCsv(samples),
            "VaneRot,ServoRot,RudderRot,Course,Heel\n"
            "1.5,-0,0.100000000000000000001,90,-2\n"
            "0,0,0,180,9.99999999999999999995e-06\n");
}

// The header, the rows and the reading all follow the sample columns' table: each column's name
// and value at its CSV position, and read back into its member.
TEST(SamplesCsv, ColumnsFollowTheSampleColumnTable) {
  // The untimed header starts empty and so needs the check before its first comma. The timed one
  // already holds the time column's name, so each further name takes a comma without a check.
  std::string header, timed(kTimeColumn);
  for (const TSampleColumn* column : kSampleColumnsInCsvOrder) {
    if (!header.empty()) header += ',';
    header += column->Name;
    timed += ',';
    timed += column->Name;
  }
  EXPECT_EQ(kSamplesCsvHeader, header);
  EXPECT_EQ(kTimedSamplesCsvHeader, timed);

  TDS sample;
  // The members get 1.5, 2.5, 3.5 and so on, so two columns exchanged anywhere between table, row
  // and reader show up as a wrong value. Halves are exact in binary, which lets the values read
  // back be compared with plain equality.
  for (size_t i = 0; i < kSampleColumnCount; ++i) {
    sample.*kSampleColumns[i].Member = 1.5L + static_cast<Extended>(i);  // a different value each
  }
  std::string row;
  AppendSamplesCsvRow(row, sample);
  // back() on an empty string is undefined, so this check has to end the test first.
  ASSERT_FALSE(row.empty());
  EXPECT_EQ(row.back(), '\n');
  std::vector<std::string> values;
  // The line end is cut off before splitting; otherwise it would stick to the last field and that
  // column would never match.
  std::istringstream fields(row.substr(0, row.size() - 1));
  for (std::string field; std::getline(fields, field, ',');) values.push_back(field);
  ASSERT_EQ(values.size(), kSampleColumnCount);
  // This loop runs in the table's own order and finds each field through CsvPosition, so the table
  // need not be sorted by CSV position.
  for (const TSampleColumn& column : kSampleColumns) {
    SCOPED_TRACE(std::string(column.Name));
    EXPECT_EQ(values.at(column.CsvPosition), FormatExtended(sample.*column.Member));
  }
  std::string timed_row;
  AppendTimedSamplesCsvRow(timed_row, 0.5L, sample);
  // A timed row is the time, a comma and the untimed row unchanged, including its line end.
  EXPECT_EQ(timed_row, "0.5," + row);

  TDScol samples;
  samples.Add() = sample;
  TSamplesCsv read;
  std::string error;
  ASSERT_TRUE(ParseSamplesCsv(SamplesCsv(samples), read, error)) << error;
  ASSERT_EQ(read.Samples.Count(), 1u);
  for (const TSampleColumn& column : kSampleColumns) {
    EXPECT_EQ(read.Samples.Items(0).*column.Member, sample.*column.Member) << column.Name;
  }
}

// Values that must come back unchanged: every class of extended number.
std::vector<Extended> HardValues() {
  std::vector<Extended> values{0,
                               -0.0L,
                               0.1L,
                               -1e-5L,
                               LDBL_MAX,
                               -LDBL_MAX,
                               LDBL_MIN,
                               0x0.000000000000001p-16385L,   // smallest subnormal
                               0x0.fffffffffffffffep-16382L,  // largest subnormal
                               0x1.fffffffffffffffep62L,      // just below 2^63
                               __builtin_infl(),
                               -__builtin_infl(),
                               1e30L};
  std::mt19937_64 random(11);
  for (int i = 0; i < 3000; ++i) {
    uint64_t significand = random();
    uint16_t sign_exponent = static_cast<uint16_t>(random() % 0xFFFF);
    // The mask drops the sign, so both 0x0000 and 0x8000 count as exponent zero. With that
    // exponent the integer bit must be clear: if set, the value equals one with exponent 1, and
    // reading its text back would give other bits for the same number.
    if ((sign_exponent & 0x7FFF) == 0) {
      significand &= ~(uint64_t{1} << 63);  // a subnormal
    } else {
      significand |= uint64_t{1} << 63;  // a normal number
    }
    values.push_back(FromBits(sign_exponent, significand));
  }
  return values;
}

TEST(SamplesCsv, RoundTripIsExactToTheBit) {
  const std::vector<Extended> values = HardValues();
  TDScol samples;
  // Each sample takes five neighbouring values, wrapping at the end, so every value passes through
  // all five columns. In the last sample VaneRot has the last value and ServoRot the first.
  for (size_t i = 0; i < values.size(); ++i) {
    TDS& s = samples.Add();
    s.VaneRot = values[i];
    s.ServoRot = values[(i + 1) % values.size()];
    s.RudderRot = values[(i + 2) % values.size()];
    s.Course = values[(i + 3) % values.size()];
    s.Heel = values[(i + 4) % values.size()];
  }
  TSamplesCsv read;
  std::string error;
  ASSERT_TRUE(ParseSamplesCsv(SamplesCsv(samples), read, error)) << error;
  EXPECT_FALSE(read.HasTime);
  EXPECT_TRUE(read.Times.empty());
  ASSERT_EQ(read.Samples.Count(), samples.Count());
  for (size_t k = 0; k < samples.Count(); ++k) {
    const TDS& a = samples.Items(k);
    const TDS& b = read.Samples.Items(k);
    // The bits are compared instead of the values because 0 == -0 holds, and a lost sign of zero
    // would go unnoticed.
    for (auto field : {&TDS::VaneRot, &TDS::ServoRot, &TDS::RudderRot, &TDS::Course, &TDS::Heel}) {
      ASSERT_EQ(Bits(b.*field), Bits(a.*field))
          << "row " << k << ": " << HexFloat(a.*field) << " read as " << HexFloat(b.*field);
    }
  }
}

// NaN has its own test because the text keeps only its sign, not its payload, and because NaN is
// unequal even to itself. So the checks ask for the class and the sign instead of comparing values
// or bits.
TEST(SamplesCsv, NanReadsBackAsNan) {
  TDScol samples;
  samples.Add() = TDS{__builtin_nanl(""), -__builtin_nanl(""), 0, 0, 0};
  TSamplesCsv read;
  std::string error;
  const std::string text = SamplesCsv(samples);
  EXPECT_EQ(text.substr(text.find('\n') + 1), "nan,-nan,0,0,0\n");
  ASSERT_TRUE(ParseSamplesCsv(text, read, error)) << error;
  EXPECT_TRUE(std::isnan(read.Samples.Items(0).VaneRot));
  EXPECT_TRUE(std::isnan(read.Samples.Items(0).ServoRot));
  EXPECT_TRUE(std::signbit(read.Samples.Items(0).ServoRot));
}

// The constructor writes the timed header, so the stream already holds a complete empty file
// before the first row. Each Write then adds one row, and the result must parse like any timed
// file.
TEST(SampleRowWriter, StreamsTimedRowsThatReadBack) {
  std::ostringstream out;
  TSampleRowWriter writer(out);
  EXPECT_EQ(out.str(), "Time,VaneRot,ServoRot,RudderRot,Course,Heel\n");
  writer.Write(0.1L, TDS{1, 2, 3, 90, -0.0L});
  // 2^-16440 lies below the smallest normal value, 2^-16382, but above the smallest subnormal,
  // 2^-16445, so it must survive the trip.
  writer.Write(0.2L, TDS{0x1p-16440L, 0, 0, 180, 0});  // a subnormal
  EXPECT_TRUE(writer.Ok());
  EXPECT_EQ(out.str(),
            "Time,VaneRot,ServoRot,RudderRot,Course,Heel\n"
            "0.100000000000000000001,1,2,3,90,-0\n"
            "0.200000000000000000003,1.16646385020239187281e-4949,0,0,180,0\n");
  TSamplesCsv read;
  std::string error;
  ASSERT_TRUE(ParseSamplesCsv(out.str(), read, error)) << error;
  EXPECT_TRUE(read.HasTime);
  // Times and samples run in parallel: the time at index k belongs to the sample at index k.
  ASSERT_EQ(read.Times.size(), 2u);
  ASSERT_EQ(read.Samples.Count(), 2u);
  EXPECT_EQ(Bits(read.Times[1]), Bits(0.2L));
  EXPECT_EQ(Bits(read.Samples.Items(1).VaneRot), Bits(0x1p-16440L));
  EXPECT_TRUE(std::signbit(read.Samples.Items(0).Heel));
}

// The stream is already bad when the writer is built, so the header is lost too. Writing a row to
// it must still return normally, and the failure shows in Ok().
TEST(SampleRowWriter, ReportsAFailedStream) {
  std::ostringstream out;
  out.setstate(std::ios::badbit);
  TSampleRowWriter writer(out);
  writer.Write(0, TDS{});
  EXPECT_FALSE(writer.Ok());
}

TEST(ParseSamplesCsv, AcceptsLineEndVariants) {
  struct TRow {
    const char* Text;
    size_t Count;
    const char* Why;
  };
  // Blank lines count as no samples wherever they stand among the rows. The value 1e-4940 is there
  // because strtold may report a range error for a subnormal, which must not be taken as a
  // refusal.
  const std::array<TRow, 5> rows{{
      {"VaneRot,ServoRot,RudderRot,Course,Heel\n", 0, "header only"},
      {"VaneRot,ServoRot,RudderRot,Course,Heel", 0, "header without a line end"},
      {"VaneRot,ServoRot,RudderRot,Course,Heel\r\n1,2,3,4,5\r\n", 1, "CRLF"},
      {"VaneRot,ServoRot,RudderRot,Course,Heel\n1,2,3,4,5", 1, "no final line end"},
      {"VaneRot,ServoRot,RudderRot,Course,Heel\n\n1,2,3,4,1e-4940\n\n", 1, "blank lines; a subnormal"},
  }};
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Why);
    TSamplesCsv read;
    std::string error;
    ASSERT_TRUE(ParseSamplesCsv(row.Text, read, error)) << error;
    EXPECT_EQ(read.Samples.Count(), row.Count);
  }
}

TEST(ParseSamplesCsv, RefusesMalformedFiles) {
  struct TRow {
    const char* Text;
    const char* Error;  // a part of the message
    const char* Why;
  };
  const std::array<TRow, 16> rows{{
      {"", "no header", "empty"},
      {"VaneRot,ServoRot,RudderRot,Course\n", "line 1: expected the header", "a column missing"},
      {"vanerot,servorot,rudderrot,course,heel\n", "line 1", "names are exact"},
      {"VaneRot,ServoRot,RudderRot,Course,Heel\n1,2,3,4\n", "line 2: 5 values expected, found 4", ""},
      {"VaneRot,ServoRot,RudderRot,Course,Heel\n1,2,3,4,5,6\n", "line 2: more than 5 values", ""},
      {"VaneRot,ServoRot,RudderRot,Course,Heel\n1,2,3,4,5,\n", "line 2: more than 5 values", "trailing comma"},
      {"VaneRot,ServoRot,RudderRot,Course,Heel\n1,2,,4,5\n", "line 2: value 3 is not a number", "empty field"},
      {"VaneRot,ServoRot,RudderRot,Course,Heel\n1,2,3,4,5x\n", "value 5 is not a number: \"5x\"", ""},
      {"VaneRot,ServoRot,RudderRot,Course,Heel\n1, 2,3,4,5\n", "value 2", "a leading blank"},
      {"VaneRot,ServoRot,RudderRot,Course,Heel\n+1,2,3,4,5\n", "value 1", "a plus sign is not written"},
      {"VaneRot,ServoRot,RudderRot,Course,Heel\n1,2,3,4,1e99999\n", "value 5", "beyond the extended range"},
      {"VaneRot,ServoRot,RudderRot,Course,Heel\n1,2,3,4,5\n1;2;3;4;5\n", "line 3", "a second row in another format"},
      {"Time,VaneRot,ServoRot,RudderRot,Course,Heel\n1,2,3,4,5\n", "line 2: 6 values expected, found 5",
       "a timed file needs the time"},
      {"Time,VaneRot,ServoRot,RudderRot,Course,Heel\n0.1,1,2,3,4,5\nnan,1,2,3,4,5\n",
       "line 3: the time is not a finite number: \"nan\"", "a sample cannot be placed at no time"},
      {"Time,VaneRot,ServoRot,RudderRot,Course,Heel\n-inf,1,2,3,4,5\n", "line 2: the time is not a finite number", ""},
      {"Time,VaneRot,ServoRot,RudderRot,Course,Heel\n1e99999,1,2,3,4,5\n", "line 2: value 1 is not a number",
       "a time beyond the range"},
  }};
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Why);
    TSamplesCsv read;
    // The result starts with a time flag and one sample in it, so the checks below prove that a
    // refused text clears what was there before, not merely that nothing was added.
    read.HasTime = true;
    read.Samples.Add();
    std::string error;
    EXPECT_FALSE(ParseSamplesCsv(row.Text, read, error));
    EXPECT_NE(error.find(row.Error), std::string::npos) << error;
    EXPECT_EQ(read.Samples.Count(), 0u);  // nothing half read
    EXPECT_FALSE(read.HasTime);
  }
}

TEST(SamplesCsvFile, WriteThenRead) {
  TDScol samples;
  FillHistory(samples, 40);
  // Besides the ordinary history, one row brings negative zero, a full 64-bit significand, the
  // smallest normal value and both very small and very large magnitudes through the file.
  samples.Add() = TDS{-0.0L, 0x1.fffffffffffffffep62L, LDBL_MIN, 1e-300L, -1e300L};
  const std::string path = ::testing::TempDir() + "samples_csv_test.csv";
  std::optional<TIoError> error = WriteSamplesCsvFile(path, samples);
  ASSERT_FALSE(error) << error->Message();
  TSamplesCsv read;
  error = ReadSamplesCsvFile(path, read);
  ASSERT_FALSE(error) << error->Message();
  std::remove(path.c_str());
  // Comparing the texts covers all samples at once, and it is strict because 21 digits tell any
  // two different extended numbers apart.
  EXPECT_EQ(SamplesCsv(read.Samples), SamplesCsv(samples));

  error = WriteSamplesCsvFile("/nonexistent-directory/s.csv", samples);
  ASSERT_TRUE(error);
  EXPECT_NE(error->Message().find("/nonexistent-directory/s.csv"), std::string::npos);
  error = ReadSamplesCsvFile("/nonexistent-directory/s.csv", read);
  ASSERT_TRUE(error);
  EXPECT_NE(error->Message().find("/nonexistent-directory/s.csv"), std::string::npos);
  EXPECT_EQ(error->Message(), "cannot open /nonexistent-directory/s.csv: No such file or directory");

  // A folder opens but cannot be read: a read failure with the system's reason, not an empty
  // file, and nothing half read.
  const std::string folder = ::testing::TempDir();
  // A sample is put in first, so the count of 0 at the end shows that the failed read emptied the
  // result.
  read.Samples.Add();
  error = ReadSamplesCsvFile(folder, read);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->Action, TIoAction::Read);
  EXPECT_EQ(error->Path, folder);
  EXPECT_EQ(error->Reason, std::strerror(EISDIR));
  EXPECT_EQ(error->Message(), "cannot read " + folder + ": " + std::strerror(EISDIR));
  EXPECT_EQ(read.Samples.Count(), 0u);

  // A file that reads but does not parse names the file and the fault.
  { std::ofstream(path, std::ios::binary) << "VaneRot\n"; }
  // The braces around the stream above close it, so its bytes are in the file before the read
  // starts.
  error = ReadSamplesCsvFile(path, read);
  std::remove(path.c_str());
  ASSERT_TRUE(error);
  // rfind with position 0 can match only at the start, so this asks whether the message begins
  // with the given text; what follows it is left open.
  EXPECT_EQ(error->Message().rfind("cannot read " + path + ": line 1: expected the header", 0), 0u) << error->Message();
}

// The file is read a line at a time: it reads as its text parses, a byte-order mark before the
// header is skipped, and a line longer than any line of a samples file stops the reading there
// (an endless input, /dev/zero, is refused at once).
TEST(SamplesCsvFile, ReadLineByLine) {
  const std::string path = ::testing::TempDir() + "samples_csv_lines.csv";
  TDScol samples;
  FillHistory(samples, 3000);  // more than the reader's buffer
  const std::string text = SamplesCsv(samples);
  // The same history is read without and with the mark, and both must give the text without it, so
  // the mark leaves no trace in the samples.
  for (const std::string& written : {text, "\xEF\xBB\xBF" + text}) {
    { std::ofstream(path, std::ios::binary) << written; }
    TSamplesCsv read;
    const std::optional<TIoError> error = ReadSamplesCsvFile(path, read);
    ASSERT_FALSE(error) << error->Message();
    EXPECT_EQ(SamplesCsv(read.Samples), text);
  }
  { std::ofstream(path, std::ios::binary) << std::string(kTimedSamplesCsvHeader) << "\n" << std::string(5000, '1'); }
  TSamplesCsv read;
  std::optional<TIoError> error = ReadSamplesCsvFile(path, read);
  std::remove(path.c_str());
  ASSERT_TRUE(error);
  EXPECT_EQ(error->Reason, "line 2: longer than 4096 bytes");
  // The device yields zero bytes without any line end, so the whole input is one endless first
  // line.
  error = ReadSamplesCsvFile("/dev/zero", read);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->Message(), "cannot read /dev/zero: line 1: longer than 4096 bytes");
  // Only a mark at the very start is skipped.
  std::string error_text;
  // Here a line end comes before the mark, so its three bytes stay part of the next line, which
  // then no longer equals the header.
  EXPECT_FALSE(ParseSamplesCsv("\n\xEF\xBB\xBF" + std::string(kSamplesCsvHeader) + "\n", read, error_text));
  EXPECT_TRUE(ParseSamplesCsv("\xEF\xBB\xBF" + std::string(kSamplesCsvHeader) + "\r\n1,2,3,4,5\r\n", read, error_text))
      << error_text;
  // The same result object was used for the failed calls above; it must hold just the one row of
  // this text.
  EXPECT_EQ(read.Samples.Count(), 1u);
}

}  // namespace
