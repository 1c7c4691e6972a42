// libFuzzer target for the field's text codec. Every input is read as a text (strictly,
// leniently and as a field does) and, from its first twelve bytes, as an extended value with a
// width and a number of decimals to format. It aborts when:
//   - a reading differs from the plain algorithm (acceptance, bits or fault), or faults with
//     anything but the overflow error, or gives a NaN (a text reads as a number or as 0);
//   - the text of a finite value is not read back strictly, or not near the value, or differs
//     from the plain algorithm's text.
// Crashes and undefined behaviour are caught by the sanitizers the target is built with.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "decimal_codec.h"
#include "edit_nb.h"
#include "reference_codec.h"

namespace {

[[noreturn]] void Fail(const char* what, std::string_view text) {
  std::fprintf(stderr, "codec fuzz failure: %s for \"%.*s\"\n", what, static_cast<int>(text.size()), text.data());
  std::abort();
}

bool SameBits(Extended a, Extended b) { return std::memcmp(&a, &b, 10) == 0; }
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

enum class Outcome { Rejected, Accepted, Overflow };

template <typename F>
Outcome Run(F&& parse, std::string_view text) {
  try {
    return parse() ? Outcome::Accepted : Outcome::Rejected;
  } catch (const FloatError& e) {
    if (e.Kind() != FloatErrorKind::Overflow) Fail("a fault other than overflow", text);
    return Outcome::Overflow;
  }
}

void CheckReading(std::string_view text) {
  Extended strict = 0, reference_strict = 0;
  const Outcome a = Run([&] { return ParseStrict(text, strict); }, text);
  const Outcome b = Run([&] { return reference::ParseStrict(text, reference_strict); }, text);
  if (a != b) Fail("strict acceptance differs from the plain algorithm", text);
  if (a == Outcome::Accepted && (std::isnan(strict) || !SameBits(strict, reference_strict))) {
    Fail("strict value differs from the plain algorithm", text);
  }

  double loose = 0, reference_loose = 0;
  const Outcome c = Run([&] { return loose = ParseLoose(text), true; }, text);
  const Outcome d = Run([&] { return reference_loose = reference::ParseLoose(text), true; }, text);
  if (c != d) Fail("lenient outcome differs from the plain algorithm", text);
  if (c == Outcome::Accepted && (std::isnan(loose) || !SameBits(loose, reference_loose))) {
    Fail("lenient value differs from the plain algorithm", text);
  }

  TEditNb field;
  field.SetText(text);
  double value = 0, reference_value = 0;
  const Outcome e = Run([&] { return value = field.GetValue(), true; }, text);
  const Outcome f = Run([&] { return reference_value = reference::GetValue(text), true; }, text);
  if (e != f) Fail("field reading differs from strict-then-lenient", text);
  if (e == Outcome::Accepted && !SameBits(value, reference_value)) Fail("field value differs", text);
  if (field.Text() != text) Fail("reading changed the text", text);
}

void CheckFormatting(const uint8_t* data) {
  Extended x = 0;
  std::memcpy(&x, data, 10);
  if (!std::isfinite(x)) return;  // no field writes these; their text is not a number
  const int width = data[10] % 80;
  const int decimals = data[11] % 78;
  const std::string text = FormatFixed(x, width, decimals);
  if (text != reference::FormatFixed(x, width, decimals)) Fail("text differs from the plain algorithm", text);
  Extended back = 0;
  try {
    if (!ParseStrict(text, back)) Fail("the text does not read back", text);
  } catch (const FloatError&) {
    // The reading accumulates every digit, the decimals too, before it scales: a text whose
    // digits make a number near or beyond the extended range overflows.
    if (std::log10(std::fabs(x)) + decimals < 4931) Fail("the text overflows when read back", text);
    return;
  }
  // Within a unit of the last decimal written (the first rounding is to 17 places below 10,
  // the second to the decimals), plus the first rounding to 18 or 19 digits above 10, plus
  // one rounding per digit that the reading accumulates past 2^64.
  const long double relative = 1e-17L + static_cast<long double>(text.size()) * 1e-19L;
  const long double tolerance = ScalePow10(1, -(decimals < 17 ? decimals : 17)) + std::fabs(x) * relative;
  if (!(std::fabs(back - x) <= tolerance)) Fail("the text reads back too far from the value", text);
  if (std::signbit(back) != std::signbit(x)) Fail("the text lost the sign", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CheckReading(std::string_view(reinterpret_cast<const char*>(data), size));
  if (size >= 12) CheckFormatting(data);
  return 0;
}
