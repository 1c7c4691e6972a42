/*
 * Turns the settings into the text of a study and keeps, beside that text, the part each line came
 * from. BuildStudyText checks what it can from the settings alone, then writes the axes, the
 * design, the base panel, the metric window and the run in that order through TWriter. When it
 * returns false, the built study is empty and the error names the part at fault. ParseBuiltStudy
 * hands the text to ParseStudy and uses the recorded parts to turn an error's line number back
 * into a setting.
 */
#include "study_builder.h"

#include <algorithm>
#include <cmath>

#include "number_text.h"
#include "script_words.h"
#include "axis_target.h"
#include "study_inputs.h"

namespace {

// The most steps one `step` line takes.
constexpr double kMaxStepCount = 1000000000;

// Adds to the text and to the list of parts in one step, so that Lines[i] is the part of line i +
// 1. A text passed to Line must hold no line break of its own, or the two lists no longer match
// and PartOfLine names the wrong setting.
class TWriter {
 public:
  explicit TWriter(TBuiltStudy& built) : FBuilt(built) {}
  void Line(TStudyPart part, std::string_view text) {
    FBuilt.Text.append(text);
    FBuilt.Text += '\n';
    FBuilt.Lines.push_back(part);
  }

 private:
  TBuiltStudy& FBuilt;
};

// Returns false so that a check can fill the error and leave in one statement.
bool Fail(TBuildError& error, TStudyPart part, std::string what) {
  error = {part, std::move(what)};
  return false;
}

std::string Trimmed(std::string_view text) { return std::string(TrimBlanks(text)); }

// A check box or the vane: an axis of words, given as a list.
bool IsWordAxis(std::string_view name) { return name == kVaneAxisName || FindStudySwitchInput(name) != nullptr; }

// Writes one axis as a `vary` line without its line end. The line is complete only when this
// returns true; a later check can fail with the start of it already written. Numbers are checked
// here only for being present and single words; their values are left to ParseBuiltStudy.
bool AxisLine(const TStudyAxisSetting& axis, TStudyPart part, bool sampled, std::string& line, TBuildError& error) {
  const bool words = IsWordAxis(axis.Field);
  if (sampled && (words || axis.Spacing == TSpacing::List)) {
    return Fail(error, part, "a Sobol or Morris design samples a range: choose linear or logarithmic spacing");
  }
  if (!words && FindStudyInput(axis.Field) == nullptr) {
    return Fail(error, part, Quoted(axis.Field) + " is no input field");
  }
  line = "vary " + axis.Field;
  if (words && axis.Spacing != TSpacing::List) {
    return Fail(
        error, part,
        Quoted(axis.Field) + " takes a list of its values (" + (axis.Field == kVaneAxisName ? "USU USD" : "0 1") + ")");
  }
  if (axis.Spacing == TSpacing::List) {
    const std::vector<std::string> values = ListValues(axis.List);
    if (values.empty()) return Fail(error, part, "no values are listed");
    // The values are joined by single blanks whatever separated them: "1;2  3" for EdSpeed becomes
    // "vary EdSpeed 1 2 3".
    for (const std::string& value : values) line += " " + value;
    return true;
  }
  // A sensitivity design samples the range: the count is not used, and written as the least there is.
  const std::string from = Trimmed(axis.From), to = Trimmed(axis.To), count = sampled ? "2" : Trimmed(axis.Count);
  if (from.empty() || to.empty() || count.empty()) return Fail(error, part, "from, to and count are all needed");
  // A blank inside a number would add a word to the line and shift the rest: from "1 2", to "5"
  // and count "3" would be written as "range 1 2 5 3".
  for (const std::string& word : {from, to, count}) {
    if (word.find_first_of(" \t") != std::string::npos) return Fail(error, part, Quoted(word) + " is not one number");
  }
  line += (axis.Spacing == TSpacing::Log ? " log " : " range ") + from + " " + to + " " + count;
  return true;
}

// A time in seconds as a number of steps at the base time step; false when it is no number.
bool StepsOf(const std::string& text, double stepsPerSecond, double& steps) {
  double seconds = 0;
  if (!ReadFieldNumber(Trimmed(text), seconds)) return false;
  // Rounds to the nearest step: at 10 steps a second, 0.26 s is 3 steps and 0.04 s is none. The
  // product can overflow although both factors are finite, hence the check on the result.
  steps = std::round(seconds * stepsPerSecond);
  return std::isfinite(steps);
}

// Goes through an integer because std::to_string of a double would write "600.000000". The cast is
// defined only for values that fit, which the callers ensure by passing whole numbers from 0 to
// kMaxStepCount.
std::string Count(double steps) { return std::to_string(static_cast<uint64_t>(steps)); }

// A base line that would undo what an axis set, or start the run elsewhere than at time 0:
// typing (or a key) into a varied field, setting a varied check box or either of the vane's
// buttons when the vane varies, a seed when the seed varies, the time.
bool Overrides(const std::string& line, const std::vector<std::string>& varied, bool seedVaried) {
  const std::vector<std::string_view> words = Words(line);
  // A blank line overrides nothing, so it is copied to the text as it stands.
  if (words.empty()) return false;
  if (words[0] == "seed") return seedVaried;
  if ((words[0] != "type" && words[0] != "key" && words[0] != "set") || words.size() < 2) return false;
  // The time is dropped whether or not an axis varies it.
  if (words[0] != "set" && words[1] == "EdTime") return true;
  // The axis has the vane's name but a base line sets one of its two buttons, so the plain search
  // for the name below would not find it.
  const bool vane = std::find(varied.begin(), varied.end(), kVaneAxisName) != varied.end();
  if (words[0] == "set" && vane && (words[1] == "RbUSU" || words[1] == "RbUSD")) return true;
  return std::find(varied.begin(), varied.end(), words[1]) != varied.end();
}

}  // namespace

std::vector<std::string> ListValues(std::string_view text) {
  std::vector<std::string> values;
  size_t pos = 0;
  while ((pos = text.find_first_not_of(" \t;", pos)) != std::string_view::npos) {
    // The last value has no separator after it: the search then gives npos, which min brings back
    // to the end of the text. Runs of separators are skipped, so " 1;;2,5 " gives "1" and "2,5",
    // and a text of separators alone gives an empty list.
    const size_t end = std::min(text.find_first_of(" \t;", pos), text.size());
    values.emplace_back(text.substr(pos, end - pos));
    pos = end;
  }
  return values;
}

// Counts on the four axis parts following one another in the enum. An index past the last axis
// gives the last axis's part, so 7 gives FourthAxis.
TStudyPart AxisPart(size_t axis) {
  return static_cast<TStudyPart>(static_cast<size_t>(TStudyPart::FirstAxis) + std::min(axis, kMaxStudyWindowAxes - 1));
}

std::string_view StudyPartName(TStudyPart part) {
  switch (part) {
    case TStudyPart::Header: return "study";
    case TStudyPart::FirstAxis: return "first axis";
    case TStudyPart::SecondAxis: return "second axis";
    case TStudyPart::ThirdAxis: return "third axis";
    case TStudyPart::FourthAxis: return "fourth axis";
    case TStudyPart::SeaStates: return "sea states";
    case TStudyPart::Design: return "design";
    case TStudyPart::Base: return "base panel";
    case TStudyPart::Window: return "metric window";
    case TStudyPart::RunLength: return "run length";
    case TStudyPart::CourseStep: return "set-course step";
  }
  return "study";
}

bool BuildStudyText(const TStudySettings& settings, TBuiltStudy& built, TBuildError& error) {
  // Emptied before the checks, so that a failure ahead of the first written line leaves nothing of
  // an earlier build. Failures after that line empty it again themselves.
  built = {};
  if (settings.Axes.size() > kMaxStudyWindowAxes) {
    return Fail(error, AxisPart(kMaxStudyWindowAxes - 1),
                "at most " + std::to_string(kMaxStudyWindowAxes) + " axes vary");
  }
  // Compares each axis with those before it, so the later one of a pair is reported as the repeat.
  for (size_t a = 1; a < settings.Axes.size(); ++a) {
    for (size_t b = 0; b < a; ++b) {
      if (settings.Axes[a].Field != settings.Axes[b].Field) continue;
      return Fail(error, AxisPart(a),
                  "the " + std::string(StudyPartName(AxisPart(a))) + " varies the " +
                      std::string(StudyPartName(AxisPart(b))) + "'s " + Quoted(settings.Axes[a].Field) + " again");
    }
  }
  const TStudyDesign& design = settings.Design;
  const bool sampled = IsSensitivityDesign(design.Kind);
  if (design.Kind != TStudyDesignKind::Grid) {
    // These go into the `combine` line as one word each, so an empty text or an inner blank would
    // change the number of its words. A grid writes no such line and its Runs and Seed are
    // ignored.
    for (const std::string& word : {Trimmed(design.Runs), Trimmed(design.Seed)}) {
      if (word.empty() || word.find_first_of(" \t") != std::string::npos) {
        return Fail(error, TStudyPart::Design,
                    design.Kind == TStudyDesignKind::Lhs ? "a Latin hypercube needs a number of runs and a seed"
                    : design.Kind == TStudyDesignKind::Sobol
                        ? "a Sobol design needs a number of base samples and a seed"
                        : "a Morris design needs a number of trajectories and a seed");
      }
    }
  }
  if (sampled && settings.SeaStates > 1) {
    return Fail(error, TStudyPart::SeaStates, "a Sobol or Morris design runs one sea state");
  }
  if (sampled && settings.Axes.empty()) {
    return Fail(error, TStudyPart::FirstAxis, "a Sobol or Morris design needs a field to vary");
  }
  if (settings.SeaStates < 1 || settings.SeaStates > kMaxSeed) {
    return Fail(error, TStudyPart::SeaStates, "from 1 to " + std::to_string(kMaxSeed) + " sea states");
  }
  // Written as a negation so that NaN, for which every comparison is false, is refused too. It
  // must come before StepsOf multiplies by this value.
  if (!(settings.StepsPerSecond > 0) || !std::isfinite(settings.StepsPerSecond)) {
    return Fail(error, TStudyPart::Base, "the base panel's time step is no positive number");
  }
  double steps = 0;
  if (!StepsOf(settings.RunSeconds, settings.StepsPerSecond, steps)) {
    return Fail(error, TStudyPart::RunLength, Quoted(Trimmed(settings.RunSeconds)) + " is no number of seconds");
  }
  // Tested after rounding, so 0.04 s at 10 steps a second is refused as no step at all. The upper
  // bound also keeps the casts in Count within range.
  if (steps < 1 || steps > kMaxStepCount) {
    return Fail(error, TStudyPart::RunLength, "a run is from one to " + Count(kMaxStepCount) + " steps long");
  }
  double stepAt = 0;
  std::string setCourse;
  if (settings.CourseStep) {
    if (!StepsOf(settings.CourseStep->At, settings.StepsPerSecond, stepAt)) {
      return Fail(error, TStudyPart::CourseStep, Quoted(Trimmed(settings.CourseStep->At)) + " is no time");
    }
    // Compared in whole steps, not seconds: at 10 steps a second, 59.96 s rounds to step 600 and
    // is outside a 60 s run. Being strictly below the end leaves at least one step for the last
    // line.
    if (stepAt < 0 || stepAt >= steps) return Fail(error, TStudyPart::CourseStep, "the step is not inside the run");
    setCourse = Trimmed(settings.CourseStep->To);
    // Read only to see that it is a number; the typed text is what gets written.
    double value = 0;
    if (!ReadFieldNumber(setCourse, value)) {
      return Fail(error, TStudyPart::CourseStep, Quoted(setCourse) + " is no set course");
    }
  }

  TWriter out(built);
  out.Line(TStudyPart::Header, "# A parameter study: the axes, the panel it starts from, the metric window, the run");
  std::vector<std::string> varied;
  for (size_t a = 0; a < settings.Axes.size(); ++a) {
    const TStudyPart part = AxisPart(a);
    std::string line;
    if (!AxisLine(settings.Axes[a], part, sampled, line, error)) {
      built = {};
      return false;
    }
    out.Line(part, line);
    // Overrides needs the full list of varied fields, so the axes must be written before the base
    // panel's lines are filtered.
    varied.push_back(settings.Axes[a].Field);
  }
  const bool seeds = settings.SeaStates > 1;
  if (seeds) {
    // Three sea states give "vary Seed range 0 2 3". With one, no line is written and a `seed`
    // line of the base panel is kept.
    out.Line(TStudyPart::SeaStates,
             "vary Seed range 0 " + std::to_string(settings.SeaStates - 1) + " " + std::to_string(settings.SeaStates));
  }
  if (design.Kind != TStudyDesignKind::Grid) {
    const char* how = design.Kind == TStudyDesignKind::Lhs     ? "lhs"
                      : design.Kind == TStudyDesignKind::Sobol ? "sobol"
                                                               : "morris";
    out.Line(TStudyPart::Design,
             std::string("combine ") + how + " " + Trimmed(design.Runs) + " " + Trimmed(design.Seed));
  }
  for (const std::string& line : settings.BaseLines) {
    // Such a line would be two lines in the text but one entry in Lines, and each later error
    // would be put on the wrong part.
    if (line.find('\n') != std::string::npos) {
      built = {};
      return Fail(error, TStudyPart::Base, "a line of the base panel holds a line break");
    }
    if (!Overrides(line, varied, seeds)) out.Line(TStudyPart::Base, line);
  }
  // Only the clauses that are set are written: from 20 and band 2 without an end give "measure
  // from 20 band 2".
  std::string measure;
  if (!Trimmed(settings.MeasureFrom).empty()) measure += " from " + Trimmed(settings.MeasureFrom);
  if (!Trimmed(settings.MeasureTo).empty()) measure += " to " + Trimmed(settings.MeasureTo);
  if (!Trimmed(settings.Band).empty()) measure += " band " + Trimmed(settings.Band);
  if (!measure.empty()) out.Line(TStudyPart::Window, "measure" + measure);
  if (settings.CourseStep) {
    // The two step counts add up to the run length: a 60 s run at 10 steps a second with the
    // change at 20 s gives "step 200", the new course, then "step 400". A change at time 0 is
    // typed before the first step, with no "step 0" line.
    if (stepAt > 0) out.Line(TStudyPart::CourseStep, "step " + Count(stepAt));
    out.Line(TStudyPart::CourseStep, "type EdSetCourse " + setCourse);
    out.Line(TStudyPart::RunLength, "step " + Count(steps - stepAt));
  } else {
    out.Line(TStudyPart::RunLength, "step " + Count(steps));
  }
  return true;
}

TStudyPart PartOfLine(const TBuiltStudy& built, int line) {
  if (line < 1 || static_cast<size_t>(line) > built.Lines.size()) return TStudyPart::Header;
  return built.Lines[static_cast<size_t>(line - 1)];
}

bool ParseBuiltStudy(const TBuiltStudy& built, TStudy& study, TBuildError& error) {
  TStudyError parse;
  if (ParseStudy(built.Text, study, parse)) return true;
  error = {PartOfLine(built, parse.Line), parse.What};
  return false;
}
