#pragma once
// vanesim.rollout and its result.

#include <pybind11/pybind11.h>

namespace py = pybind11;

void BindRollout(py::module_& module);
