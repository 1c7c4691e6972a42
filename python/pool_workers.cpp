/*
 * Turns a Python worker count, or None, into a checked int.
 */
#include "pool_workers.h"

#include <thread>

#include "binding_errors.h"
#include "py_numbers.h"

int WorkersOf(py::handle workers) {
  if (workers.is_none()) {
    const unsigned cores = std::thread::hardware_concurrency();
    // hardware_concurrency() may return 0 when the number is unknown.
    return cores > 0 ? static_cast<int>(cores) : 1;
  }
  const std::optional<py::int_> whole = WholeNumberOf(workers);
  if (!whole) throw py::type_error("workers is an int or None, not " + TypeName(workers));
  const py::int_ value = *whole;
  // Compared as Python ints, so 2**80 gets this message rather than failing in the cast.
  if (value < py::int_(1) || value > py::int_(1024)) {
    RaiseValueError("bad number of workers " + std::string(py::str(workers)) + " (from 1 to 1024, or None)");
  }
  return py::cast<int>(value);
}
