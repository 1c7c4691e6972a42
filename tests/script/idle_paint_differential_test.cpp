// The command line's idle paint is headless: it maps only the samples added since the previous
// paint. Random scripts, run once with it and once with the whole chart painted on a canvas
// that draws nothing at every paint, print the same bytes and paint the same SVG files: the
// same faults at the same events, the same wrapped history. The scripts provoke what the paint
// can do: huge values taken into the samples (heel by Enter, a huge time step), the time step
// at its bounds and beyond, resets, the timer, charts of many sizes as `--chart WxH` gives them.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "form1.h"
#include "script_output.h"
#include "script_runner.h"

namespace {

struct TRunResult {
  std::string Output;
  std::vector<std::string> Pictures;  // the files `paint` wrote, in order
};

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TRunResult RunScript(const std::vector<std::string>& lines, TIdlePaint paint, int width, int height,
                     const std::filesystem::path& folder) {
  TForm1 form;
  TStringOutput out;
  TScriptOptions options;
  options.IdlePaint = paint;
  options.ChartWidth = width;
  options.ChartHeight = height;
  TScriptRunner runner(form, options, out);
  TRunResult result;
  for (const std::string& line : lines) {
    if (line.rfind("paint ", 0) == 0) {
      const std::filesystem::path file = folder / line.substr(6);
      runner.RunLine("paint " + file.string());
      result.Pictures.push_back(ReadFile(file));
      std::filesystem::remove(file);
    } else {
      runner.RunLine(line);
    }
  }
  runner.Finish();
  result.Output = out.Text();
  return result;
}

// One random script: mostly steps, with the values and events that make a paint fault or wrap.
class TScriptMaker {
 public:
  explicit TScriptMaker(uint32_t seed) : FRandom(seed) {}

  std::vector<std::string> Make() {
    std::vector<std::string> lines;
    const size_t length = 5 + Pick(40);
    for (size_t i = 0; i < length; ++i) Line(lines);
    lines.push_back("state");
    lines.push_back("samples");
    return lines;
  }
  size_t Pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(FRandom); }
  template <size_t N>
  const char* OneOf(const char* const (&choices)[N]) {
    return choices[Pick(N)];
  }

 private:
  void Line(std::vector<std::string>& lines) {
    static const char* const kTimeSteps[] = {"10",  "1",      "100",      "0",     "",   "abc", "1000", "-5",
                                             "0.5", "1e-300", "4.9e-324", "1e308", "20", "3",   "7",    "1e-20"};
    static const char* const kHeels[] = {"15",     "1e30",  "-1e30",  "1e17",    "2e17", "-3e18", "1e19", "1e308",
                                         "-1e308", "1e400", "1e5000", "-1e5000", "45",   "-45.5", "2.1e9"};
    static const char* const kFields[] = {"EdCourse", "EdSetCourse", "EdVaneTilt", "EdTime", "EdVRot", "EdSpend"};
    static const char* const kValues[] = {"0", "90", "1e30", "-1e30", "1e308", "999999", "abc", "180", "-0"};
    static const char* const kPrints[] = {"print",    "print EdTime EdCourse EdHeel", "state", "samples", "metrics",
                                          "echo here"};
    const size_t what = Pick(100);
    if (what < 40) {
      const size_t count = Pick(8) == 0 ? 200 + Pick(600) : 1 + Pick(60);
      lines.push_back("step " + std::to_string(count));
    } else if (what < 47) {
      lines.push_back(std::string("type EdTimeStep ") + OneOf(kTimeSteps));
    } else if (what < 57) {
      lines.push_back(std::string("type EdHeel ") + OneOf(kHeels));
      lines.push_back("key EdHeel 13");
    } else if (what < 62) {
      lines.push_back(std::string("type ") + OneOf(kFields) + " " + OneOf(kValues));
    } else if (what < 67) {
      lines.push_back("click Button2");
    } else if (what < 71) {
      lines.push_back("click CbTimer");
      lines.push_back("tick " + std::to_string(1 + Pick(100)));
    } else if (what < 75) {
      lines.push_back(Pick(2) ? "set CbWave 1" : "set CbWave 0");
    } else if (what < 77) {
      lines.push_back("seed " + std::to_string(Pick(1000)));
    } else if (what < 79) {
      lines.push_back("paint chart" + std::to_string(FPictures++) + ".svg");
    } else {
      lines.push_back(OneOf(kPrints));
    }
  }

  std::mt19937 FRandom;
  int FPictures = 0;
};

TEST(IdlePaintDifferential, HeadlessAndFullPaintsPrintTheSameBytes) {
  // A folder of this run's own: other builds may run this test at the same time.
  std::string name = (std::filesystem::path(testing::TempDir()) / "idle_paint_differential_XXXXXX").string();
  ASSERT_NE(mkdtemp(name.data()), nullptr);
  const std::filesystem::path folder = name;
  static const int kWidths[] = {1, 2, 3, 7, 50, 400, 1236};
  static const int kHeights[] = {1, 2, 89, 90, 395, 100000};
  int faultedPaints = 0, wrapped = 0;
  for (uint32_t script = 0; script < 80; ++script) {
    TScriptMaker maker(script);
    const std::vector<std::string> lines = maker.Make();
    const int width = maker.Pick(4) == 0 ? 1 + static_cast<int>(maker.Pick(2000)) : kWidths[maker.Pick(7)];
    const int height = maker.Pick(4) == 0 ? 1 + static_cast<int>(maker.Pick(100000)) : kHeights[maker.Pick(6)];
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    SCOPED_TRACE("--chart " + std::to_string(width) + "x" + std::to_string(height) + " on\n" + text);

    const TRunResult fast = RunScript(lines, TIdlePaint::Draw, width, height, folder);
    const TRunResult full = RunScript(lines, TIdlePaint::DrawFull, width, height, folder);
    ASSERT_EQ(fast.Output, full.Output);
    ASSERT_EQ(fast.Pictures, full.Pictures);

    // What the paint did, seen against runs whose paint cannot fault or never comes.
    const TRunResult wrapOnly = RunScript(lines, TIdlePaint::WrapOnly, width, height, folder);
    const TRunResult none = RunScript(lines, TIdlePaint::None, width, height, folder);
    if (fast.Output != wrapOnly.Output) ++faultedPaints;
    if (wrapOnly.Output != none.Output) ++wrapped;
  }
  std::filesystem::remove_all(folder);
  // The scripts made paints fault and histories wrap, not just now and then.
  EXPECT_GE(faultedPaints, 10);
  EXPECT_GE(wrapped, 10);
}

}  // namespace
