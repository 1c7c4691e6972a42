/*
 * Wraps sample rows as NumPy arrays by handing NumPy a pointer, a shape, byte strides and a base
 * object. Both functions that make arrays go the same way: SomeRows guarantees a block, Keeper
 * ties its lifetime to the array, and ReadOnly clears the write flag.
 */
#include "sample_arrays.h"

namespace {

// The array's base: it holds the rows for as long as NumPy holds the array.
py::capsule Keeper(std::shared_ptr<const TZeroedRows> rows) {
  auto* kept = new std::shared_ptr<const TZeroedRows>(std::move(rows));
  // Deletes only this heap-held shared_ptr; the rows themselves go when their last owner does.
  return py::capsule(kept, [](void* p) { delete static_cast<std::shared_ptr<const TZeroedRows>*>(p); });
}

py::array ReadOnly(py::array array) {
  array.attr("setflags")(py::arg("write") = false);
  return array;
}

// A NumPy array needs memory to point at, also for no rows.
std::shared_ptr<const TZeroedRows> SomeRows(std::shared_ptr<const TZeroedRows> rows) {
  return rows ? std::move(rows) : std::make_shared<const TZeroedRows>(0);
}

}  // namespace

py::dtype SampleRowDtype() {
  py::list names, formats, offsets;
  const py::object longdouble = py::module_::import("numpy").attr("longdouble");
  for (size_t i = 0; i < kRowValues; ++i) {
    names.append(py::str(std::string(RowColumnNames()[i])));
    formats.append(longdouble);
    offsets.append(i * sizeof(Extended));
  }
  py::dict layout;
  layout["names"] = names;
  layout["formats"] = formats;
  layout["offsets"] = offsets;
  layout["itemsize"] = sizeof(TSampleRow);
  return py::dtype::from_args(layout);
}

py::array StructuredRows(std::shared_ptr<const TZeroedRows> rows, size_t count) {
  rows = SomeRows(std::move(rows));
  // Taken before the call below, since arguments have no fixed order of evaluation and the move
  // into Keeper would leave rows null.
  const void* data = rows->Data();
  return ReadOnly(py::array(SampleRowDtype(), {static_cast<py::ssize_t>(count)},
                            {static_cast<py::ssize_t>(sizeof(TSampleRow))}, data, Keeper(std::move(rows))));
}

// With a stride of 100 and 40 samples, run 2 starts at row 200 and shows rows 200 to 239; the rest
// of its stretch is stepped over.
py::array RunRows(std::shared_ptr<const TZeroedRows> rows, size_t runs, size_t stride, size_t samples) {
  rows = SomeRows(std::move(rows));
  const void* data = rows->Data();
  const auto row = static_cast<py::ssize_t>(sizeof(TSampleRow));
  return ReadOnly(py::array(
      py::dtype::of<long double>(),
      {static_cast<py::ssize_t>(runs), static_cast<py::ssize_t>(samples), static_cast<py::ssize_t>(kRowValues)},
      {row * static_cast<py::ssize_t>(stride), row, static_cast<py::ssize_t>(sizeof(Extended))}, data,
      Keeper(std::move(rows))));
}
