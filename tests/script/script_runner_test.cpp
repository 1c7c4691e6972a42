// The runner's output sinks and what the new commands leave in them: a string collects the
// bytes a stream gets, nothing is printed into the null sink while the metrics go on, and a
// script that says `seed 0` first prints what one that never says `seed` prints.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "form1.h"
#include "script_output.h"
#include "script_runner.h"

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
