#pragma once
// The numbers the bindings take, in Python's forms and NumPy's: a count, a seed or a value read
// from an array is a numpy.int64 or numpy.float32 as often as an int or a float, and counts as
// the number it is. A bool (Python's or NumPy's) is no number here, nor is a str.

#include <pybind11/pybind11.h>

#include <optional>
#include <string>

namespace py = pybind11;

bool IsBoolean(py::handle value);

// A whole number, an int or anything that has __index__ (numpy.int64, numpy.uint32) but a
// bool, as a Python int; nullopt for anything else (a float too, even 3.0).
std::optional<py::int_> WholeNumberOf(py::handle value);

// A real number: an int, a float, NumPy's numbers, a Decimal or a Fraction (what float() takes,
// but a str, a bool or a complex), as a double; nullopt for anything else. An int beyond the
// double range raises Python's OverflowError.
std::optional<double> RealNumberOf(py::handle value);

// The name of a value's type, for a TypeError's message ("int64", "NoneType").
std::string TypeName(py::handle value);
