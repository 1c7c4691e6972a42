/*
 * Turns the text of a study file into a TStudy and works out the values its axes take. ParseStudy
 * hands each line to TParser, which asks TTopAndScript whether it is a top line or script text and
 * sends top lines to a reader for their keyword. Those readers check what one line can show, and
 * Finish then checks what depends on the whole file, such as whether the axes suit the
 * combination, and sets the run count. Errors are thrown as TLineError and caught in ParseLines,
 * so a half-read study does not reach the caller. Axis values are not stored: TAxis computes them
 * from bounds and count when asked.
 */
#include "study_file.h"

#include <algorithm>
#include <cmath>

#include "decimal_codec.h"
#include "line_reader.h"
#include "name_suggestions.h"
#include "number_text.h"
#include "panel_table.h"
#include "portable_math.h"
#include "saltelli_design.h"
#include "script_words.h"

namespace {

// Shared by the message for a "combine" without a form and the one for an unknown form, so a new
// form has to be added here as well as in Combine.
constexpr const char* kCombineForms = "grid, zip, lhs N SEED, oat P, sobol N SEED [second] or morris R SEED [LEVELS]";

const char* KindName(TAxisKind kind) {
  switch (kind) {
    case TAxisKind::Field: return "a numeric field";
    case TAxisKind::Seed: return "the seed";
    case TAxisKind::CheckBox: return "a check box";
    case TAxisKind::Vane: return "the vane type";
  }
  return "";
}

// A + (B - A) * num / den, rounded once to double; the ends exactly.
double Linear(double a, double b, Extended num, Extended den) {
  // The callers pass Count - 1 as den, which is at least 1 because Computed refuses a count below
  // 2. From 0 to 10 in 5 values, k = 1 gives 0 + 10 * 1 / 4 = 2.5.
  if (num == 0) return a;
  if (num == den) return b;
  return static_cast<double>(Extended(a) + (Extended(b) - Extended(a)) * num / den);
}

// A * (B / A)^(num / den) through logarithms, rounded once to double; the ends exactly.
double Geometric(double a, double b, Extended num, Extended den) {
  // Both ends must be above 0 for the logarithms, which Computed checks for log axes. From 1 to
  // 100 in 3 values, k = 1 is halfway in the logarithm and gives 10.
  if (num == 0) return a;
  if (num == den) return b;
  const Extended la = PortableLn(a);
  const Extended lb = PortableLn(b);
  return static_cast<double>(PortableExp(la + (lb - la) * num / den));
}

// An axis may run downwards, and std::clamp is undefined when its low bound exceeds its high one,
// so the bounds are put in order first.
double Clamp(double v, double a, double b) { return std::clamp(v, std::min(a, b), std::max(a, b)); }

// Fills one TStudy while its lines come in order. "vary", "combine" and "search" may come in
// different orders, so each reader checks against what was already read, and rules that need the
// complete set of axes wait for Finish.
class TParser {
 public:
  // "tune" is listed as a keyword although no study uses it: otherwise such a line would be taken
  // for the first line of the script instead of getting its own message.
  explicit TParser(TStudy& study) : FStudy(study), FLines({"vary", "combine", "search", "tune"}, FStudy.Script) {}

  // An empty word list means that Take skipped the line or kept it as script, so nothing is left
  // to read here.
  void Line(int number, std::string_view line) {
    const std::vector<std::string_view> words = FLines.Take(number, line);
    if (words.empty()) return;
    if (words[0] == "vary") return Vary(number, words);
    if (words[0] == "combine") return Combine(number, words);
    if (words[0] == "search") return Search(number, words);
    // Take hands back only lines that start with one of the four keywords, so "tune" is the one
    // that remains.
    Fail(number, "\"tune\" lines belong to a tune file: run it with vanesim-cli tune");
  }

  void Finish(int lastLine) {
    // An empty text has 0 lines, but errors count lines from 1, hence the max.
    if (FStudy.Script.empty()) Fail(std::max(lastLine, 1), "no script after the axis lines");
    // Line has already kept "search" apart from "vary" and "combine", so there are no axes to
    // check.
    if (FStudy.Search) {
      FStudy.RunCount = 0;
      return;
    }
    // Must come before RunCount, which takes the first axis of a zip without asking whether there
    // is one. With neither "vary" nor "combine" the default grid passes and counts one run.
    if (FStudy.Combine.Line != 0 && FStudy.Axes.empty()) {
      Fail(FStudy.Combine.Line, "\"combine\" needs at least one \"vary\" line");
    }
    const bool oat = FStudy.Combine.Kind == TCombineKind::Oat;
    const bool design = IsSensitivityDesign(FStudy.Combine.Kind);
    // The form checks come before the value checks because CheckDesignValues uses the axis's field
    // and bounds, which only a range or log axis of a field has. Refusing FromField outside oat
    // also keeps a Count of 0 away from the division in RunCount.
    for (const TAxis& axis : FStudy.Axes) {
      if (oat) {
        CheckOatAxis(axis);
      } else if (design) {
        CheckDesignAxis(axis);
      } else if (axis.Form == TAxisForm::FromField) {
        Fail(axis.Line, "\"vary " + axis.Name + "\" needs values (only \"combine oat\" takes them from the field)");
      }
      // lhs, sobol and morris sample a field's range continuously, its count unused.
      if (design) {
        CheckDesignValues(axis);
      } else if (FStudy.Combine.Kind != TCombineKind::Lhs) {
        CheckDistinctValues(axis);
      }
    }
    FStudy.RunCount = RunCount();
  }

 private:
  // Being noreturn, it lets callers go on as if their check had passed: Target, for one,
  // dereferences its optional right after it.
  [[noreturn]] static void Fail(int line, std::string what) { throw TLineError{line, std::move(what)}; }

  void Vary(int line, const std::vector<std::string_view>& w) {
    if (FStudy.Search) {
      Fail(line, "\"vary\" cannot stand with \"search\" (line " + std::to_string(FStudy.Search->Line) + ")");
    }
    if (w.size() < 2) Fail(line, "\"vary\" needs a name");
    TAxis axis;
    axis.Name = std::string(w[1]);
    axis.Line = line;
    axis.Target = Target(line, w[1]);
    // Names are compared as written, and the message gives the line of the earlier axis.
    for (const TAxis& other : FStudy.Axes) {
      if (other.Name == axis.Name) {
        Fail(line, axis.Name + " is an axis already (line " + std::to_string(other.Line) + ")");
      }
    }
    // Whether an axis without values is allowed depends on a "combine" line that may still follow,
    // so only Finish can refuse it.
    if (w.size() == 2) {
      axis.Form = TAxisForm::FromField;
    } else if (w[2] == "range" || w[2] == "log") {
      Computed(line, w, axis);
    } else {
      axis.Form = TAxisForm::List;
      // Each text is checked for its target here but kept as typed, so that ValueText can return
      // it verbatim.
      for (size_t i = 2; i < w.size(); ++i) {
        if (!IsAxisValue(axis.Target, w[i])) Fail(line, BadValue(axis, w[i]));
        axis.Texts.emplace_back(w[i]);
      }
      axis.Count = axis.Texts.size();
    }
    FStudy.Axes.push_back(std::move(axis));
  }

  // Reads the bounds and the count of a range or log axis into `axis`, whose name and target Vary
  // has already set.
  void Computed(int line, const std::vector<std::string_view>& w, TAxis& axis) {
    const bool log = w[2] == "log";
    const std::string form = log ? "log" : "range";
    axis.Form = log ? TAxisForm::Log : TAxisForm::Range;
    const TAxisKind kind = axis.Target.Kind;
    // A seed may take a range, since whole steps can be checked below, but not a log, whose values
    // would fall between whole numbers.
    if (kind == TAxisKind::CheckBox || kind == TAxisKind::Vane || (log && kind == TAxisKind::Seed)) {
      Fail(line, Quoted(form) + " is not for " + axis.Name + " (" + KindName(kind) + "): list its values");
    }
    if (w.size() != 6) Fail(line, Quoted(form) + " needs a first value, a last value and a count");
    if (kind == TAxisKind::Seed) {
      uint64_t a = 0, b = 0;
      if (!ReadWholeNumber(w[3], kMaxSeed, a)) Fail(line, BadValue(axis, w[3]));
      if (!ReadWholeNumber(w[4], kMaxSeed, b)) Fail(line, BadValue(axis, w[4]));
      // A seed has at most 32 bits, so a double holds it exactly and ValueText can cast it back
      // without loss.
      axis.From = static_cast<double>(a);
      axis.To = static_cast<double>(b);
    } else {
      axis.From = Number(line, w[3]);
      axis.To = Number(line, w[4]);
      // Written as a negation so that a NaN would be refused too.
      if (log && !(axis.From > 0 && axis.To > 0)) {
        Fail(line, "\"log\" needs a first and a last value above 0");
      }
    }
    uint64_t n = 0;
    // Two is the least because the step divides by the count less one.
    if (!ReadWholeNumber(w[5], kMaxStudyRuns, n) || n < 2) {
      Fail(line, "bad count " + Quoted(w[5]) + " (a whole number from 2 to " + std::to_string(kMaxStudyRuns) + ")");
    }
    axis.Count = n;
    if (kind == TAxisKind::Seed) {
      const auto span = static_cast<uint64_t>(std::fabs(axis.To - axis.From));
      // The step must be whole. From 1 to 10 in 4 values the span 9 divides by 3 and gives 1, 4,
      // 7, 10; in 5 values 9 % 4 leaves 1 and the line is refused. Equal ends have span 0 and
      // pass, repeating one seed.
      if (span % (n - 1) != 0) {
        Fail(line, "the seeds from " + std::string(w[3]) + " to " + std::string(w[4]) + " in " + std::to_string(n) +
                       " values are not whole numbers");
      }
    }
  }

  void Combine(int line, const std::vector<std::string_view>& w) {
    if (FStudy.Search) {
      Fail(line, "\"combine\" cannot stand with \"search\" (line " + std::to_string(FStudy.Search->Line) + ")");
    }
    // A Line other than 0 is the mark that a "combine" was read. Kind cannot serve, since its
    // default Grid is also a form that can be written.
    if (FStudy.Combine.Line != 0) {
      Fail(line, "a second \"combine\" line (the first is line " + std::to_string(FStudy.Combine.Line) + ")");
    }
    if (w.size() < 2) Fail(line, std::string("\"combine\" needs ") + kCombineForms);
    TCombine& c = FStudy.Combine;
    const std::string_view how = w[1];
    const size_t args = w.size() - 2;
    if (how == "grid" || how == "zip") {
      if (args != 0) Fail(line, "\"combine " + std::string(how) + "\" takes nothing more");
      c.Kind = how == "grid" ? TCombineKind::Grid : TCombineKind::Zip;
    } else if (how == "lhs") {
      if (args != 2) Fail(line, "\"combine lhs\" needs a number of runs and a seed");
      uint64_t runs = 0;
      if (!ReadWholeNumber(w[2], kMaxStudyRuns, runs) || runs < 1) {
        Fail(line, "bad number of runs " + Quoted(w[2]) + " (a whole number from 1 to " +
                       std::to_string(kMaxStudyRuns) + ")");
      }
      c.Kind = TCombineKind::Lhs;
      c.Runs = runs;
      c.Seed = Seed(line, w[3]);
    } else if (how == "oat") {
      if (args != 1) Fail(line, "\"combine oat\" needs a percentage");
      const double p = Number(line, w[2]);
      if (!(p > 0 && p <= 100)) {
        Fail(line, "the percentage of \"combine oat\" must lie above 0 and at most 100");
      }
      c.Kind = TCombineKind::Oat;
      c.Percent = p;
    } else if (how == "sobol") {
      if (args < 2 || args > 3 || (args == 3 && w[4] != "second")) {
        Fail(line, "\"combine sobol\" needs a number of base samples, a seed and optionally \"second\"");
      }
      c.Kind = TCombineKind::Sobol;
      // Runs holds base samples here and trajectories for morris, not runs of the study; RunCount
      // multiplies them by the runs each one takes.
      c.Runs = PowerOfTwo(line, w[2]);
      c.Seed = Seed(line, w[3]);
      // A third argument other than "second" was refused above, so the count alone decides.
      c.SecondOrder = args == 3;
    } else if (how == "morris") {
      if (args < 2 || args > 3) {
        Fail(line, "\"combine morris\" needs a number of trajectories, a seed and optionally a number of levels");
      }
      uint64_t runs = 0;
      if (!ReadWholeNumber(w[2], kMaxStudyRuns, runs) || runs < 1) {
        Fail(line, "bad number of trajectories " + Quoted(w[2]) + " (a whole number from 1 to " +
                       std::to_string(kMaxStudyRuns) + ")");
      }
      c.Kind = TCombineKind::Morris;
      c.Runs = runs;
      c.Seed = Seed(line, w[3]);
      if (args == 3) {
        uint64_t levels = 0;
        // Levels must be even because a Morris step is half of them. Without this argument
        // c.Levels keeps its default.
        if (!ReadWholeNumber(w[4], kMaxMorrisLevels, levels) || levels < 2 || levels % 2 != 0) {
          Fail(line, "bad number of levels " + Quoted(w[4]) + " (an even number from 2 to " +
                         std::to_string(kMaxMorrisLevels) + ")");
        }
        c.Levels = static_cast<unsigned>(levels);
      }
    } else {
      Fail(line, "unknown combination " + Quoted(how) + " (" + kCombineForms + ")");
    }
    c.Line = line;
  }

  void Search(int line, const std::vector<std::string_view>& w) {
    if (FStudy.Search) {
      Fail(line, "a second \"search\" line (the first is line " + std::to_string(FStudy.Search->Line) + ")");
    }
    if (!FStudy.Axes.empty()) {
      Fail(line, "\"search\" cannot stand with \"vary\" (line " + std::to_string(FStudy.Axes.front().Line) + ")");
    }
    if (FStudy.Combine.Line != 0) {
      Fail(line, "\"search\" cannot stand with \"combine\" (line " + std::to_string(FStudy.Combine.Line) + ")");
    }
    // search NAME LO HI [TOL] [probes P]
    size_t plain = w.size();
    // `plain` counts the words before a closing "probes P". In "search X 1 2 0.01 probes 8" it
    // falls from 7 to 5, so the tolerance is w[4] and the number of probes w[6].
    if (plain >= 2 && w[plain - 2] == "probes") plain -= 2;
    // A "probes" left among the plain words, as in "search X 1 2 probes", would otherwise be read
    // as a tolerance and reported as a bad number.
    if (plain < 4 || plain > 5 ||
        std::find(w.begin(), w.begin() + static_cast<ptrdiff_t>(plain), "probes") !=
            w.begin() + static_cast<ptrdiff_t>(plain)) {
      Fail(line,
           "\"search\" needs a field name, LO, HI, optionally a tolerance, and optionally \"probes\" with a "
           "number of probes a round");
    }
    TSearch s;
    s.Name = std::string(w[1]);
    s.Line = line;
    s.Target = Target(line, w[1]);
    if (s.Target.Kind != TAxisKind::Field) {
      Fail(line, "\"search\" needs a numeric field, not " + s.Name + " (" + KindName(s.Target.Kind) + ")");
    }
    s.Lo = Number(line, w[2]);
    s.Hi = Number(line, w[3]);
    if (!(s.Lo < s.Hi)) Fail(line, "\"search\" needs LO below HI");
    if (plain == 5) {
      s.Tolerance = Number(line, w[4]);
      if (!(s.Tolerance > 0 && s.Tolerance < 1)) {
        Fail(line, "the tolerance of \"search\" must lie between 0 and 1");
      }
    }
    // Without "probes" the default of TSearch stays, as does the tolerance when only LO and HI are
    // given.
    if (plain < w.size()) {
      uint64_t probes = 0;
      if (!ReadWholeNumber(w[plain + 1], kMaxSearchProbes, probes) || probes < 1) {
        Fail(line, "bad number of probes " + Quoted(w[plain + 1]) + " (a whole number from 1 to " +
                       std::to_string(kMaxSearchProbes) + ")");
      }
      s.ProbesPerRound = static_cast<int>(probes);
    }
    FStudy.Search = std::move(s);
  }

  static uint32_t Seed(int line, std::string_view word) {
    uint64_t seed = 0;
    if (!ReadWholeNumber(word, kMaxSeed, seed)) {
      Fail(line, "bad seed " + Quoted(word) + " (a whole number from 0 to " + std::to_string(kMaxSeed) + ")");
    }
    return static_cast<uint32_t>(seed);
  }

  // A number of base samples: a power of two, the runs' count checked with the axes.
  static uint64_t PowerOfTwo(int line, std::string_view word) {
    uint64_t n = 0;
    // A power of two has a single bit set, so n & (n - 1) clears it to 0: 8 & 7 is 0, while 12 &
    // 11 leaves 8. Zero would pass that test and needs its own.
    if (!ReadWholeNumber(word, kMaxStudyRuns, n) || n < 1 || (n & (n - 1)) != 0) {
      Fail(line, "bad number of base samples " + Quoted(word) + " (a power of two: 1, 2, 4 ... 524288)");
    }
    return n;
  }

  static TAxisTarget Target(int line, std::string_view name) {
    const std::optional<TAxisTarget> target = FindAxisTarget(name);
    if (!target) {
      const std::string suggestion = DidYouMean(name, AxisTargetNames());
      Fail(line, "unknown name " + Quoted(name) + " (a numeric field, a check box, Seed or Vane" +
                     (suggestion.empty() ? "" : "; " + suggestion) + ")");
    }
    return *target;
  }

  static double Number(int line, std::string_view word) {
    double value = 0;
    if (!ReadFieldNumber(word, value)) Fail(line, "bad number " + Quoted(word));
    return value;
  }

  static std::string BadValue(const TAxis& axis, std::string_view word) {
    switch (axis.Target.Kind) {
      case TAxisKind::Field: return "bad number " + Quoted(word) + " for " + axis.Name;
      case TAxisKind::Seed:
        return "bad seed " + Quoted(word) + " (a whole number from 0 to " + std::to_string(kMaxSeed) + ")";
      case TAxisKind::CheckBox: return "bad value " + Quoted(word) + " for the check box " + axis.Name + " (0 or 1)";
      case TAxisKind::Vane: return "bad value " + Quoted(word) + " for Vane (USU or USD)";
    }
    return "";
  }

  // A value is typed at the field's decimals (TypedValueText), so values of a range or log axis
  // closer than the field's last place would be typed alike: two runs of one value, which the
  // file surely did not mean.
  static void CheckDistinctValues(const TAxis& axis) {
    // Lists may repeat a value, and equal bounds are let through as they stand. An oat axis leaves
    // here as well: its bounds are both still 0.
    if (axis.Target.Kind != TAxisKind::Field || axis.Form == TAxisForm::List || axis.From == axis.To) return;
    const double lo = std::min(axis.From, axis.To), hi = std::max(axis.From, axis.To);
    const double steps = static_cast<double>(axis.Count - 1);
    // The narrowest gap between neighbours (at the small end of a log axis); neighbours a whole
    // last place apart are typed apart, so only a narrower gap needs the values themselves.
    const double gap = axis.Form == TAxisForm::Log ? lo * std::expm1(std::log(hi / lo) / steps) : (hi - lo) / steps;
    // The margin of 1.01 covers rounding in the gap. With 2 decimals the limit is 0.0101: 0 to 1
    // in 101 values has a gap of 0.01, so its texts are compared and found distinct.
    if (gap > 1.01 * std::pow(10.0, -axis.Target.Field->DecimalDgits)) return;
    std::string previous = axis.ValueText(0);
    // The values run in one direction, so equal texts can only be neighbours and comparing each
    // with the one before is enough.
    for (uint64_t k = 1; k < axis.Count; ++k) {
      std::string text = axis.ValueText(k);
      if (text == previous) {
        Fail(axis.Line, "values " + std::to_string(k) + " and " + std::to_string(k + 1) + " of " +
                            std::to_string(axis.Count) + " are both typed as " + Quoted(text) + ": " + axis.Name +
                            " shows " + std::to_string(axis.Target.Field->DecimalDgits) +
                            " decimals (fewer values or bounds further apart)");
      }
      previous = std::move(text);
    }
  }

  // A design's points are typed at the field's decimals too: in a range narrower than that, a
  // Morris step (LEVELS / 2 levels up or down the grid) or Sobol's range from end to end could
  // be typed as one text and move nothing.
  void CheckDesignValues(const TAxis& axis) const {
    const bool morris = FStudy.Combine.Kind == TCombineKind::Morris;
    // Sobol is treated as a grid of 2 levels and step 1, which compares just the two ends. Morris
    // with 4 levels has step 2 and compares the points at 0 with 2/3 and at 1/3 with 1.
    const unsigned levels = morris ? FStudy.Combine.Levels : 2, step = levels / 2;
    const auto typed = [&](unsigned k) {
      return TypedValueText(*axis.Target.Field, axis.ValueAt(static_cast<long double>(k) / (levels - 1)));
    };
    for (unsigned k = 0; k + step < levels; ++k) {
      const std::string text = typed(k);
      if (text != typed(k + step)) continue;
      const std::string which = levels == 2
                                    ? "the range's ends are"
                                    : "levels " + std::to_string(k + 1) + " and " + std::to_string(k + step + 1) +
                                          " of " + std::to_string(levels) + ", a step apart, are";
      Fail(axis.Line, which + " both typed as " + Quoted(text) + ": " + axis.Name + " shows " +
                          std::to_string(axis.Target.Field->DecimalDgits) + " decimals (bounds further apart)");
    }
  }

  static void CheckOatAxis(const TAxis& axis) {
    if (axis.Target.Kind != TAxisKind::Field) {
      Fail(axis.Line,
           "\"combine oat\" varies numeric fields only, not " + axis.Name + " (" + KindName(axis.Target.Kind) + ")");
    }
    if (axis.Form != TAxisForm::FromField) {
      Fail(axis.Line, "with \"combine oat\" write \"vary " + axis.Name +
                          "\" without values: they come from the field's initial value");
    }
    // A percentage of 0 is 0, so both varied runs would repeat the base run.
    if (FieldInitialValue(*axis.Target.Field) == 0) {
      Fail(axis.Line, "\"combine oat\" cannot vary " + axis.Name + ": its initial value is 0");
    }
  }

  void CheckDesignAxis(const TAxis& axis) const {
    const std::string how = FStudy.Combine.Kind == TCombineKind::Sobol ? "sobol" : "morris";
    const bool continuous = axis.Form == TAxisForm::Range || axis.Form == TAxisForm::Log;
    if (axis.Target.Kind != TAxisKind::Field || !continuous) {
      Fail(axis.Line, "\"combine " + how + "\" samples \"range\" and \"log\" axes of numeric fields, not " +
                          (axis.Target.Kind == TAxisKind::Field ? "a list of values" : KindName(axis.Target.Kind)) +
                          " (" + axis.Name + ")");
    }
    // Equal bounds would leave the design nothing to vary, and the message is plainer than the one
    // CheckDesignValues would give.
    if (axis.From == axis.To) {
      Fail(axis.Line, "\"combine " + how + "\" needs an axis whose first and last values differ");
    }
  }

  uint64_t RunCount() const {
    const std::vector<TAxis>& axes = FStudy.Axes;
    const TCombine& c = FStudy.Combine;
    const std::string too_many = "more than " + std::to_string(kMaxStudyRuns) + " runs";
    switch (c.Kind) {
      case TCombineKind::Grid: {
        uint64_t runs = 1;
        for (const TAxis& axis : axes) {
          // Dividing the limit instead of multiplying first keeps the product from overflowing.
          // Two axes of 1000 values reach exactly 1000000 and pass; a third of 2 values fails, as
          // 1000000 is above 500000.
          if (runs > kMaxStudyRuns / axis.Count) Fail(axis.Line, "the grid has " + too_many);
          runs *= axis.Count;
        }
        return runs;
      }
      case TCombineKind::Zip:
        for (const TAxis& axis : axes) {
          if (axis.Count != axes.front().Count) {
            Fail(axis.Line, "\"combine zip\" needs axes of equal length: " + axis.Name + " has " +
                                std::to_string(axis.Count) + " values, " + axes.front().Name + " (line " +
                                std::to_string(axes.front().Line) + ") " + std::to_string(axes.front().Count));
          }
        }
        return axes.front().Count;
      case TCombineKind::Lhs: return c.Runs;
      case TCombineKind::Oat:
        // One base run and two for each axis: 3 axes make 7 runs.
        if (1 + 2 * axes.size() > kMaxStudyRuns) Fail(c.Line, "the study has " + too_many);
        return 1 + 2 * axes.size();
      case TCombineKind::Sobol:
      case TCombineKind::Morris: {
        const uint64_t per = c.Kind == TCombineKind::Sobol ? TSaltelliDesign::RunsPerSample(axes.size(), c.SecondOrder)
                                                           : axes.size() + 1;
        // The same test by division as for the grid. Morris over 3 axes takes 4 runs per
        // trajectory, so 250000 trajectories are the most that fit.
        if (c.Runs > kMaxStudyRuns / per) {
          Fail(c.Line, "the study has " + too_many + ": " + std::to_string(per) + " runs per " +
                           (c.Kind == TCombineKind::Sobol ? "base sample" : "trajectory"));
        }
        return c.Runs * per;
      }
    }
    return 0;
  }

  // Must stay declared before FLines, whose initializer binds to FStudy.Script. Both refer to the
  // caller's study, which has to outlive the parser.
  TStudy& FStudy;
  TTopAndScript FLines;
};

}  // namespace

bool IsSensitivityDesign(TCombineKind kind) { return kind == TCombineKind::Sobol || kind == TCombineKind::Morris; }

double FieldInitialValue(const TFieldSpec& field) { return ParseLoose(field.InitialText); }

std::string TAxis::ValueText(uint64_t k) const {
  switch (Form) {
    case TAxisForm::List: return Texts[k];
    case TAxisForm::Range:
      if (Target.Kind == TAxisKind::Seed) {
        // Whole numbers by whole steps: the parser made sure the step is one.
        const auto a = static_cast<uint64_t>(From), b = static_cast<uint64_t>(To);
        // The subtraction follows the direction of the axis because the numbers are unsigned. From
        // 10 to 1 in 4 values the step is 3, and k = 1 gives 7.
        const uint64_t step = (a < b ? b - a : a - b) / (Count - 1);
        return std::to_string(a < b ? a + k * step : a - k * step);
      }
      return TypedValueText(*Target.Field,
                            Linear(From, To, static_cast<Extended>(k), static_cast<Extended>(Count - 1)));
    case TAxisForm::Log:
      // Going through logarithms can round a value just past a bound, so the result is clamped
      // before it is typed.
      return TypedValueText(
          *Target.Field,
          Clamp(Geometric(From, To, static_cast<Extended>(k), static_cast<Extended>(Count - 1)), From, To));
    case TAxisForm::FromField: return std::string(Target.Field->InitialText);
  }
  return "";
}

// Unlike Linear and Geometric it has no shortcut for the ends: at u = 0 or 1 the rounded result
// may miss the bound slightly, and the clamp only keeps it from lying outside.
double TAxis::ValueAt(long double u) const {
  if (Form == TAxisForm::Log) {
    const Extended la = PortableLn(From);
    const Extended lb = PortableLn(To);
    return Clamp(static_cast<double>(PortableExp(la + (lb - la) * u)), From, To);
  }
  return Clamp(static_cast<double>(Extended(From) + (Extended(To) - Extended(From)) * u), From, To);
}

bool TTopAndScript::IsKeyword(std::string_view word) const {
  return std::find(FKeywords.begin(), FKeywords.end(), word) != FKeywords.end();
}

// Depends on lines coming in file order, since FScriptLine, once set, decides how each later line
// is treated.
std::vector<std::string_view> TTopAndScript::Take(int number, std::string_view line) {
  std::string_view bare = line;
  if (!bare.empty() && bare.back() == '\r') bare.remove_suffix(1);
  std::vector<std::string_view> words = Words(bare);
  // A comment or blank line does not start the script, so those above it are dropped, while those
  // below its first line are kept as part of it.
  if (FScriptLine == 0 && !words.empty() && words[0].front() != '#' && !IsKeyword(words[0])) FScriptLine = number;
  if (FScriptLine == 0) {
    if (!words.empty() && words[0].front() == '#') words.clear();
    return words;
  }
  // Refused rather than kept, so that an axis line placed too low is not passed on as script text.
  if (!words.empty() && IsKeyword(words[0]) && number > FScriptLine) {
    throw TLineError{
        number, Quoted(words[0]) + " must stand above the script, which began on line " + std::to_string(FScriptLine)};
  }
  // Stores the line as it came, with a trailing CR if it has one; only `bare` lost it.
  FScript.push_back({number, std::string(line)});
  return {};
}

int ForEachLine(std::string_view text, const std::function<void(int number, std::string_view line)>& line) {
  int number = 0;
  text = WithoutByteOrderMark(text);
  // A final "\n" does not open another line: "a\n" counts 1 and "a\n\nb" counts 3, the empty one
  // included.
  while (!text.empty()) {
    const size_t end = text.find('\n');
    // For a last line without "\n", `end` is npos and substr takes all that is left.
    line(++number, text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return number;
}

bool ParseStudy(std::string_view text, TStudy& study, TStudyError& error) {
  return ParseLines<TParser>(text, study, error);
}
