#pragma once
// A study as the module's calls take it: a path (str or os.PathLike) or the study's text itself
// (a str holding a line break), parsed and checked as vanesim-cli study parses and checks a file.

#include <pybind11/pybind11.h>

#include <memory>
#include <string>

#include "run_plan.h"
#include "study_file.h"
#include "study_run.h"

namespace py = pybind11;

struct TStudySource {
  std::string Name;  // the file as given, or "<text>" for a text
  TStudy Study;
  TStudyScript Script;
  std::unique_ptr<TRunPlan> Plan;
};

// Reads, parses and checks the study: FileError for a file that cannot be read, StudyError
// ("FILE:LINE: WHAT") for one that is no study.
TStudySource ReadStudySource(py::handle source);

// The docstring's words for what the calls take.
inline constexpr const char* kStudySourceDoc =
    "a study file's path (str or os.PathLike), or the study's text itself (a str with a line break)";
