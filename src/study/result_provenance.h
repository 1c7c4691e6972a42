#pragma once
// The provenance of a result file: what made it, kept in a sidecar beside it, so that the result
// itself stays a plain CSV for spreadsheets and pandas. The sidecar of `out.csv` is
// `out.csv.provenance` (beside the file a symbolic link points to, when `out.csv` is one):
//
//   # What made the file of this name without .provenance; vanesim checks it (study --resume, --merge, analyze).
//   program=vanesim 1.0.0
//   command=study
//   input_sha256=5e884898da28047151d0e56f8dc6292773603d0d6aabbdd62a11ef721d1542d8
//   shard=1/4
//
// The comment says who checks it: a study's CSV is checked on --resume, --merge and by analyze, a
// tune's on --resume; of other results (a response's table, an analysis's estimates) it is a
// record that nothing reads back. Lines starting with '#' are comments; every other line is KEY=VALUE, the keys lower-case words,
// each once. The entries are what changes the results: the program and its version, the command,
// the input's bytes by their SHA-256 (as `sha256sum FILE` prints it), and the options that change
// results (a shard, a tuning's budget ...). What changes only the speed (-j), the progress or the
// pictures is left out, so that a file resumed with another -j keeps its sidecar byte for byte,
// and the sidecar of merged shards is the one a single process writes.
//
// A writer of results:
//   TProvenance made = TProvenance::Of("study", studyText);
//   made.Set("shard", "1/4");                     // each option that changes the results
//   WriteProvenance("out.csv", made);              // before the first row goes out
// and before it adds to an existing result, or takes one in:
//   CheckProvenance("out.csv", made, {"shard"})    // "" or what differs, keys left out compared

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "io_error.h"

struct TProvenanceEntry {
  std::string Key;
  std::string Value;
  bool operator==(const TProvenanceEntry&) const = default;
};

class TProvenance {
 public:
  // What every result of this program starts with: the program and its version, the command
  // that made it ("study", "tune" ...), and the SHA-256 of the input's bytes.
  static TProvenance Of(std::string_view command, std::string_view inputText);

  // Adds the entry, or replaces the value of an entry with that key. A key is [a-z0-9_]+, a value
  // one line without a carriage return (checked: a programming error throws std::invalid_argument).
  void Set(std::string_view key, std::string_view value);
  // The value of `key`; nullptr when there is no such entry.
  const std::string* Find(std::string_view key) const;
  const std::vector<TProvenanceEntry>& Entries() const { return FEntries; }

  // The sidecar's bytes: a comment, then one line per entry in the order they were set. Nothing
  // names the result file, so that a result moved or copied with its sidecar (a part written
  // under another name and renamed) keeps the bytes one process writes.
  std::string Text() const;

  bool operator==(const TProvenance&) const = default;

 private:
  std::vector<TProvenanceEntry> FEntries;
};

// The lower-case hex SHA-256 of `bytes`.
std::string Sha256Hex(std::string_view bytes);

// Reads a sidecar's text. On a malformed text returns false with "line N: WHAT" in `error`.
bool ParseProvenance(std::string_view text, TProvenance& provenance, std::string& error);

// What differs between what made a file (`found`) and what would make it now (`wanted`), leaving
// out the keys in `ignored`: "" when nothing does, else the first difference in `wanted`'s order,
// e.g. `input_sha256 is 5e88...8d in the file's provenance, 2c26...ae here`, or an entry that
// only one of them has.
std::string ProvenanceDifference(const TProvenance& found, const TProvenance& wanted,
                                 std::span<const std::string_view> ignored = {});

// The sidecar of `result`: RESULT.provenance beside the file that writing `result` reaches
// (through symbolic links).
std::string ProvenancePath(const std::string& result);

// Writes the sidecar of `result`, through a temporary file renamed over it, so that a sidecar is
// never half written.
[[nodiscard]] std::optional<TIoError> WriteProvenance(const std::string& result, const TProvenance& provenance);

// Removes the sidecar of `result` when there is one (a result written where no sidecar can
// follow it, such as standard output, must not keep an older one's word).
void RemoveProvenance(const std::string& result);

// "" when the sidecar of `result` is there and says what `wanted` says (but the keys in
// `ignored`); else why not, naming the sidecar: that it is missing ("out.csv has no provenance:
// out.csv.provenance is missing, so nothing tells what made it"), cannot be read, is malformed,
// or what differs.
std::string CheckProvenance(const std::string& result, const TProvenance& wanted,
                            std::span<const std::string_view> ignored = {});
