// libFuzzer target: the study CSV reader behind --resume and --merge, on any text against a few
// studies (a grid with a quoted value, a zip of a seed and a check box, an oat, the script alone,
// a Latin hypercube over the vane). The input's first byte chooses the study, its second where
// the text is cut in two for a merge, the rest is the CSV.
//
// What must hold: a refused text names a line of it and changes nothing; an accepted one gives
// rows of this study's runs, each once, in run order, each row's bytes found where the file has
// them, the results read back from them writing the same bytes again, and the kept rows read
// back to themselves. A merge of the two halves succeeds only with every run once, and then
// writes the bytes that read back to every run in order, as one process writes them.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "run_plan.h"
#include "study_csv.h"
#include "study_file.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

const TRunPlan& Plan(uint8_t which) {
  static const std::vector<TRunPlan> plans = [] {
    const char* const texts[] = {
        "vary EdTcTrnChange 0,26 1\nvary EdSpeed range 2 4 3\nstep\n",
        "vary Seed 1 2\nvary CbWave 0 1\ncombine zip\nstep\n",
        "vary EdTcVRot\nvary EdSpeed\ncombine oat 10\nstep\n",
        "step\n",
        "combine lhs 5 7\nvary EdSpeed range 1 2 2\nvary Vane USU USD\nstep\n",
    };
    std::vector<TRunPlan> made;
    for (const char* text : texts) {
      TStudy study;
      TStudyError error;
      Check(ParseStudy(text, study, error));
      made.emplace_back(study);
    }
    return made;
  }();
  return plans[which % plans.size()];
}

int LinesOf(std::string_view text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1; }

// "line N: ..." with N a line of the text.
void CheckLineError(const std::string& error, std::string_view text) {
  Check(error.starts_with("line "));
  const int line = std::atoi(error.c_str() + 5);
  Check(line >= 1 && line <= LinesOf(text));
}

void CheckRead(const TRunPlan& plan, std::string_view text) {
  TStudyCsvRows rows;
  rows.Rows.push_back({});  // a refusal leaves the result empty
  std::string error;
  if (!ReadStudyCsv(text, plan, rows, error)) {
    CheckLineError(error, text);
    Check(rows.Rows.empty());
    std::vector<TStudyResult> results;
    Check(!ReadStudyResults(text, plan, results, error));
    return;
  }
  const std::string header = StudyCsvHeader(plan.Axes());
  std::string kept = header;
  for (size_t i = 0; i < rows.Rows.size(); ++i) {
    const TStudyCsvRow& row = rows.Rows[i];
    Check(row.Index < plan.Count());
    Check(i == 0 || row.Index > rows.Rows[i - 1].Index);
    Check(!row.Text.empty() && row.Text.back() == '\n');
    Check(text.find(row.Text) != std::string_view::npos);
    Check(row.Line >= 2 && row.Line <= LinesOf(text));
    kept += row.Text;
  }
  // What --resume keeps reads back to the same rows, with nothing dropped.
  TStudyCsvRows again;
  Check(ReadStudyCsv(kept, plan, again, error));
  Check(!again.DroppedIncompleteLine && again.Rows.size() == rows.Rows.size());
  for (size_t i = 0; i < again.Rows.size(); ++i) {
    Check(again.Rows[i].Index == rows.Rows[i].Index && again.Rows[i].Text == rows.Rows[i].Text);
  }
  // The results behind the rows (what --plot draws of a resumed or merged study) write them again.
  std::vector<TStudyResult> results;
  Check(ReadStudyResults(text, plan, results, error));
  Check(results.size() == rows.Rows.size());
  for (size_t i = 0; i < results.size(); ++i) {
    Check(results[i].Index == rows.Rows[i].Index);
    Check(StudyCsvRow(results[i]) == rows.Rows[i].Text);
  }
}

void CheckMerge(const TRunPlan& plan, std::string_view first, std::string_view second) {
  const std::vector<TStudyCsvPart> parts = {{"a.csv", first}, {"b.csv", second}};
  std::string merged, error;
  if (!MergeStudyCsv(plan, parts, merged, error)) {
    Check(!error.empty());
    return;
  }
  TStudyCsvRows rows;
  Check(ReadStudyCsv(merged, plan, rows, error));
  Check(!rows.DroppedIncompleteLine && rows.Rows.size() == plan.Count());
  for (uint64_t k = 0; k < rows.Rows.size(); ++k) Check(rows.Rows[k].Index == k);
  // In run order with nothing between the rows: the bytes of one process.
  std::string expected = StudyCsvHeader(plan.Axes());
  for (const TStudyCsvRow& row : rows.Rows) expected += row.Text;
  Check(merged == expected);
  // The parts the other way round merge to the same bytes.
  std::string swapped;
  Check(MergeStudyCsv(plan, {parts[1], parts[0]}, swapped, error) && swapped == merged);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const TRunPlan& plan = Plan(data[0]);
  const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
  CheckRead(plan, text);
  // The cut for a merge: at a line end near the place the second byte points to, so that both
  // halves may be parts with a header of their own (a header is put in front of the second).
  size_t cut = text.size() * data[1] / 255;
  const size_t line_end = text.find('\n', cut);
  cut = line_end == std::string_view::npos ? text.size() : line_end + 1;
  const std::string second = StudyCsvHeader(plan.Axes()) + std::string(text.substr(cut));
  CheckMerge(plan, text.substr(0, cut), second);
  return 0;
}
