/*
 * Puts run numbers into file name templates, reads them back, and refuses a set of templates under
 * which two runs would write one file. The check rests on the other two steps: it writes the name
 * a run gets from one template and asks which run another template would give that name to.
 * Writing has the last word, since a number read back counts only if it reproduces the whole name.
 */
#include "run_file_name.h"

#include <filesystem>
#include <vector>

#include "quoted_text.h"

namespace {

constexpr std::string_view kPlaceholder = "{run}";

// The texts around the placeholders: one more than there are placeholders.
std::vector<std::string_view> Pieces(std::string_view templ) {
  // Never empty: a text without a placeholder is one piece, and "{run}" alone gives two empty
  // ones, so front() and back() are always valid. The views point into templ, which must outlive
  // them.
  std::vector<std::string_view> pieces;
  size_t pos = 0;
  while (true) {
    const size_t found = templ.find(kPlaceholder, pos);
    if (found == std::string_view::npos) {
      pieces.push_back(templ.substr(pos));
      return pieces;
    }
    pieces.push_back(templ.substr(pos, found - pos));
    pos = found + kPlaceholder.size();
  }
}

// "rec.csv" as "rec{run}.csv": the placeholder before the extension of the last part.
std::string WithPlaceholder(const std::string& name) {
  const std::filesystem::path path(name);
  const std::string stem = path.stem().string(), extension = path.extension().string();
  // Cut from the name by length, so the folder keeps its separators exactly as written.
  const std::string folder = name.substr(0, name.size() - path.filename().string().size());
  return folder + stem + std::string(kPlaceholder) + extension;
}

// One of the two is a prefix (a suffix) of the other: else no name can come from both.
bool CouldMeet(std::string_view a, std::string_view b) {
  // A cheap filter before the loop over all runs: "a{run}" and "b{run}" are ruled out at once,
  // while "r{run}" and "r1{run}" go on to the exact test.
  const std::vector<std::string_view> pa = Pieces(a), pb = Pieces(b);
  const std::string_view headA = pa.front(), headB = pb.front(), tailA = pa.back(), tailB = pb.back();
  const bool heads = headA.starts_with(headB) || headB.starts_with(headA);
  const bool tails = tailA.ends_with(tailB) || tailB.ends_with(tailA);
  return heads && tails;
}

}  // namespace

std::string RunFileName(std::string_view name, uint64_t index) {
  const std::string number = std::to_string(index);
  std::string out;
  size_t pos = 0;
  while (true) {
    const size_t found = name.find(kPlaceholder, pos);
    // After the last placeholder found is npos, and substr clamps the huge length to the end of
    // the name.
    out += name.substr(pos, found - pos);
    if (found == std::string_view::npos) return out;
    out += number;
    pos = found + kPlaceholder.size();
  }
}

std::optional<uint64_t> RunOfFileName(std::string_view templ, std::string_view name) {
  const std::vector<std::string_view> pieces = Pieces(templ);
  const size_t places = pieces.size() - 1;
  if (places == 0) return std::nullopt;
  size_t literal = 0;
  for (std::string_view piece : pieces) literal += piece.size();
  // Every placeholder stands for the same digits, so their length is known.
  if (name.size() <= literal || (name.size() - literal) % places != 0) return std::nullopt;
  // For "r{run}_{run}.csv" and "r12_12.csv": 10 characters less 6 literal ones, over 2 places,
  // gives 2 digits.
  const size_t digits = (name.size() - literal) / places;
  if (digits > 20 || !name.starts_with(pieces.front())) return std::nullopt;
  const std::string_view number = name.substr(pieces.front().size(), digits);
  uint64_t run = 0;
  for (char c : number) {
    if (c < '0' || c > '9') return std::nullopt;
    const uint64_t digit = static_cast<uint64_t>(c - '0');
    // Tested before multiplying, because 20 digits can still exceed 64 bits.
    if (run > (UINT64_MAX - digit) / 10) return std::nullopt;
    run = run * 10 + digit;
  }
  // Only the first placeholder's digits were read; this comparison also covers the later ones.
  if (RunFileName(templ, run) != name) return std::nullopt;  // a leading zero, other pieces
  return run;
}

std::string CheckRunFileNames(std::span<const TRunFileLine> files, uint64_t runs, int& line) {
  if (runs <= 1) return "";
  std::vector<std::string> names;  // lexically normal: "./r{run}.csv" is "r{run}.csv"
  for (const TRunFileLine& file : files) {
    if (file.Name.find(kPlaceholder) == std::string::npos) {
      line = file.Line;
      return "every run would write " + Quoted(file.Name) + ": put {run} in the name (" +
             Printable(WithPlaceholder(file.Name)) + "), which each run replaces by its number";
    }
    names.push_back(std::filesystem::path(file.Name).lexically_normal().string());
  }
  for (size_t b = 0; b < files.size(); ++b) {
    for (size_t a = 0; a < files.size(); ++a) {
      // Equal templates give one name only for the same run, so they need no search.
      if (names[a] == names[b] || !CouldMeet(names[a], names[b])) continue;
      for (uint64_t i = 0; i < runs; ++i) {
        const std::optional<uint64_t> j = RunOfFileName(names[a], RunFileName(names[b], i));
        // With "r{run}.csv" and "r1{run}.csv", run 10 of the first writes r10.csv, which the
        // second gives to run 0.
        if (j && *j < runs && *j != i) {
          line = files[b].Line;
          return "runs " + std::to_string(i) + " and " + std::to_string(*j) + " would both write " +
                 Quoted(RunFileName(files[b].Name, i)) + " (by this line and line " + std::to_string(files[a].Line) +
                 "): no two runs may write one file";
        }
      }
    }
  }
  return "";
}
