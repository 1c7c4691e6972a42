#include "panel_script.h"

#include "form1.h"
#include "panel_switch.h"
#include "panel_table.h"
#include "script_words.h"
#include "script_errors.h"

namespace {

void AppendType(std::string& script, const TFieldSpec& row, const std::string& text) {
  if (text.find('\n') != std::string::npos) {
    throw TScriptError(Quoted(row.Name) + " holds a line break, which no script line can type");
  }
  script += "type ";
  script += row.Name;
  if (!text.empty()) {
    script += ' ';
    script += text;
    if (text.back() == '\r') script += '\r';
  }
  script += '\n';
}

void AppendSet(std::string& script, const TForm1& form, const TSwitchSpec& row) {
  const bool checked = SwitchChecked(form, row);
  // A radio button is set only where it is the chosen one: it takes no 0.
  if (row.Kind == TSwitchKind::RadioButton && !checked) return;
  script += "set ";
  script += row.Name;
  script += checked ? " 1\n" : " 0\n";
}

}  // namespace

std::string PanelScript(const TForm1& form) {
  std::string script =
      "# A vanesim panel: open it in the window (\"Open script\u2026\" in the chart's menu) or run it\n"
      "# with vanesim-cli, and a fresh panel becomes this one.\n"
      "# The time reset first: a window that has run on starts its time, chart and recording afresh.\n"
      "click Button2\n"
      "# The fields in panel order, their texts verbatim.\n";
  for (const TFieldSpec& row : PanelFields()) AppendType(script, row, (form.*row.Field).Text());
  script += "# Enter in each field whose value the model takes on Enter, as the user's Enter does.\n";
  for (const TFieldSpec& row : PanelFields()) {
    if (row.KeyDown) script += "key " + std::string(row.Name) + ' ' + std::to_string(VK_RETURN) + '\n';
  }
  // A click handler may read what the other lines put in (CbTimer's reads the time step), and
  // once the timer runs nothing else should come.
  script += "# The check boxes and the chosen radio button, those with a click handler last.\n";
  for (const TSwitchSpec& row : PanelSwitches()) {
    if (!row.Click) AppendSet(script, form, row);
  }
  for (const TSwitchSpec& row : PanelSwitches()) {
    if (row.Click) AppendSet(script, form, row);
  }
  return script;
}
