#pragma once
// vanesim.study, vanesim.study_csv and vanesim.plan: the study engine of vanesim-cli study.

#include <pybind11/pybind11.h>

namespace py = pybind11;

void BindStudy(py::module_& module);
