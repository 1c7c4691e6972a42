#pragma once
// A study file parsed for a test: a file the test expects to be good, so an error is a failure
// that names its line.

#include <gtest/gtest.h>

#include <string>

#include "study_file.h"

inline TStudy Parse(const std::string& text) {
  TStudy study;
  TStudyError error;
  EXPECT_TRUE(ParseStudy(text, study, error)) << error.Line << ": " << error.What;
  return study;
}
