#pragma once
// A response file the test expects to be good, read and prepared for running: an error is a
// failure that names its line.

#include <gtest/gtest.h>

#include <string>

#include "response_file.h"
#include "response_run.h"
#include "study_run.h"

struct TPreparedResponse {
  TResponseFile File;
  TStudyScript Script;
  TResponseSetup Setup;
};

inline TPreparedResponse PreparedResponse(const std::string& text) {
  TPreparedResponse r;
  TStudyError error;
  EXPECT_TRUE(ParseResponseFile(text, r.File, error)) << error.Line << ": " << error.What;
  EXPECT_TRUE(PrepareStudyScript(r.File.Setup, r.Script, error)) << error.Line << ": " << error.What;
  r.Setup = ResponseSetup(r.File, r.Script);
  EXPECT_TRUE(CheckResponseSetup(r.File, r.Setup, error)) << error.Line << ": " << error.What;
  return r;
}
