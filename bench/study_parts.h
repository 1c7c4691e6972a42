#pragma once
// The shards of a study as its parts leave them, written by the benchmark itself: a study file,
// and its rows split into 4 parts (the rows as a study writes them, metrics that look like a
// run's, the provenance a shard leaves beside its part), so that a benchmark measures what reads
// them (--merge, its --plot) and not the runs, and takes seconds.

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "cli_process.h"
#include "result_provenance.h"
#include "run_plan.h"
#include "study_csv.h"
#include "study_file.h"

inline constexpr int kStudyShards = 4;

// Metrics that look like a run's: about as many digits, some empty.
inline TMetricValues PartMetricsOf(uint64_t run) {
  TMetricValues v;
  const Extended x = static_cast<Extended>(run % 9973) / 9973.0L;
  v.Samples = 3000;
  v.MeanError = x / 7;
  v.RmsError = 1 + x / 3;
  v.MaxError = 5 + x;
  v.InBand = 0.95L + x / 100;
  v.HeelMax = 15 + x;
  v.VaneMax = 9 + x / 11;
  v.ServoMax = 2 + x / 13;
  v.RudderMax = 8 + x / 17;
  v.RudderRms = 1 + x / 19;
  v.RudderRateRms = 1 + x / 23;
  v.ReversalsPerMin = 2 + x / 29;
  return v;
}

// A study file and its parts' paths.
struct TStudyParts {
  std::string Study;
  std::vector<std::string> Parts;
};

// The study `text` as NAME.study in `dir`, and its kStudyShards parts as shard K/4 of it
// leaves NAME.part-K.csv with its provenance; empty parts when something cannot be written.
inline TStudyParts WriteStudyParts(const TBenchFolder& dir, const std::string& name, const std::string& text) {
  TStudyParts made;
  made.Study = dir.File(name + ".study");
  std::ofstream(made.Study) << text;
  TStudy study;
  TStudyError error;
  if (!ParseStudy(text, study, error)) return {};
  const TRunPlan plan(study);
  for (int k = 0; k < kStudyShards; ++k) {
    const std::string part = dir.File(name + ".part-" + std::to_string(k) + ".csv");
    std::ofstream out(part, std::ios::binary);
    out << StudyCsvHeader(plan.Axes());
    for (uint64_t run = static_cast<uint64_t>(k); run < plan.Count(); run += kStudyShards) {
      out << StudyCsvRow(run, plan.Values(run), "ok", PartMetricsOf(run));
    }
    out.close();
    if (!out) return {};
    TProvenance provenance = TProvenance::Of("study", text);
    provenance.Set("shard", std::to_string(k) + "/" + std::to_string(kStudyShards));
    if (WriteProvenance(part, provenance)) return {};
    made.Parts.push_back(part);
  }
  return made;
}

// vanesim-cli's arguments for the merge of `parts` into `output`.
inline std::vector<std::string> MergeArguments(const TStudyParts& parts, const std::string& output) {
  std::vector<std::string> args{"study", parts.Study, "--merge"};
  args.insert(args.end(), parts.Parts.begin(), parts.Parts.end());
  args.insert(args.end(), {"-o", output});
  return args;
}
