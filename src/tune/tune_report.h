#pragma once
// What a tune tells its user: the best point (one objective) or the front with its knee (two),
// the best of each combination of choices, the evaluations used, and the re-check of the best
// on seeds it was not tuned on; and the best point as a script that sets the panel for its run.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tune_file.h"
#include "tune_point.h"

// The indices (into `points`) of the feasible points no other feasible point dominates, in
// evaluation order; empty for one objective.
std::vector<size_t> TuneFront(const TTuneFile& tune, std::span<const TTunePoint> points);

// The best point among `points` whose combination is `combination` (all when nullopt): for one
// objective the best feasible one, for two the knee of their front. nullopt when none is
// feasible.
std::optional<size_t> BestPoint(const TTuneFile& tune, std::span<const TTunePoint> points,
                                std::optional<uint64_t> combination = std::nullopt);

struct TTuneRecheck {
  std::vector<uint32_t> Seeds;
  TTunePoint Point;  // the best point run again on those seeds
};

// The report printed on standard output. `recheck` is null when it was not run (interrupted).
std::string TuneReport(const TTuneFile& tune, std::span<const TTunePoint> points, bool interrupted,
                       const TTuneRecheck* recheck);

// A script that types the point's values into the base panel (a field's text typed, Enter
// pressed in EdHeel, a check box set, the vane chosen), then sets the first seed when the file
// has a seeds line: followed by the tune file's script it gives the point's run on that seed.
std::string BestPointScript(const TTuneFile& tune, const TTunePoint& point, std::string_view tuneName);
