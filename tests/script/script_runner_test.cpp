// The runner's output sinks and what the new commands leave in them: a string collects the
// bytes a stream gets, nothing is printed into the null sink while the metrics go on, a script
// that says `seed 0` first prints what one that never says `seed` prints, and `paint` writes
// the chart as it is painted.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>

#include "form1.h"
#include "script_errors.h"
#include "script_output.h"
#include "script_parser.h"
#include "script_runner.h"
#include "sample_columns.h"
#include "svg_canvas.h"
#include "svg_document.h"

namespace {

// Waves, a fault (an empty time step), every printing command, the metrics.
constexpr std::string_view kScript =
    "click CbWave\n"
    "step 20\n"
    "print EdCourse EdHeel\n"
    "type EdTimeStep\n"
    "step\n"
    "type EdTimeStep 10\n"
    "state\n"
    "echo  between\n"
    "samples\n"
    "metrics\n";

void RunInto(std::string_view script, TScriptOutput& out, const TScriptOptions& options = {}) {
  TForm1 form;
  TScriptRunner runner(form, options, out);
  while (!script.empty()) {
    const size_t end = script.find('\n');
    runner.RunLine(script.substr(0, end));
    script.remove_prefix(end == std::string_view::npos ? script.size() : end + 1);
  }
  runner.Finish();
}

TEST(ScriptRunner, AStringCollectsTheBytesAStreamGets) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  TFileOutput stream(file);
  RunInto(kScript, stream);
  std::string written(static_cast<size_t>(std::ftell(file)), '\0');
  std::rewind(file);
  ASSERT_EQ(std::fread(written.data(), 1, written.size(), file), written.size());
  std::fclose(file);

  TStringOutput collected;
  RunInto(kScript, collected);
  EXPECT_EQ(collected.Text(), written);
  EXPECT_NE(written.find("error: Gleitkommadivision durch Null.\n"), std::string::npos);
  EXPECT_NE(written.find("\nfaults=1\n"), std::string::npos);
  EXPECT_NE(written.find("\n between\n"), std::string::npos);
}

// `paint FILE` writes the chart painted as the window paints it: the same document as a paint of
// a form that ran the same steps, holding every trace's lines and the labels' boxes, not the
// empty picture of a chart written before its paint.
TEST(ScriptRunner, PaintWritesTheChartsLinesAndRectangles) {
  const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "script_runner_paint.svg";
  const std::string steps = "click CbWave\nstep 50\n";
  TScriptOptions options;
  options.IdlePaint = TIdlePaint::None;
  TNullOutput silent;
  RunInto(steps + "paint " + file.string() + "\n", silent, options);
  std::ifstream in(file, std::ios::binary);
  const std::string written(std::istreambuf_iterator<char>(in), {});
  std::filesystem::remove(file);

  TForm1 form;
  {
    TScriptRunner runner(form, options, silent);
    runner.RunLine("click CbWave");
    runner.RunLine("step 50");
  }
  SvgCanvas canvas(options.ChartWidth, options.ChartHeight);
  form.PbPaint(canvas);
  EXPECT_EQ(written, canvas.Document());

  const TSvgDocument svg = ParseSvg(written);
  ASSERT_TRUE(svg.WellFormed) << svg.Error;
  std::set<std::string> strokes;
  for (const TSvgElement& line : svg.Named("line")) strokes.insert(line.Attr("stroke"));
  for (const TSampleColumn& column : kSampleColumns) {
    char colour[8];
    std::snprintf(colour, sizeof colour, "#%02x%02x%02x", column.Color.R, column.Color.G, column.Color.B);
    EXPECT_TRUE(strokes.contains(colour)) << column.Name << "'s trace, " << colour << ", is not drawn";
  }
  EXPECT_GT(svg.Named("line").size(), 50u);
  EXPECT_GT(svg.Named("rect").size(), 50u);  // the background and the labels' boxes
  EXPECT_GT(svg.Named("text").size(), 10u);
}

TEST(ScriptRunner, NothingReachesTheNullSinkWhileTheMeterGoesOn) {
  TForm1 form;
  TNullOutput silent;
  TScriptOptions options;
  options.IdlePaint = TIdlePaint::WrapOnly;
  options.ChartWidth = 50;
  TScriptRunner runner(form, options, silent);
  runner.RunLine("step 200");
  runner.RunLine("metrics");
  EXPECT_GT(runner.Meter().Values().Samples, 100u);
  // Only the wrap rule ran: the history stays within the chart's width.
  EXPECT_LE(form.Samples().Count(), 50u);
  EXPECT_FALSE(form.PaintPending());
}

TEST(ScriptRunner, SeedZeroDrawsTheSequenceOfAScriptWithoutSeed) {
  TStringOutput plain, zero, other;
  RunInto(kScript, plain);
  RunInto("seed 0\n" + std::string(kScript), zero);
  RunInto("seed 99\n" + std::string(kScript), other);
  EXPECT_EQ(zero.Text(), plain.Text());
  EXPECT_NE(other.Text(), plain.Text());
}

// The "samples=N" line of a printout.
std::string SamplesLine(const std::string& text, size_t from = 0) {
  const size_t at = text.find("samples=", from);
  return at == std::string::npos ? "" : text.substr(at, text.find('\n', at) - at);
}

TEST(ScriptRunner, MeasureRestartsAndTheResetKeepsItsSettings) {
  TStringOutput out, fresh;
  RunInto(
      "step 8\n"
      "measure from 1 to 2\n"
      "step 30\n"
      "metrics\n"
      "click Button2\n"
      "step 15\n"
      "metrics\n",
      out);
  // After the reset the same window, 1 s to 2 s, starts anew: the samples from 1 s to 1.5 s, as
  // in a fresh form.
  RunInto("measure from 1 to 2\nstep 15\nmetrics\n", fresh);
  const std::string& text = out.Text();
  const std::string first = SamplesLine(text);
  const std::string second = SamplesLine(text, text.find("samples=") + 1);
  EXPECT_EQ(second, SamplesLine(fresh.Text()));
  EXPECT_NE(second, "samples=0");
  EXPECT_GT(std::stoi(first.substr(8)), std::stoi(second.substr(8)));
}

}  // namespace

namespace {

// A study checks every line's names before anything runs, `set` with them: a line that names no
// switch, or sets a radio button to 0, is refused there, as the runner would refuse it.
TEST(CheckCommandNames, SetNamesASwitchAndARadioButtonTakesOne) {
  struct TRow {
    const char* Line;
    const char* Error;  // "" when the line passes
  };
  constexpr TRow rows[] = {
      {"set CbWave 0", ""},
      {"set CbTimer 1", ""},
      {"set RbUSD 1", ""},
      {"set RbUSU 0",
       "\"RbUSU\" is a radio button, which takes only 1: it is left by choosing another (\"set RbUSD 1\")"},
      {"set EdHeel 1", "\"EdHeel\" is not a check box or radio button"},
      {"set Tm 1", "\"Tm\" is not a check box or radio button"},
      {"set Vane 1", "unknown name \"Vane\""},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Line);
    const TParseResult parsed = ParseScriptLine(row.Line);
    ASSERT_TRUE(parsed.Ok()) << parsed.Error;
    std::string error;
    try {
      CheckCommandNames(parsed.Command);
    } catch (const TScriptError& e) {
      error = e.what();
    }
    EXPECT_EQ(error, row.Error);
  }
}

// The runner refuses what the check refuses, and leaves the form as it was.
TEST(ScriptRunner, ARefusedSetChangesNothing) {
  TForm1 form;
  TStringOutput out;
  TScriptRunner runner(form, {}, out);
  EXPECT_THROW(runner.RunLine("set RbUSU 0"), TScriptError);
  EXPECT_TRUE(form.RbUSU.Checked());
  EXPECT_FALSE(form.RbUSD.Checked());
  runner.RunLine("set RbUSD 1");
  EXPECT_TRUE(form.RbUSD.Checked());
  EXPECT_EQ(out.Text(), "");
}

}  // namespace
