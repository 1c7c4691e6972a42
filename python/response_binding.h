#pragma once
// vanesim.response: the frequency response of `vanesim-cli response`.

#include <pybind11/pybind11.h>

namespace py = pybind11;

void BindResponse(py::module_& module);
