#pragma once
// The workers a call of the module runs its runs on.

#include <pybind11/pybind11.h>

namespace py = pybind11;

// None for one per hardware thread, else a whole number from 1 to 1024 (ValueError, TypeError).
int WorkersOf(py::handle workers);
