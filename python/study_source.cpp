/*
 * Turns the argument of a Python call into a checked study. ReadSourceText gets the text,
 * ParseStudy and PrepareStudyScript fill the study and its script, the script's warnings are
 * issued, and the plan is built last. A failure to read, parse or prepare raises a Python error,
 * so a caller never receives a half-filled TStudySource.
 */
#include "study_source.h"

#include "binding_errors.h"
#include "quoted_text.h"
#include "script_errors.h"
#include "text_file.h"

TSourceText ReadSourceText(py::handle source) {
  TSourceText read;
  // A str without a line break counts as a path, even if it was meant as one line of study text.
  const bool isText = py::isinstance<py::str>(source) && py::cast<std::string>(source).find('\n') != std::string::npos;
  if (isText) {
    read.Name = "<text>";
    read.Text = py::cast<std::string>(source);
    if (read.Text.size() > kMaxStudyFileBytes) RaiseStudyError("<text>: larger than a study file holds", 0);
    return read;
  }
  read.Name = py::cast<std::string>(py::module_::import("os").attr("fspath")(source));
  if (const std::optional<TIoError> error = ReadTextFile(read.Name, read.Text, kMaxStudyFileBytes)) {
    RaiseFileError(FileErrorText(*error));
  }
  return read;
}

TStudySource ReadStudySource(py::handle source) {
  const TSourceText text = ReadSourceText(source);
  TStudySource read;
  read.Name = text.Name;
  TStudyError error;
  // The script is prepared only if parsing succeeded; either step leaves its reason in the same
  // error.
  if (!ParseStudy(text.Text, read.Study, error) || !PrepareStudyScript(read.Study, read.Script, error)) {
    RaiseStudyError(Printable(read.Name) + ":" + std::to_string(error.Line) + ": " + error.What, error.Line);
  }
  WarnStudyScript(read.Name, read.Script);
  read.Plan = std::make_unique<TRunPlan>(read.Study);
  return read;
}

void WarnStudyScript(const std::string& name, const TStudyScript& script) {
  for (const TStudyError& warning : script.Warnings) {
    WarnScript(Printable(name) + ":" + std::to_string(warning.Line) + ": " + warning.What);
  }
}

bool WritesFiles(const TStudyScript& script) {
  for (const TScriptCommand& command : script.Commands) {
    if (command.Kind == TCommandKind::Record || command.Kind == TCommandKind::Paint) return true;
  }
  return false;
}
