// `vanesim-cli fields` against the panel table and the script runner, and the field tables of
// the README and of the sailor's page (docs/model.md) against what it prints.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include "field_reference.h"
#include "form1.h"
#include "number_text.h"
#include "panel_table.h"
#include "script_output.h"
#include "script_runner.h"
#include "script_words.h"

namespace {

std::string ReadSource(const std::string& relative) {
  std::ifstream in(std::string(VANESIM_SOURCE_DIR) + "/" + relative, std::ios::binary);
  EXPECT_TRUE(in) << relative;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The text between a document's "fields" markers.
std::string FieldTablesOf(const std::string& document) {
  const std::string begin = "<!-- fields: ";
  const size_t start = document.find(begin);
  if (start == std::string::npos) return "(no fields marker)";
  const size_t body = document.find('\n', start) + 1;
  const size_t end = document.find("<!-- end of fields -->", body);
  if (end == std::string::npos) return "(no end of fields marker)";
  return document.substr(body, end - body);
}

// The first cell of each table row of the text form: a word in the first column followed by
// the two blanks between columns (prose has one blank between words, a hint stands indented).
std::set<std::string> ListedNames(const std::string& text) {
  std::set<std::string> names;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const size_t blank = line.find(' ');
    if (line.empty() || line[0] == ' ' || blank == std::string::npos || line.compare(blank, 2, "  ") != 0) continue;
    names.insert(line.substr(0, blank));
  }
  return names;
}

// Each row of a field: its name, caption, unit, bounds, decimals, initial text and role, in
// this order, as the panel table has them.
TEST(FieldReference, EveryFieldRowIsThePanelTables) {
  const std::string text = FieldReferenceText();
  for (const TFieldSpec& field : PanelFields()) {
    SCOPED_TRACE(field.Name);
    std::string start = "\n";
    start += field.Name;
    const size_t row = text.find(start + ' ');
    ASSERT_NE(row, std::string::npos);
    const std::string line = text.substr(row + 1, text.find('\n', row + 1) - row - 1);
    size_t at = 0;
    for (const std::string& cell :
         {std::string(TrimBlanks(field.LabelCaption)), std::string(field.Unit), ShortestText(field.Minimum),
          ShortestText(field.Maximum), std::to_string(field.DecimalDgits), Quoted(field.InitialText),
          std::string(FieldRoleText(field.Role))}) {
      const size_t found = line.find(cell, at);
      ASSERT_NE(found, std::string::npos) << cell << " in " << line;
      at = found + cell.size();
    }
  }
}

// Every name the script language takes for a control is listed, and no other: what `print`
// without names prints, the buttons `click` takes, and the timer's two properties.
TEST(FieldReference, ListsEveryNameAScriptCanUse) {
  TForm1 form;
  TStringOutput out;
  TScriptRunner runner(form, {}, out);
  runner.RunLine("print");
  std::set<std::string> names;
  std::istringstream lines(out.Text());
  for (std::string line; std::getline(lines, line);) names.insert(line.substr(0, line.find('=')));
  for (const TButtonSpec& button : PanelButtons()) names.insert(button.Name);
  names.insert("NAME");  // the tables' header rows
  EXPECT_EQ(ListedNames(FieldReferenceText()), names);
}

TEST(FieldReference, TheDocumentsTablesAreWhatFieldsPrints) {
  for (const char* document : {"README.md", "docs/model.md"}) {
    EXPECT_EQ(FieldTablesOf(ReadSource(document)), FieldReferenceMarkdown())
        << document << ": run scripts/readme-fields.sh to write them again";
  }
}

}  // namespace
