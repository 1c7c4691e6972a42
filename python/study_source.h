#pragma once
// A study (or a response file) as the module's calls take it: a path (str or os.PathLike) or
// the file's text itself (a str holding a line break), read with the bound of a study file and
// parsed and checked as vanesim-cli parses and checks it.

#include <pybind11/pybind11.h>

#include <memory>
#include <string>

#include "run_plan.h"
#include "study_file.h"
#include "study_run.h"

namespace py = pybind11;

struct TSourceText {
  std::string Name;  // the file as given, or "<text>" for a text
  std::string Text;
};

// FileError for a file that cannot be read (or is larger than a study file may be).
TSourceText ReadSourceText(py::handle source);

struct TStudySource {
  std::string Name;
  TStudy Study;
  TStudyScript Script;
  std::unique_ptr<TRunPlan> Plan;
};

// Reads, parses and checks the study: FileError for a file that cannot be read, StudyError
// ("FILE:LINE: WHAT") for one that is no study; what vanesim-cli warns of in its script comes as
// a ScriptWarning ("FILE:LINE: WHAT").
TStudySource ReadStudySource(py::handle source);

// The script's warnings, as ScriptWarnings "FILE:LINE: WHAT".
void WarnStudyScript(const std::string& name, const TStudyScript& script);

// Whether a line of the script names a file to write (`record`, `paint`): such runs are let
// finish at Ctrl-C, so that every file they write is whole.
bool WritesFiles(const TStudyScript& script);
