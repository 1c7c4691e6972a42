#pragma once
// vanesim.analyze: the sensitivity analysis of `vanesim-cli analyze`.

#include <pybind11/pybind11.h>

namespace py = pybind11;

void BindAnalyze(py::module_& module);
