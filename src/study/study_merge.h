#pragma once
// Merging the parts of a sharded study, as streams: memory does not grow with the rows (a reader
// per part and a bit per run of the plan). A first pass checks every part (each a study CSV of
// this plan, as TStudyCsvReader reads it, not stopped before its end) and that together they
// hold every run exactly once; only then does a second pass hand the rows over in run order,
// taking the smallest run among the parts' next rows (each part's rows are in run order).
//
//   if (std::optional<TStudyCsvProblem> p = CheckStudyParts(plan, parts)) ... p->Text
//   out.Write(StudyCsvHeader(plan.Axes()));
//   MergeStudyParts(plan, parts, [&](const TStudyCsvReader& from) { out.Write(from.Current().Text); });

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "run_plan.h"
#include "study_csv_reader.h"

// One part: a file by its path, or a text held in memory (Path empty).
struct TMergePart {
  std::string Name;  // how errors name it, e.g. its file name
  std::string Path;
  std::string_view Text;
};

// Every run of the plan exactly once across the parts, no part stopped before its end: nullopt,
// else what is wrong ("part2.csv: line 7: run 3 is in part1.csv too", "run 12 is in no part",
// "b.csv: the last line is incomplete (was that study stopped?)").
std::optional<TStudyCsvProblem> CheckStudyParts(const TRunPlan& plan, const std::vector<TMergePart>& parts);

// The rows of checked parts in run order, each handed to `row` with the reader it came from
// (its Current() row and CurrentResult()). A problem only when a part changed since the check.
std::optional<TStudyCsvProblem> MergeStudyParts(const TRunPlan& plan, const std::vector<TMergePart>& parts,
                                                const std::function<void(const TStudyCsvReader& from)>& row);
