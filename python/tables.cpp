#include "tables.h"

#include <pybind11/numpy.h>

#include <charconv>
#include <cmath>
#include <limits>

namespace {

template <class T>
py::array_t<T> NumPyArray(const std::vector<T>& values) {
  py::array_t<T> array(static_cast<py::ssize_t>(values.size()));
  T* data = array.mutable_data();
  for (size_t i = 0; i < values.size(); ++i) data[i] = values[i];
  return array;
}

py::object NumPyStrings(const std::vector<std::string>& values) {
  py::list list;
  for (const std::string& value : values) list.append(py::str(value));
  return py::module_::import("numpy").attr("array")(list,
                                                    py::arg("dtype") = py::module_::import("builtins").attr("str"));
}

// A plain decimal number read whole, as strtod would (no decimal comma, no blanks).
bool ReadNumber(const std::string& text, double& value) {
  const char* end = text.data() + text.size();
  const auto [ptr, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && ptr == end && !text.empty();
}

}  // namespace

void TTable::Ints(std::string name, std::vector<int64_t> values) {
  FColumns.emplace_back(std::move(name), std::move(values));
}
void TTable::Floats(std::string name, std::vector<double> values) {
  FColumns.emplace_back(std::move(name), std::move(values));
}
void TTable::Strings(std::string name, std::vector<std::string> values) {
  FColumns.emplace_back(std::move(name), std::move(values));
}

void TTable::AxisTexts(const TAxis& axis, const std::vector<std::string>& texts) {
  if (axis.Target.Kind == TAxisKind::Seed || axis.Target.Kind == TAxisKind::CheckBox) {
    std::vector<int64_t> numbers;
    for (const std::string& text : texts) numbers.push_back(std::stoll(text));
    return Ints(axis.Name, std::move(numbers));
  }
  if (axis.Target.Kind == TAxisKind::Field) {
    std::vector<double> numbers(texts.size());
    bool all = true;
    for (size_t i = 0; i < texts.size() && all; ++i) all = ReadNumber(texts[i], numbers[i]);
    if (all) return Floats(axis.Name, std::move(numbers));
  }
  Strings(axis.Name, texts);
}

void TTable::Metrics(const std::vector<TMetricValues>& values) {
  for (const TMetricSpec& metric : MetricTable()) {
    if (metric.Kind == TMetricKind::Count) {
      std::vector<int64_t> counts;
      for (const TMetricValues& v : values) counts.push_back(static_cast<int64_t>(v.*metric.Count));
      Ints(metric.Name, std::move(counts));
    } else {
      std::vector<double> reals;
      for (const TMetricValues& v : values) {
        reals.push_back(MetricNumber(v, metric).value_or(std::numeric_limits<double>::quiet_NaN()));
      }
      Floats(metric.Name, std::move(reals));
    }
  }
}

py::object TTable::ToPython() const {
  py::dict columns;
  for (const auto& [name, column] : FColumns) {
    columns[py::str(name)] = std::visit(
        [](const auto& values) -> py::object {
          using T = typename std::decay_t<decltype(values)>::value_type;
          if constexpr (std::is_same_v<T, std::string>) {
            return NumPyStrings(values);
          } else {
            return NumPyArray(values);
          }
        },
        column);
  }
  py::object pandas;
  try {
    pandas = py::module_::import("pandas");
  } catch (const py::error_already_set& e) {
    if (!e.matches(PyExc_ImportError)) throw;
    return columns;
  }
  return pandas.attr("DataFrame")(columns);
}
