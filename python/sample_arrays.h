#pragma once
// NumPy arrays that look into sample rows without copying them (MuJoCo's way with its model's
// buffers): each array keeps the rows it shows alive through its base object, so it may outlive
// the panel or the call that made it, and it is read-only, since the rows are the model's
// record. The numbers are NumPy longdouble: the model's 80-bit values, exactly.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <memory>

#include "sample_rows.h"

namespace py = pybind11;

// A structured array of `count` rows, fields Time, VaneRot, ServoRot, RudderRot, Course, Heel.
py::array StructuredRows(std::shared_ptr<const TZeroedRows> rows, size_t count);

// A runs x samples x columns array of longdoubles: run r's samples start at row r * stride
// (in rows), `samples` of them are shown per run.
py::array RunRows(std::shared_ptr<const TZeroedRows> rows, size_t runs, size_t stride, size_t samples);

// The dtype of StructuredRows.
py::dtype SampleRowDtype();
