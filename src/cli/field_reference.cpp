/*
 * Lists the names a script can use, with their properties, as aligned plain text or as Markdown.
 * Both forms walk PanelFields, PanelSwitches and PanelButtons in the same order and add the
 * timer's two names by hand. They share the introductory sentences and the helpers that pick
 * captions, groups and hints. FieldReferenceText lays out its rows with TTextTable and Filled, and
 * FieldReferenceMarkdown builds its rows with MarkdownRow, so a new column has to be added to
 * both, in header and row alike.
 */
#include "field_reference.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "number_text.h"
#include "panel_table.h"
#include "script_words.h"

namespace {

std::string Trimmed(const char* text) { return std::string(TrimBlanks(text)); }

// An empty group is tested before trimming, so the pointer must not be null, and a group of blanks
// alone gives an empty name.
std::string GroupOf(const char* group) { return *group == '\0' ? "left column" : Trimmed(group); }

// The hint a user sees on the control: the field's own, else its label's.
std::string HintOf(const TFieldSpec& field) {
  return Trimmed(*field.FieldHint != '\0' ? field.FieldHint : field.LabelHint);
}

const char* KindOf(const TSwitchSpec& row) { return row.Kind == TSwitchKind::CheckBox ? "check box" : "radio button"; }

// Characters on screen: UTF-8 continuation bytes take no column.
size_t Width(std::string_view text) {
  // Continuation bytes have the top bits 10. A degree sign is C2 B0 in UTF-8: C2 & C0 is C0 and
  // counts, B0 & C0 is 80 and does not, so its width is 1.
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// Rows of cells in columns as wide as their widest cell, two blanks apart; a row's note goes on
// a line of its own, indented.
struct TTextTable {
  std::vector<std::vector<std::string>> Rows;
  // Matched to Rows by index. It may be shorter or empty, as for the buttons; rows beyond its end
  // have no note.
  std::vector<std::string> Notes;

  std::string Text() const {
    std::vector<size_t> widths;
    for (const auto& row : Rows) {
      // Widens the list for a longer row without shrinking it for a shorter one, so rows may
      // differ in length.
      widths.resize(std::max(widths.size(), row.size()), 0);
      for (size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], Width(row[c]));
    }
    std::string text;
    for (size_t r = 0; r < Rows.size(); ++r) {
      std::string line;
      for (size_t c = 0; c < Rows[r].size(); ++c) {
        line += Rows[r][c];
        // With a widest cell of 8, a cell of 3 is followed by 8 - 3 + 2 = 7 blanks. The
        // subtraction cannot wrap, since the first pass took the maximum over these same cells. A
        // row's last cell is left unpadded, which avoids trailing blanks.
        if (c + 1 < Rows[r].size()) line.append(widths[c] - Width(Rows[r][c]) + 2, ' ');
      }
      text += line + '\n';
      if (r < Notes.size() && !Notes[r].empty()) text.append("    ").append(Notes[r]) += '\n';
    }
    return text;
  }
};

// A Markdown cell: bars escaped, nothing empty.
std::string Cell(std::string_view text) {
  std::string cell;
  for (char c : text) {
    // A bare bar would end the cell and shift the columns after it: a|b becomes a\|b.
    if (c == '|') cell += '\\';
    cell += c;
  }
  return cell;
}

std::string Code(std::string_view text) {
  std::string code(1, '`');
  code += text;
  code += '`';
  return code;
}

std::string MarkdownRow(const std::vector<std::string>& cells) {
  std::string row = "|";
  for (const std::string& cell : cells) row += " " + cell + " |";
  return row + '\n';
}

std::string MarkdownHeader(const std::vector<std::string>& titles) {
  std::string rule = "|";
  // Markdown needs this rule under the titles, with as many cells as there are titles: two give
  // |---|---|.
  for (size_t i = 0; i < titles.size(); ++i) rule += "---|";
  return MarkdownRow(titles) + rule + '\n';
}

// The texts around the tables, `code` marked as Markdown marks it; the terminal's text drops
// the marks.
constexpr std::string_view kFieldsIntro =
    "Numeric fields, in panel order (`type NAME TEXT`, `key NAME CODE`, `print NAME`). The bounds "
    "hold when the model writes a field; a value typed is used as typed.";
constexpr std::string_view kSwitchesIntro =
    "Check boxes and radio buttons (`click NAME`, `set NAME 0|1`, `print NAME`):";
constexpr std::string_view kButtonsIntro = "Buttons (`click NAME`):";
constexpr std::string_view kTimerIntro = "The timer (`print NAME`):";
constexpr std::string_view kAxesNote =
    "A study's axes take the numeric fields, the check boxes, `Seed` (the random generator's seed) "
    "and `Vane` (`USU` or `USD`).";

std::string Unmarked(std::string_view text) {
  std::string plain;
  for (char c : text) {
    if (c != '`') plain += c;
  }
  return plain;
}

// Words filled into lines of at most 78 characters.
std::string Filled(std::string_view marked) {
  // The marks go before the filling, so they do not count towards the width. The views below point
  // into this string, which therefore has to outlive the loop.
  const std::string plain = Unmarked(marked);
  std::string_view words = plain;
  std::string text, line;
  while (!words.empty()) {
    const size_t blank = words.find(' ');
    const std::string_view word = words.substr(0, blank);
    words.remove_prefix(blank == std::string_view::npos ? words.size() : blank + 1);
    // Measured with Width, not in bytes, so text with accented letters or signs still fills the
    // line: 70 + 1 + 7 = 78 stays, 79 breaks.
    if (!line.empty() && Width(line) + 1 + Width(word) > 78) {
      text += line + '\n';
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  // The last line is still pending when the words run out.
  return text + line + '\n';
}

}  // namespace

std::string FieldReferenceText() {
  std::string text = Filled(kFieldsIntro) + "\n";
  TTextTable fields;
  fields.Rows.push_back({"NAME", "GROUP", "CAPTION", "UNIT", "MINIMUM", "MAXIMUM", "DECIMALS", "INITIAL", "ROLE"});
  // The title row takes an empty note, so that the hints pushed below land under their own fields.
  fields.Notes.emplace_back();
  for (const TFieldSpec& f : PanelFields()) {
    // The cells follow the order of the titles above; nothing checks that the two agree.
    fields.Rows.push_back({f.Name, GroupOf(f.Group), Trimmed(f.LabelCaption), f.Unit, ShortestText(f.Minimum),
                           ShortestText(f.Maximum), std::to_string(f.DecimalDgits), Quoted(f.InitialText),
                           FieldRoleText(f.Role)});
    // Pushed even when the hint is empty, to keep the indexes in step; Text then leaves the note's
    // line out.
    fields.Notes.push_back(HintOf(f));
  }
  text += fields.Text() + "\n" + Filled(kSwitchesIntro) + "\n";
  TTextTable switches;
  switches.Rows.push_back({"NAME", "KIND", "GROUP", "CAPTION", "AT START"});
  switches.Notes.emplace_back();
  for (const TSwitchSpec& s : PanelSwitches()) {
    switches.Rows.push_back({s.Name, KindOf(s), GroupOf(s.Group), Trimmed(s.Caption), s.CheckedAtStart ? "1" : "0"});
    switches.Notes.push_back(Trimmed(s.Hint));
  }
  text += switches.Text() + "\n" + Filled(kButtonsIntro) + "\n";
  TTextTable buttons;
  buttons.Rows.push_back({"NAME", "CAPTION"});
  for (const TButtonSpec& b : PanelButtons()) buttons.Rows.push_back({b.Name, Trimmed(b.Caption)});
  text += buttons.Text() + "\n" + Filled(kTimerIntro) + "\n";
  TTextTable timer;
  // These two names do not come from a panel table, so a change to them has to be made here and in
  // the Markdown form.
  timer.Rows = {{"NAME", "MEANING"}, {"Tm.Enabled", "1 while the timer runs"}, {"Tm.Interval", "its interval in ms"}};
  return text + timer.Text() + "\n" + Filled(kAxesNote);
}

std::string FieldReferenceMarkdown() {
  // The introductions keep their backquotes here. The blank line after each sets the table apart
  // from the paragraph.
  std::string text = std::string(kFieldsIntro) + "\n\n";
  text += MarkdownHeader({"name", "group", "caption", "unit", "bounds", "decimals", "initial text", "role", "hint"});
  for (const TFieldSpec& f : PanelFields()) {
    // Captions, groups, units and hints pass through Cell because a bar in them would break the
    // row. Minimum and maximum share one cell, so 0 and 5 read as 0 to 5, and the hint is a column
    // instead of a note.
    text += MarkdownRow({Code(f.Name), Cell(GroupOf(f.Group)), Cell(Trimmed(f.LabelCaption)), Cell(f.Unit),
                         ShortestText(f.Minimum) + " to " + ShortestText(f.Maximum), std::to_string(f.DecimalDgits),
                         Code(f.InitialText), FieldRoleText(f.Role), Cell(HintOf(f))});
  }
  text.append("\n").append(kSwitchesIntro).append("\n\n");
  text += MarkdownHeader({"name", "kind", "group", "caption", "at start", "hint"});
  for (const TSwitchSpec& s : PanelSwitches()) {
    text += MarkdownRow({Code(s.Name), KindOf(s), Cell(GroupOf(s.Group)), Cell(Trimmed(s.Caption)),
                         s.CheckedAtStart ? "1" : "0", Cell(Trimmed(s.Hint))});
  }
  text.append("\n").append(kButtonsIntro).append("\n\n");
  text += MarkdownHeader({"name", "caption"});
  for (const TButtonSpec& b : PanelButtons()) text += MarkdownRow({Code(b.Name), Cell(Trimmed(b.Caption))});
  text.append("\n").append(kTimerIntro).append("\n\n");
  text += MarkdownHeader({"name", "meaning"});
  text += MarkdownRow({Code("Tm.Enabled"), "1 while the timer runs"});
  text += MarkdownRow({Code("Tm.Interval"), "its interval in ms"});
  return text.append("\n").append(kAxesNote).append("\n");
}
