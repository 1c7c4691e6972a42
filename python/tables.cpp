/*
 * Collects named columns, each a vector of whole numbers, reals or texts, and turns them into a
 * pandas or NumPy table at the end. Callers either add a column with its type known or have it
 * typed from its texts: FromCsv and AxisTexts settle on one type for the whole column, never for
 * single cells. ToPython copies the values out, so what it returns does not depend on the TTable's
 * lifetime.
 */
#include "tables.h"

#include "study_csv.h"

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

// The dtype is given explicitly because NumPy would make an empty list a float64 array.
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
  // Reaching the end matters: for 12,5 from_chars reads 12 and stops at the comma, so the text is
  // refused.
  return error == std::errc() && ptr == end && !text.empty();
}

// A whole number as the program writes one: digits, a sign in front of a negative one.
bool ReadWhole(const std::string& text, int64_t& value) {
  const char* end = text.data() + text.size();
  const auto [ptr, error] = std::from_chars(text.data(), end, value);
  // A number too large for int64 is an error as well, so FromCsv then tries its column as reals.
  return error == std::errc() && ptr == end && !text.empty();
}

}  // namespace

TTable TTable::FromCsv(std::string_view csv) {
  size_t pos = 0;
  int lines = 0;
  std::vector<std::string> header, fields;
  ReadCsvRecord(csv, pos, header, lines);
  std::vector<std::vector<std::string>> columns(header.size());
  while (pos < csv.size() && ReadCsvRecord(csv, pos, fields, lines) == TCsvRecord::Complete) {
    // A short record is filled up with empty fields and surplus fields are dropped, so the columns
    // keep one common length.
    for (size_t c = 0; c < columns.size(); ++c) columns[c].push_back(c < fields.size() ? fields[c] : "");
  }
  TTable table;
  for (size_t c = 0; c < columns.size(); ++c) {
    const std::vector<std::string>& texts = columns[c];
    std::vector<int64_t> wholes(texts.size());
    // A column without rows does not count as whole and ends up in Floats, since the loop for
    // reals then finds nothing to refuse.
    bool whole = !texts.empty();
    for (size_t i = 0; i < texts.size() && whole; ++i) whole = ReadWhole(texts[i], wholes[i]);
    if (whole) {
      table.Ints(header[c], std::move(wholes));
      continue;
    }
    // Starting from NaN lets an empty field be skipped: 3, empty, 4.5 becomes 3, NaN, 4.5, while
    // 3, empty, x is kept as texts.
    std::vector<double> reals(texts.size(), std::numeric_limits<double>::quiet_NaN());
    bool real = true;
    for (size_t i = 0; i < texts.size() && real; ++i) real = texts[i].empty() || ReadNumber(texts[i], reals[i]);
    if (real) {
      table.Floats(header[c], std::move(reals));
    } else {
      table.Strings(header[c], texts);
    }
  }
  return table;
}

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
    // stoll throws on a text that does not start with a number, so these two kinds need numeric
    // texts.
    for (const std::string& text : texts) numbers.push_back(std::stoll(text));
    return Ints(axis.Name, std::move(numbers));
  }
  if (axis.Target.Kind == TAxisKind::Field) {
    std::vector<double> numbers(texts.size());
    bool all = true;
    // An empty text fails here, unlike in FromCsv, and one refused text such as 1,5 makes the
    // whole axis a text column.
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
    // Only a failed import selects the dict; another error raised while pandas loads is passed on.
    if (!e.matches(PyExc_ImportError)) throw;
    return columns;
  }
  return pandas.attr("DataFrame")(columns);
}
