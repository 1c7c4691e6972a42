#pragma once
// A study file: axis lines at the top, then a script of the vanesim-cli language, kept verbatim
// for the script parser.
//
//   vary NAME V1 V2 ...       the texts typed, verbatim (each a value NAME accepts)
//   vary NAME range A B N     N >= 2 values evenly from A to B (both included)
//   vary NAME log A B N       N >= 2 values geometrically from A to B, both above 0
//   vary NAME                 only with combine oat: the values come from the field
//   combine grid              every combination, the last axis fastest (the default)
//   combine zip               the k-th value of every axis in run k; axes of equal length
//   combine lhs N SEED        a Latin hypercube of N runs, drawn from SEED (0..4294967295)
//   combine oat P             a base run, then each axis alone at -P % and +P % of the field's
//                             initial value, 0 < P <= 100
//   combine sobol N SEED [second]
//                             Saltelli's scheme for Sobol indices over the range and log axes
//                             of fields: N base samples (a power of two) of d + 2 runs each
//                             (2d + 2 with second), from a scrambled Sobol sequence drawn from SEED
//   combine morris R SEED [LEVELS]
//                             Morris' elementary effects over the range and log axes of
//                             fields: R trajectories of d + 1 runs on a grid of LEVELS levels
//                             (even, default 4), drawn from SEED
//   search NAME LO HI [TOL] [probes P]
//                             instead of vary and combine: the stability boundary of a field
//                             between LO < HI, to the relative tolerance TOL (default 0.001,
//                             0 < TOL < 1), probing P points a round (default 4, 1 <= P <= 64)
//
// NAME is a numeric field of the panel, Seed, a check box or Vane. range and log take a numeric
// field, and range also Seed when its values are whole numbers (log takes no Seed). Numbers are
// read as a numeric field reads them (a decimal comma is accepted); counts and seeds are plain
// digits. Blanks are spaces and tabs; blank lines and lines whose first non-blank is '#' may
// stand among the axis lines. The first other line starts the script; from there on every line
// belongs to it, and an axis line there is an error. A study has at most kMaxStudyRuns runs.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "axis_target.h"

// A bound that keeps one study file from asking for more runs than any machine will run.
inline constexpr uint64_t kMaxStudyRuns = 1000000;
// A study file holds at most this (room for the longest lists of values of the largest study):
// a larger input (/dev/zero) is refused when it is read.
inline constexpr size_t kMaxStudyFileBytes = size_t{64} << 20;

enum class TAxisForm { List, Range, Log, FromField };

struct TAxis {
  std::string Name;  // as written: "EdSpeed", "Seed", "CbWave", "Vane"
  TAxisTarget Target;
  int Line = 0;
  TAxisForm Form = TAxisForm::List;
  std::vector<std::string> Texts;  // the typed texts of a list
  double From = 0, To = 0;         // the bounds of a range or log axis
  uint64_t Count = 0;              // the number of values; 0 for FromField

  // The k-th value (k < Count) as the text to type: a list's text verbatim; a computed value
  // as TypedValueText writes it (the shortest decimal at the field's decimals); a seed as digits.
  std::string ValueText(uint64_t k) const;
  // For range and log axes of a field: the point at fraction u (0 <= u <= 1) between the
  // bounds, as a double (linear or geometric), within the bounds.
  double ValueAt(long double u) const;
};

enum class TCombineKind { Grid, Zip, Lhs, Oat, Sobol, Morris };

// The levels of a Morris grid: even, from 2 to this; 4 when the file names none.
inline constexpr unsigned kMaxMorrisLevels = 1000;
inline constexpr unsigned kDefaultMorrisLevels = 4;

struct TCombine {
  TCombineKind Kind = TCombineKind::Grid;
  int Line = 0;                            // 0 when the file has no combine line
  uint64_t Runs = 0;                       // lhs N; sobol N (base samples); morris R (trajectories)
  uint32_t Seed = 0;                       // lhs, sobol and morris SEED
  double Percent = 0;                      // oat P
  bool SecondOrder = false;                // sobol ... second
  unsigned Levels = kDefaultMorrisLevels;  // morris LEVELS
};

// Whether the combination is a design for a sensitivity analysis (sobol, morris), whose axes are
// range and log axes of fields sampled in the unit cube.
bool IsSensitivityDesign(TCombineKind kind);

// The probes a round of a search runs when its line does not say: few enough that a round stays
// short on a small machine, enough that a boundary is found in a few rounds.
inline constexpr int kDefaultSearchProbes = 4;
inline constexpr int kMaxSearchProbes = 64;

struct TSearch {
  std::string Name;
  TAxisTarget Target;
  int Line = 0;
  double Lo = 0, Hi = 0;
  double Tolerance = 1e-3;
  int ProbesPerRound = kDefaultSearchProbes;  // the file's, so that the report does not depend on -j
};

struct TScriptLine {
  int Line = 0;      // from 1, as in the file
  std::string Text;  // verbatim, without its "\n"
};

struct TStudy {
  std::vector<TAxis> Axes;  // in file order
  TCombine Combine;
  std::optional<TSearch> Search;
  std::vector<TScriptLine> Script;
  uint64_t RunCount = 1;  // of the vary/combine plan; 0 for a search
};

struct TStudyError {
  int Line = 0;
  std::string What;
};

// An error at a line of a file made of lines at the top and a script below (study files, response
// files), as their parsers throw it.
struct TLineError {
  int Line = 0;
  std::string What;
};

// The lines of such a file, sorted as they come: blank lines and comments among the top lines
// are skipped, a line whose first word is a keyword of the top is handed back to be read, and
// the first other line starts the script, which keeps that line and every line after it
// verbatim (a trailing CR of the line is dropped only for the words).
class TTopAndScript {
 public:
  TTopAndScript(std::vector<std::string_view> keywords, std::vector<TScriptLine>& script)
      : FKeywords(std::move(keywords)), FScript(script) {}
  // The words of line `number` when it is a top line; none for a line skipped or kept in the
  // script. Throws TLineError for a top line in the script.
  std::vector<std::string_view> Take(int number, std::string_view line);
  int ScriptLine() const { return FScriptLine; }  // where the script began; 0 before

 private:
  bool IsKeyword(std::string_view word) const;

  std::vector<std::string_view> FKeywords;
  std::vector<TScriptLine>& FScript;
  int FScriptLine = 0;
};

// The lines of a file's text, a byte-order mark at its start left out, each handed to `line`
// with its number from 1 (without its "\n"); returns the number of lines. For the files made of
// lines at the top and a script below: study files, response files.
int ForEachLine(std::string_view text, const std::function<void(int number, std::string_view line)>& line);

// Reads such a file whole with `TLineParser` (made on the result; Line(number, line) for each
// line, Finish(lines) at the end; throws TLineError). On an error returns false with the line and
// what is wrong, and leaves `result` empty.
template <class TLineParser, class TResult>
bool ParseLines(std::string_view text, TResult& result, TStudyError& error) {
  result = TResult{};
  TResult read;
  TLineParser parser(read);
  try {
    parser.Finish(ForEachLine(text, [&parser](int number, std::string_view line) { parser.Line(number, line); }));
  } catch (const TLineError& fail) {
    error = TStudyError{fail.Line, fail.What};
    return false;
  }
  result = std::move(read);
  return true;
}

// Reads a whole study file; a UTF-8 byte-order mark at its start is skipped. On an error returns false with the line
// and what is wrong (the front end shows "FILE:LINE: WHAT"), and leaves `study` empty.
bool ParseStudy(std::string_view text, TStudy& study, TStudyError& error);

// The numeric field's initial value, read from its initial text as the field reads it.
double FieldInitialValue(const TFieldSpec& field);
