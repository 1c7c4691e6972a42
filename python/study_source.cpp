#include "study_source.h"

#include "binding_errors.h"
#include "quoted_text.h"
#include "script_errors.h"
#include "text_file.h"

TStudySource ReadStudySource(py::handle source) {
  TStudySource read;
  std::string text;
  const bool isText = py::isinstance<py::str>(source) && py::cast<std::string>(source).find('\n') != std::string::npos;
  if (isText) {
    read.Name = "<text>";
    text = py::cast<std::string>(source);
    if (text.size() > kMaxStudyFileBytes) RaiseStudyError("<text>: larger than a study file holds", 0);
  } else {
    read.Name = py::cast<std::string>(py::module_::import("os").attr("fspath")(source));
    if (const std::optional<TIoError> error = ReadTextFile(read.Name, text, kMaxStudyFileBytes)) {
      RaiseFileError(FileErrorText(*error));
    }
  }
  TStudyError error;
  if (!ParseStudy(text, read.Study, error) || !PrepareStudyScript(read.Study, read.Script, error)) {
    RaiseStudyError(Printable(read.Name) + ":" + std::to_string(error.Line) + ": " + error.What, error.Line);
  }
  read.Plan = std::make_unique<TRunPlan>(read.Study);
  return read;
}
