/*
 * Turns the window's settings into the text of a tune file, noting beside each line which part of
 * the settings it came from. BuildTuneText writes the tune's own lines first, lets BuildStudyText
 * write a script for the same run, and copies over the script lines it needs. The whole then goes
 * through ParseTuneFile, which judges names, numbers and bounds. The line number of a parse error
 * is turned back into the part to blame, and the caller gets the text only once the parse has
 * accepted it.
 */
#include "tune_builder.h"

#include <string_view>

#include "script_words.h"
#include "tune_file.h"

namespace {

const char* const kFieldParts[] = {"first field", "second field", "third field", "fourth field"};
// BuildTuneText indexes the labels by field number, so a changed limit needs a matching list here.
static_assert(std::size(kFieldParts) == kMaxTuneWindowFields);

std::string Trimmed(std::string_view text) { return std::string(TrimBlanks(text)); }

// One word as typed; false when it is empty or holds a blank.
bool OneWord(const std::string& word) { return !word.empty() && word.find_first_of(" \t") == std::string::npos; }

bool Fail(std::string& error, std::string_view part, std::string what) {
  error = std::string(part) + ": " + std::move(what);
  return false;
}

// The text and, in step with it, the part behind each line. Each Add must bring exactly one line,
// without its "\n", or the later parts shift against the parser's line numbers.
class TLines {
 public:
  void Add(std::string_view part, std::string line) {
    FText += line + "\n";
    FParts.emplace_back(part);
  }
  const std::string& Text() const { return FText; }
  // The part of line `line` (from 1).
  std::string Part(int line) const {
    return line >= 1 && static_cast<size_t>(line) <= FParts.size() ? FParts[static_cast<size_t>(line) - 1] : "tune";
  }

 private:
  std::string FText;
  std::vector<std::string> FParts;
};

}  // namespace

bool BuildTuneText(const TTuneSettings& settings, std::string& text, std::string& error) {
  text.clear();
  if (settings.Fields.empty()) return Fail(error, kFieldParts[0], "choose a field to search");
  if (settings.Fields.size() > kMaxTuneWindowFields) {
    return Fail(error, kFieldParts[kMaxTuneWindowFields - 1],
                "at most " + std::to_string(kMaxTuneWindowFields) + " fields are searched");
  }
  if (settings.Objectives.empty() || settings.Objectives.size() > 2) {
    return Fail(error, "objective", "one objective, or two for a front");
  }

  TLines lines;
  lines.Add("tune", "# A tune: the fields searched, the objectives, the constraints, the sea states, the budget,");
  lines.Add("tune", "# then the panel it starts from, the metric window and the run");
  for (size_t f = 0; f < settings.Fields.size(); ++f) {
    const TTuneFieldSetting& field = settings.Fields[f];
    std::string line = "tune " + Trimmed(field.Field);
    // Choices win over bounds: with one value or more, Lo, Hi and Log are not read.
    const std::vector<std::string> choices = ListValues(field.Choices);
    if (!choices.empty()) {
      for (const std::string& choice : choices) line += " " + choice;
    } else {
      const std::string lo = Trimmed(field.Lo), hi = Trimmed(field.Hi);
      // The parser tells the forms apart by their word count: bounds typed as "1 2" and "3" would
      // come out as a choice of three values.
      if (!OneWord(lo) || !OneWord(hi)) return Fail(error, kFieldParts[f], "a field is searched between LO and HI");
      line += std::string(field.Log ? " log " : " ") + lo + " " + hi;
    }
    lines.Add(kFieldParts[f], line);
  }
  for (size_t k = 0; k < settings.Objectives.size(); ++k) {
    const TTuneObjectiveSetting& o = settings.Objectives[k];
    const char* part = k == 0 ? "objective" : "second objective";
    std::string line = std::string(o.Maximize ? "maximize " : "minimize ") + Trimmed(o.Metric);
    const std::string weight = Trimmed(o.Weight), second = Trimmed(o.Metric2);
    if (!second.empty()) {
      line += " + ";
      if (!weight.empty()) line += weight + "*";
      line += second;
    } else if (!weight.empty()) {
      return Fail(error, part, "a weight needs the metric it weighs");
    }
    lines.Add(part, line);
  }
  for (const TTuneConstraintSetting& c : settings.Constraints) {
    lines.Add("constraint", "subject " + Trimmed(c.Metric) + (c.AtMost ? " <= " : " >= ") + Trimmed(c.Bound));
  }
  // For 8 sea states with Worst set this writes "seeds 0 7 max"; for a single one there is no
  // line, and Worst has no effect.
  if (settings.SeaStates > 1) {
    lines.Add("sea states", "seeds 0 " + std::to_string(settings.SeaStates - 1) + (settings.Worst ? " max" : ""));
  }
  lines.Add("budget", "budget " + Trimmed(settings.Budget) + " " + Trimmed(settings.Seed));

  // The script is the study window's for the same run, with the tuned fields as its axes so that
  // the base panel's lines that would undo them are left out.
  TStudySettings run = settings.Run;
  run.Axes.clear();
  for (const TTuneFieldSetting& field : settings.Fields) {
    TStudyAxisSetting axis;
    axis.Field = Trimmed(field.Field);
    if (!ListValues(field.Choices).empty()) {
      axis.Spacing = TSpacing::List;
      axis.List = field.Choices;
    } else {
      axis.From = field.Lo;
      axis.To = field.Hi;
      // The axis line itself is not copied below, so this count does not reach the tune file.
      axis.Count = "2";
    }
    run.Axes.push_back(std::move(axis));
  }
  run.SeaStates = settings.SeaStates;
  run.Design = TStudyDesign{};
  TBuiltStudy built;
  TBuildError built_error;
  if (!BuildStudyText(run, built, built_error)) {
    // The axis parts are numbered in a row from FirstAxis, so FirstAxis + 1 is reported as "second
    // field".
    const size_t first = static_cast<size_t>(TStudyPart::FirstAxis);
    const size_t part = static_cast<size_t>(built_error.Part);
    const bool axis = part >= first && part < first + kMaxStudyWindowAxes;
    return Fail(error, axis ? kFieldParts[part - first] : std::string(StudyPartName(built_error.Part)),
                built_error.What);
  }
  // Walks the text and its list of parts together, one part per "\n"-ended line; `at` must move
  // past skipped lines too.
  size_t at = 0;
  for (size_t line = 0; line < built.Lines.size(); ++line) {
    const size_t end = built.Text.find('\n', at);
    const TStudyPart part = built.Lines[line];
    const bool script = part == TStudyPart::Base || part == TStudyPart::Window || part == TStudyPart::RunLength ||
                        part == TStudyPart::CourseStep;
    if (script) lines.Add(StudyPartName(part), built.Text.substr(at, end - at));
    at = end + 1;
  }

  TTuneFile tune;
  TStudyError parse_error;
  if (!ParseTuneFile(lines.Text(), tune, parse_error)) {
    return Fail(error, lines.Part(parse_error.Line), parse_error.What);
  }
  text = lines.Text();
  return true;
}
