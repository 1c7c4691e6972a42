#pragma once
// A study's results as CSV: the header "run,AXIS...,status,METRIC..." and one row per run,
// "INDEX,TEXT...,STATUS,VALUE..." with the texts the run typed and the metrics in table order.
// A field holding a comma, a double quote or a line break is quoted as RFC 4180 says (typed
// texts like "0,26" are); lines end in "\n"; nothing depends on the locale.
//
// Reading such a file back is TStudyCsvReader's (study_csv_reader.h), a row at a time; the
// functions below read or merge whole texts held in memory through it, for tests and small
// files: the header must be this study's, every complete row one this study could have written
// for that run, the rows in run order. A last line without its "\n" is what a stopped study
// leaves: it is dropped.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "metric_table.h"
#include "result_provenance.h"
#include "run_plan.h"
#include "study_csv_reader.h"
#include "study_file.h"
#include "study_result.h"

// The status of a run: "fault: FIRST MESSAGE" when it reported a fault (a fault wins over a
// divergence, which the diverged column shows anyway), else "diverged" when it diverged,
// else "ok".
std::string RunStatus(const std::optional<std::string>& firstFault, bool diverged);
inline constexpr std::string_view kStatusOk = "ok";
inline constexpr std::string_view kStatusDiverged = "diverged";
inline constexpr std::string_view kStatusFaultPrefix = "fault: ";

// The fields of one record as the writer writes it (its "\n" may be left off), unquoted.
std::vector<std::string> StudyCsvFields(std::string_view record);

// One RFC 4180 record of `text` from `pos`, any CSV's (a study's or another program's): its
// fields unquoted into `fields`, `pos` moved past its "\n", `lines` raised by the line breaks
// inside its quotes. Incomplete when the text ends before the record's "\n"; Malformed for a
// double quote inside a field that is not quoted, or after a quoted one.
enum class TCsvRecord { Complete, Incomplete, Malformed };
TCsvRecord ReadCsvRecord(std::string_view text, size_t& pos, std::vector<std::string>& fields, int& lines);

// Appends one field, quoted when it needs to be.
void AppendCsvField(std::string& out, std::string_view field);
// The fields as one record: separated by commas, each quoted when it needs to be, with its "\n".
std::string CsvRecord(const std::vector<std::string>& fields);

// What makes a study's rows, as its CSV's sidecar says it (result_provenance.h): the program, the
// study file's bytes (`studyText`), the shard K/N (0/1 for a whole study). The same for
// vanesim-cli study and the study window, so that either's rows resume and merge with the other's.
TProvenance StudyCsvProvenance(std::string_view studyText, uint64_t shard = 0, uint64_t shards = 1);

// The header line with its "\n".
std::string StudyCsvHeader(const std::vector<TAxis>& axes);
// One row with its "\n".
std::string StudyCsvRow(uint64_t index, const std::vector<std::string>& values, std::string_view status,
                        const TMetricValues& metrics);
std::string StudyCsvRow(const TStudyResult& result);

struct TStudyCsvRows {
  std::vector<TStudyCsvRow> Rows;  // in run order
  bool DroppedIncompleteLine = false;
};

// Reads a study CSV against the plan, as TStudyCsvReader does. An empty text, or one that stops
// inside the header, has no rows. On a malformed file returns false with "line N: WHAT" in
// `error`.
bool ReadStudyCsv(std::string_view text, const TRunPlan& plan, TStudyCsvRows& result, std::string& error);

// The results of the rows of a study CSV read against the plan (as ReadStudyCsv reads it), in
// run order, their metrics read back from their texts: written again, each gives its row's
// bytes. A last line without its "\n" is dropped. On a malformed file returns false with
// "line N: WHAT" in `error`.
bool ReadStudyResults(std::string_view text, const TRunPlan& plan, std::vector<TStudyResult>& results,
                      std::string& error);

struct TStudyCsvPart {
  std::string Name;  // how errors name it, e.g. its file name
  std::string_view Text;
};

// Joins the parts of a sharded study, as CheckStudyParts and MergeStudyParts do (study_merge.h):
// every run of the plan present exactly once, no part stopped before its end. On success `out`
// holds the bytes a single process writes (the header, then the rows in run order); on failure
// `error` says which part and which run ("part2.csv: line 7: run 3 is in part1.csv too", "run 12
// is in no part").
bool MergeStudyCsv(const TRunPlan& plan, const std::vector<TStudyCsvPart>& parts, std::string& out, std::string& error);
