#pragma once
// The listing of a study without running it (--dry-run): a line saying what the study does,
// then one line per run, "run INDEX: NAME=TEXT NAME=TEXT ...".

#include <cstdint>
#include <string>

#include "run_plan.h"
#include "study_file.h"

// "6 runs: grid of EdTcTrnChange (2 values) x EdSpeed (3 values)\n" and the like; for a search
// the field, its bounds and the tolerance.
std::string PlanSummary(const TStudy& study);
// "run 4: EdTcTrnChange=1 EdSpeed=3\n".
std::string PlanLine(const TRunPlan& plan, uint64_t index);
// The summary and every run's line: for tests and small studies (a front end writes the lines
// one at a time).
std::string PlanListing(const TStudy& study, const TRunPlan& plan);
