/*
 * Reads the text of a tune file into a TTuneFile and works out the shape of the search.
 * TParser::Line hands each line of the tune's own to the method for its keyword, which checks the
 * words and stores the result. What depends on several lines, such as the number of generations
 * the budget pays for, waits for Finish, which must run once, after the last line, because it
 * accumulates into Shape. A refusal throws through Fail with the line to blame, so code after a
 * check can rely on what was checked.
 */
#include "tune_file.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "name_suggestions.h"
#include "number_text.h"
#include "panel_table.h"
#include "script_words.h"

namespace {

// Callers count on this not returning: Metric, for one, dereferences its pointer right after the
// check.
[[noreturn]] void Fail(int line, std::string what) { throw TLineError{line, std::move(what)}; }

std::string LineRef(int line) { return " (line " + std::to_string(line) + ")"; }

double Number(int line, std::string_view word) {
  double value = 0;
  if (!ReadFieldNumber(word, value)) Fail(line, "bad number " + Quoted(word));
  return value;
}

// Returns a reference to the metric's specification; the terms and constraints keep its address,
// so it must outlive the parsed tune.
const TMetricSpec& Metric(int line, std::string_view name) {
  const TMetricSpec* metric = FindMetric(name);
  if (!metric) {
    std::string names;
    for (const TMetricSpec& m : MetricTable()) names += (names.empty() ? "" : ", ") + std::string(m.Name);
    Fail(line, "unknown metric " + Quoted(name) + " (one of " + names + ")");
  }
  return *metric;
}

// The points of one generation: CMA-ES's usual 4 + 3 ln D, at least 8; NSGA-II 8 + 4 D, a
// multiple of 4 as it needs.
size_t PopulationSize(size_t dimensions, size_t objectives) {
  // Three dimensions give 8 + 4 * 3 = 20 points for two objectives. For one objective, 10
  // dimensions give 4 + floor(6.9) = 10, while 3 give 7, raised to 8. Dimensions must be at least
  // 1 for the logarithm; Finish refuses 0 before calling.
  if (objectives == 2) return 8 + 4 * dimensions;
  const auto usual = static_cast<size_t>(4 + std::floor(3 * std::log(static_cast<double>(dimensions))));
  return std::max<size_t>(8, usual);
}

class TParser {
 public:
  // "vary", "combine" and "search" are listed although no tune file may hold them, so that they
  // reach Line and get its explanation.
  explicit TParser(TTuneFile& tune)
      : FTune(tune),
        FLines({"tune", "minimize", "maximize", "subject", "seeds", "budget", "vary", "combine", "search"},
               FTune.Script) {}

  void Line(int number, std::string_view line) {
    const std::vector<std::string_view> words = FLines.Take(number, line);
    if (words.empty()) return;
    const std::string_view key = words[0];
    if (key == "tune") return Tune(number, words);
    if (key == "minimize" || key == "maximize") return Objective(number, words);
    if (key == "subject") return Subject(number, words);
    if (key == "seeds") return Seeds(number, words);
    if (key == "budget") return Budget(number, words);
    Fail(number, Quoted(key) +
                     " belongs to a study file: a tune file searches its \"tune\" lines (run a study with "
                     "vanesim-cli study)");
  }

  void Finish(int lastLine) {
    const int last = std::max(lastLine, 1);
    if (FTune.Script.empty()) Fail(last, "no script after the tune lines");
    if (FTune.Parameters.empty()) Fail(last, "no \"tune\" line: nothing to tune");
    TTuneShape& shape = FTune.Shape;
    for (const TTuneParameter& p : FTune.Parameters) {
      if (!p.Choice) {
        ++shape.Dimensions;
        continue;
      }
      // Each choice multiplies the combinations, each field between bounds adds a dimension: lists
      // of 2 and 3 texts beside three such fields make 6 combinations of 3 dimensions. Checking
      // the limit after every factor keeps the product small before the next one and blames the
      // line that went over it.
      shape.Combinations *= p.Texts.size();
      if (shape.Combinations > kMaxChoiceCombinations) {
        Fail(p.Line, "more than " + std::to_string(kMaxChoiceCombinations) +
                         " combinations of choices (each is tuned on its own)");
      }
    }
    if (shape.Dimensions == 0) {
      Fail(FTune.Parameters.front().Line,
           "no field to search between LO and HI (\"tune NAME LO HI\"): choices alone are a study's grid");
    }
    if (FTune.Objectives.empty()) Fail(last, "no \"minimize\" or \"maximize\" line: nothing to tune for");
    if (FTune.BudgetLine == 0) Fail(last, "no \"budget N\" line: how many points may be evaluated");
    shape.Population = PopulationSize(shape.Dimensions, FTune.Objectives.size());
    // One generation covers every combination, and only whole generations count. With 6
    // combinations of 8 points it takes 48, so a budget of 100 gives 2 generations, and the 4
    // points left over start no third.
    const uint64_t generation = shape.Combinations * shape.Population;
    shape.Generations = FTune.Budget / generation;
    if (shape.Generations == 0) {
      std::string of = std::to_string(shape.Population) + " points";
      if (shape.Combinations > 1) of += " for each of " + std::to_string(shape.Combinations) + " choice combinations";
      Fail(FTune.BudgetLine, "a budget of " + std::to_string(FTune.Budget) + " is below one generation (" + of + ")");
    }
    // Dividing the limit avoids a product that could overflow, with the same outcome in whole
    // numbers: a limit of 10 runs with 3 seeds allows 3 points, as 4 would need 12 runs.
    if (shape.Evaluations() > kMaxStudyRuns / FTune.Seeds.Count()) {
      Fail(FTune.BudgetLine, "more than " + std::to_string(kMaxStudyRuns) + " runs (points times seeds)");
    }
  }

 private:
  void Tune(int line, const std::vector<std::string_view>& w) {
    if (w.size() < 2) Fail(line, "\"tune\" needs a name");
    TTuneParameter p;
    p.Name = std::string(w[1]);
    p.Line = line;
    const std::optional<TAxisTarget> target = FindAxisTarget(w[1]);
    if (!target) {
      const std::string suggestion = DidYouMean(w[1], AxisTargetNames(false));
      Fail(line, "unknown name " + Quoted(w[1]) + " (a numeric field, a check box or Vane" +
                     (suggestion.empty() ? "" : "; " + suggestion) + ")");
    }
    if (target->Kind == TAxisKind::Seed) Fail(line, "the seeds are not tuned: give them with \"seeds A B\"");
    p.Target = *target;
    for (const TTuneParameter& other : FTune.Parameters) {
      if (other.Name == p.Name) Fail(line, p.Name + " is tuned already" + LineRef(other.Line));
    }
    const bool field = p.Target.Kind == TAxisKind::Field;
    // The word count decides the form. For a numeric field "1 2" is a pair of bounds and "1 2 3" a
    // choice, so a choice among its values needs at least three. "log" is tested first because
    // "log 1 10" would otherwise be taken for three values. A check box or Vane is never searched
    // between bounds, so two values are enough there.
    if (field && w.size() >= 3 && w[2] == "log") {
      if (w.size() != 5) Fail(line, "\"tune " + p.Name + " log\" needs LO and HI");
      p.Log = true;
      Bounds(line, w[3], w[4], p);
    } else if (field && w.size() == 4) {
      Bounds(line, w[2], w[3], p);
    } else {
      if (w.size() < 4) {
        Fail(line, field ? "\"tune " + p.Name + "\" needs LO HI, log LO HI, or three or more values to choose from"
                         : "\"tune " + p.Name + "\" needs two or more values to choose from");
      }
      p.Choice = true;
      for (size_t i = 2; i < w.size(); ++i) {
        if (!IsAxisValue(p.Target, w[i])) Fail(line, BadValue(p, w[i]));
        // CombinationOf in tune_csv.cpp finds a choice by the first equal text, so a repeated text
        // would make two combinations that a saved row could not tell apart.
        if (std::find(p.Texts.begin(), p.Texts.end(), w[i]) != p.Texts.end()) {
          Fail(line, "the value " + Quoted(w[i]) + " is listed twice");
        }
        p.Texts.emplace_back(w[i]);
      }
    }
    FTune.Parameters.push_back(std::move(p));
  }

  // The seed axis was refused earlier in Tune, which leaves the default case to numeric fields.
  static std::string BadValue(const TTuneParameter& p, std::string_view word) {
    switch (p.Target.Kind) {
      case TAxisKind::CheckBox: return "bad value " + Quoted(word) + " for the check box " + p.Name + " (0 or 1)";
      case TAxisKind::Vane: return "bad value " + Quoted(word) + " for Vane (USU or USD)";
      default: return "bad number " + Quoted(word) + " for " + p.Name;
    }
  }

  // For numeric fields only, since it reads p.Target.Field. The bounds are checked in order: LO
  // below HI, then LO above 0 for a logarithm, which puts HI above 0 too, then the field's own
  // range.
  static void Bounds(int line, std::string_view lo, std::string_view hi, TTuneParameter& p) {
    p.Lo = Number(line, lo);
    p.Hi = Number(line, hi);
    // Written as a negation so that a NaN is refused along with equal or swapped bounds.
    if (!(p.Lo < p.Hi))
      Fail(line, "LO must lie below HI (" + std::string(lo) + " is not below " + std::string(hi) + ")");
    if (p.Log && !(p.Lo > 0)) Fail(line, "\"log\" needs LO above 0");
    // A value beyond the field's range would be clamped to it when typed: the search would walk
    // a plateau.
    const TFieldSpec& range = *p.Target.Field;
    // A Minimum or Maximum of 0 is taken as no limit on that side.
    if (range.Minimum != 0 && p.Lo < range.Minimum) {
      Fail(line, "LO lies below " + p.Name + "'s least value, " + ShortestText(range.Minimum));
    }
    if (range.Maximum != 0 && p.Hi > range.Maximum) {
      Fail(line, "HI lies above " + p.Name + "'s largest value, " + ShortestText(range.Maximum));
    }
  }

  // "rms_error + 0.3*rudder_rate_rms": the blanks are not needed, and a weight's exponent may
  // carry a sign ("1e+3*x"): a '+' behind a digit's "e" belongs to the number.
  void Objective(int line, const std::vector<std::string_view>& w) {
    if (FTune.Objectives.size() == 2) {
      Fail(line, "a third objective (lines " + std::to_string(FTune.Objectives[0].Line) + " and " +
                     std::to_string(FTune.Objectives[1].Line) +
                     " hold two): a tune takes one objective, or two for a front");
    }
    TObjective objective;
    objective.Maximize = w[0] == "maximize";
    objective.Line = line;
    std::string text;
    // The words are joined without blanks, so "a + 2*b" and "a+2*b" are split alike.
    for (size_t i = 1; i < w.size(); ++i) text += w[i];
    if (text.empty()) Fail(line, Quoted(w[0]) + " needs a metric, or a sum of weighted metrics");
    size_t start = 0;
    // Runs one step past the end so that the last term is closed as well; after a trailing "+"
    // that term is empty and Term refuses it.
    for (size_t i = 0; i <= text.size(); ++i) {
      // In "1e+3*x" the "+" at index 2 follows an "e" that follows a digit, so it stays in the
      // number. In "rate+x" the "e" follows a letter, so the "+" separates two terms.
      const bool exponent = i >= 2 && i < text.size() && (text[i - 1] == 'e' || text[i - 1] == 'E') &&
                            (std::isdigit(static_cast<unsigned char>(text[i - 2])) || text[i - 2] == '.');
      if (i < text.size() && (text[i] != '+' || exponent)) continue;
      objective.Terms.push_back(Term(line, std::string_view(text).substr(start, i - start)));
      start = i + 1;
    }
    for (size_t a = 0; a < objective.Terms.size(); ++a) {
      for (size_t b = 0; b < a; ++b) {
        // Compares addresses, relying on a metric's name leading to the same specification each
        // time.
        if (objective.Terms[a].Metric == objective.Terms[b].Metric) {
          Fail(line, "the metric " + Quoted(objective.Terms[a].Metric->Name) + " is in the sum twice");
        }
      }
    }
    FTune.Objectives.push_back(std::move(objective));
  }

  static TObjectiveTerm Term(int line, std::string_view term) {
    if (term.empty()) Fail(line, "an empty term in the sum (a \"+\" with nothing beside it)");
    TObjectiveTerm t;
    // Only the first "*" splits: "2*3*x" leaves "3*x" to be looked up as a metric, which fails.
    // Without a "*" the weight text stays empty and Weight keeps its default.
    const size_t star = term.find('*');
    if (star != std::string_view::npos) {
      t.WeightText = std::string(term.substr(0, star));
      if (!ReadFieldNumber(t.WeightText, t.Weight) || !(t.Weight > 0) || !std::isfinite(t.Weight)) {
        Fail(line, "bad weight " + Quoted(t.WeightText) + " (a number above 0)");
      }
      term.remove_prefix(star + 1);
    }
    t.Metric = &Metric(line, term);
    return t;
  }

  void Subject(int line, const std::vector<std::string_view>& w) {
    // The operator must stand between blanks: "subject x<=3" has too few words.
    if (w.size() != 4 || (w[2] != "<=" && w[2] != ">=")) {
      Fail(line, "\"subject\" needs METRIC <= V or METRIC >= V");
    }
    TConstraint c;
    c.Metric = &Metric(line, w[1]);
    c.AtMost = w[2] == "<=";
    c.BoundText = std::string(w[3]);
    c.Bound = Number(line, w[3]);
    c.Line = line;
    FTune.Constraints.push_back(std::move(c));
  }

  void Seeds(int line, const std::vector<std::string_view>& w) {
    TTuneSeeds& s = FTune.Seeds;
    // Line doubles as the mark that a "seeds" line was seen, 0 meaning none.
    if (s.Line != 0) Fail(line, "a second \"seeds\" line" + LineRef(s.Line));
    if (w.size() < 3 || w.size() > 4) Fail(line, "\"seeds\" needs A B and optionally mean or max");
    uint64_t ends[2] = {0, 0};
    for (size_t k = 0; k < 2; ++k) {
      if (!ReadWholeNumber(w[1 + k], kMaxSeed, ends[k])) {
        Fail(line, "bad seed " + Quoted(w[1 + k]) + " (a whole number from 0 to " + std::to_string(kMaxSeed) + ")");
      }
    }
    const uint64_t a = ends[0], b = ends[1];
    // Must come before the count below: the values are unsigned, so b - a would wrap around for a
    // reversed pair. Both ends are included, and "0 7" is 8 seeds.
    if (a > b) Fail(line, "the first seed must not lie above the last");
    if (b - a + 1 > kMaxTuneSeeds) Fail(line, "more than " + std::to_string(kMaxTuneSeeds) + " seeds");
    if (w.size() == 4) {
      if (w[3] != "mean" && w[3] != "max") Fail(line, "bad word " + Quoted(w[3]) + " (mean or max)");
      s.Worst = w[3] == "max";
    }
    s.First = static_cast<uint32_t>(a);
    s.Last = static_cast<uint32_t>(b);
    s.Line = line;
  }

  void Budget(int line, const std::vector<std::string_view>& w) {
    if (FTune.BudgetLine != 0) Fail(line, "a second \"budget\" line" + LineRef(FTune.BudgetLine));
    if (w.size() < 2 || w.size() > 3) Fail(line, "\"budget\" needs a number of points and optionally a seed");
    if (!ReadWholeNumber(w[1], kMaxStudyRuns, FTune.Budget) || FTune.Budget == 0) {
      Fail(line, "bad budget " + Quoted(w[1]) + " (a whole number from 1 to " + std::to_string(kMaxStudyRuns) + ")");
    }
    if (w.size() == 3) {
      uint64_t seed = 0;
      if (!ReadWholeNumber(w[2], kMaxSeed, seed)) {
        Fail(line, "bad seed " + Quoted(w[2]) + " (a whole number from 0 to " + std::to_string(kMaxSeed) + ")");
      }
      FTune.BudgetSeed = static_cast<uint32_t>(seed);
    }
    // Set last, once the line has passed its checks; a BudgetLine still at 0 tells Finish that the
    // budget is missing.
    FTune.BudgetLine = line;
  }

  // Must stay declared before FLines, whose initialiser uses FTune.Script: members are initialised
  // in the order of their declaration.
  TTuneFile& FTune;
  TTopAndScript FLines;
};

}  // namespace

// Weights appear as typed, so "0.30" stays "0.30", while the blanks around "+" are always the
// same; the direction, minimize or maximize, is left out.
std::string TObjective::Text() const {
  std::string text;
  for (const TObjectiveTerm& t : Terms) {
    if (!text.empty()) text += " + ";
    if (!t.WeightText.empty()) text += t.WeightText + "*";
    text += t.Metric->Name;
  }
  return text;
}

std::string TConstraint::Text() const { return std::string(Metric->Name) + (AtMost ? " <= " : " >= ") + BoundText; }

// Nothing in TParser catches what Fail throws; turning it into `error` and a false result is left
// to ParseLines.
bool ParseTuneFile(std::string_view text, TTuneFile& tune, TStudyError& error) {
  return ParseLines<TParser>(text, tune, error);
}
