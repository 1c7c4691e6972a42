// The numeric field's codec against the C library on the panel's typical texts and formats:
// TEditNb::GetValue vs strtod, FormatFixed vs snprintf("%*.*f"). Both sides run in the same
// process; the ratios on the last lines come from the measured times.

#include <benchmark/benchmark.h>

#include "time_reporter.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <iomanip>
#include <map>
#include <memory>
#include <string>

#include "decimal_codec.h"
#include "edit_nb.h"

namespace {

// Texts as the panel shows them: the form's initial texts (one with a decimal comma, read by
// the lenient fallback) and texts written back by SetValue.
constexpr std::array<const char*, 4> kTexts = {"85.04092023", "  15.590", "17,1", "0.5"};

// Values the panel writes, with its two common formats: width 10 with 3 decimals and 12 with 8.
constexpr std::array<double, 4> kValues = {85.04092023, -3.14159, 15.59, 0.26};
struct TFormat {
  int Width;
  int Decimals;
};
constexpr std::array<TFormat, 2> kFormats = {{{10, 3}, {12, 8}}};

void BM_GetValue(benchmark::State& state) {
  std::array<std::unique_ptr<TEditNb>, kTexts.size()> fields;
  for (size_t i = 0; i < kTexts.size(); ++i) {
    fields[i] = std::make_unique<TEditNb>();
    fields[i]->SetText(kTexts[i]);
  }
  for (auto _ : state) {
    for (auto& field : fields) benchmark::DoNotOptimize(field->GetValue());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kTexts.size()));
}

void BM_Strtod(benchmark::State& state) {
  // The texts live in strings, as a field's text does.
  std::array<std::string, kTexts.size()> texts;
  for (size_t i = 0; i < kTexts.size(); ++i) texts[i] = kTexts[i];
  for (auto _ : state) {
    for (auto& text : texts) {
      benchmark::DoNotOptimize(text.data());
      benchmark::DoNotOptimize(std::strtod(text.c_str(), nullptr));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kTexts.size()));
}

void BM_FormatFixed(benchmark::State& state) {
  std::string out;
  out.reserve(64);
  for (auto _ : state) {
    for (const TFormat& format : kFormats) {
      for (double value : kValues) {
        benchmark::DoNotOptimize(value);
        FormatFixedInto(out, value, format.Width, format.Decimals);
        benchmark::DoNotOptimize(out.data());
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kFormats.size() * kValues.size()));
}

void BM_Snprintf(benchmark::State& state) {
  char out[64];
  for (auto _ : state) {
    for (const TFormat& format : kFormats) {
      for (double value : kValues) {
        benchmark::DoNotOptimize(value);
        std::snprintf(out, sizeof out, "%*.*f", format.Width, format.Decimals, value);
        benchmark::DoNotOptimize(out);
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kFormats.size() * kValues.size()));
}

BENCHMARK(BM_GetValue);
BENCHMARK(BM_Strtod);
BENCHMARK(BM_FormatFixed);
BENCHMARK(BM_Snprintf);

}  // namespace

int main(int argc, char** argv) {
  // No colours, so that the ratio lines stay plain text at the end of the output.
  TTimeReporter reporter(benchmark::ConsoleReporter::OO_None);
  if (!RunBenchmarks(argc, argv, reporter)) return 1;
  // Through the reporter's own stream, so that the ratios come after every row.
  std::ostream& out = reporter.GetOutputStream();
  out << std::fixed << std::setprecision(2);
  out << "ratio parse strtod/GetValue = " << reporter.Ratio("BM_Strtod", "BM_GetValue") << "\n";
  out << "ratio format snprintf/FormatFixed = " << reporter.Ratio("BM_Snprintf", "BM_FormatFixed") << std::endl;
  return 0;
}
