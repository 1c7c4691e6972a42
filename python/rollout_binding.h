#pragma once
// vanesim.rollout and its result.

#include <pybind11/pybind11.h>

namespace py = pybind11;

void BindRollout(py::module_& module);

// The workers of a call: None for one per hardware thread, else a whole number from 1 (ValueError).
int WorkersOf(py::handle workers);
