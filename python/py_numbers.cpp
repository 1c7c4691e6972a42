/*
 * Tells numbers from look-alikes through Python's number protocols, ruling out bools by hand
 * because Python's bool is an int and would pass as 0 or 1.
 */
#include "py_numbers.h"

bool IsBoolean(py::handle value) {
  return py::isinstance<py::bool_>(value) || py::isinstance(value, py::module_::import("numpy").attr("bool_"));
}

std::optional<py::int_> WholeNumberOf(py::handle value) {
  if (IsBoolean(value) || !PyIndex_Check(value.ptr())) return std::nullopt;
  PyObject* index = PyNumber_Index(value.ptr());
  if (index == nullptr) throw py::error_already_set();
  return py::reinterpret_steal<py::int_>(index);
}

std::optional<double> RealNumberOf(py::handle value) {
  if (py::isinstance<py::str>(value) || IsBoolean(value) || PyComplex_Check(value.ptr()) ||
      !PyNumber_Check(value.ptr())) {
    return std::nullopt;
  }
  const double number = PyFloat_AsDouble(value.ptr());
  // -1.0 is also a valid result, so only a pending Python error marks a failed conversion.
  if (number == -1.0 && PyErr_Occurred()) throw py::error_already_set();
  return number;
}

std::string TypeName(py::handle value) { return py::str(py::type::of(value).attr("__name__")); }
