// libFuzzer target: reading any text as a sample file never crashes, and what it accepts
// writes back to a text that reads back to the same values (written, read and written again,
// the text does not change).

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "samples_csv.h"

namespace {

std::string Write(const TSamplesCsv& file) {
  if (!file.HasTime) return SamplesCsv(file.Samples);
  std::ostringstream out;
  TSampleRowWriter writer(out);
  for (size_t k = 0; k < file.Samples.Count(); ++k) writer.Write(file.Times[k], file.Samples.Items(k));
  return out.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  TSamplesCsv first;
  std::string error;
  if (!ParseSamplesCsv(text, first, error)) {
    if (error.empty() || first.Samples.Count() != 0) std::abort();
    return 0;
  }
  if (first.HasTime && first.Times.size() != first.Samples.Count()) std::abort();
  const std::string written = Write(first);
  TSamplesCsv second;
  if (!ParseSamplesCsv(written, second, error)) std::abort();
  if (Write(second) != written) std::abort();
  return 0;
}
