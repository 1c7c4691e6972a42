#pragma once
// A table as the module returns it: a pandas.DataFrame when pandas imports, else a dict of
// NumPy arrays, one per column, in column order. Counts are int64, real numbers float64 (NaN
// where a value is empty), texts str.

#include <pybind11/pybind11.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "metric_table.h"
#include "study_file.h"

namespace py = pybind11;

class TTable {
 public:
  void Ints(std::string name, std::vector<int64_t> values);
  void Floats(std::string name, std::vector<double> values);
  void Strings(std::string name, std::vector<std::string> values);
  // The texts a study axis typed, as its CSV column holds them: whole numbers for a seed or a
  // check box, numbers for a numeric field when every text is a plain decimal number (as a CSV
  // reader would take them), else the texts.
  void AxisTexts(const TAxis& axis, const std::vector<std::string>& texts);
  // One column per metric, in the metric table's order.
  void Metrics(const std::vector<TMetricValues>& values);

  py::object ToPython() const;

  // A CSV the program writes (a header, then rows ending in "\n"), its columns typed as a reader
  // of the CSV would type them: whole numbers when every field is one, real numbers when every
  // field is one or empty (NaN), else the texts.
  static TTable FromCsv(std::string_view csv);

 private:
  using TColumn = std::variant<std::vector<int64_t>, std::vector<double>, std::vector<std::string>>;
  std::vector<std::pair<std::string, TColumn>> FColumns;
};

// The table's documentation, for the docstrings that return one.
inline constexpr const char* kTableDoc =
    "a pandas.DataFrame when pandas imports, else a dict of NumPy arrays (one per column, in order)";
