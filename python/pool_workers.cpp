#include "pool_workers.h"

#include <thread>

#include "binding_errors.h"

namespace {
std::string TypeName(py::handle value) { return py::str(py::type::of(value).attr("__name__")); }
}  // namespace

int WorkersOf(py::handle workers) {
  if (workers.is_none()) {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores > 0 ? static_cast<int>(cores) : 1;
  }
  if (py::isinstance<py::bool_>(workers) || !py::isinstance<py::int_>(workers)) {
    throw py::type_error("workers is an int or None, not " + TypeName(workers));
  }
  const py::int_ value = py::reinterpret_borrow<py::int_>(workers);
  if (value < py::int_(1) || value > py::int_(1024)) {
    RaiseValueError("bad number of workers " + std::string(py::str(workers)) + " (from 1 to 1024, or None)");
  }
  return py::cast<int>(value);
}
