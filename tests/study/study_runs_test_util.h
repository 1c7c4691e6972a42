#pragma once
// A study and its script prepared for running, for the tests of the runs and the pool: a study
// the test expects to be good, so an error is a failure that names its line.

#include <gtest/gtest.h>

#include "study_run.h"
#include "study_test_util.h"

inline TStudyScript Prepared(const TStudy& study) {
  TStudyScript script;
  TStudyError error;
  EXPECT_TRUE(PrepareStudyScript(study, script, error)) << error.Line << ": " << error.What;
  return script;
}
