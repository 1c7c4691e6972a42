/*
 * Parses one script line, looks up its names and returns the command, adding a warning when the
 * text typed into a field would read as 0.
 */
#include "script_check.h"

#include "number_text.h"
#include "script_errors.h"
#include "script_parser.h"
#include "script_runner.h"
#include "script_words.h"

TCheckedLine CheckScriptLine(std::string_view line) {
  TParseResult parsed = ParseScriptLine(line);
  if (!parsed.Ok()) throw TScriptError(parsed.Error);
  CheckCommandNames(parsed.Command);
  TCheckedLine checked{std::move(parsed.Command), {}};
  // Refers into checked, because parsed.Command has been moved from.
  const TScriptCommand& c = checked.Command;
  if (c.Kind == TCommandKind::Type && FieldReadsNoNumber(c.Text)) {
    checked.Warning = Quoted(c.Text) + " is no number: " + c.Name + " reads it as 0";
  }
  return checked;
}
