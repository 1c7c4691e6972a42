// Fixed-point formatting: the value is rounded once to an 18-digit decimal string (17 places
// below 10, otherwise 18 or 19 significant digits), then that string is rounded half away from
// zero to the requested decimals. Every digit past the 18 generated ones is written as 0.

#include <bit>
#include <cstdint>
#include <cstring>

#include "decimal_codec.h"

namespace {

constexpr uint64_t kPow10[19] = {1ull,
                                 10ull,
                                 100ull,
                                 1000ull,
                                 10000ull,
                                 100000ull,
                                 1000000ull,
                                 10000000ull,
                                 100000000ull,
                                 1000000000ull,
                                 10000000000ull,
                                 100000000000ull,
                                 1000000000000ull,
                                 10000000000000ull,
                                 100000000000000ull,
                                 1000000000000000ull,
                                 10000000000000000ull,
                                 100000000000000000ull,
                                 1000000000000000000ull};

// Writes the `count` low decimal digits of v, leading zeros included, ending at `end`.
// Two digits per step from a table; the constant divisions compile to multiplications.
void WriteDigits(char* end, uint64_t v, int count) {
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  while (count >= 2) {
    const unsigned pair = static_cast<unsigned>(v % 100);
    v /= 100;
    end -= 2;
    std::memcpy(end, kPairs + 2 * pair, 2);
    count -= 2;
  }
  if (count == 1) *--end = static_cast<char>('0' + v % 10);
}

// The fields of an extended number, read off its bytes instead of through the library or a
// conversion: the formatter runs at every write of every field. The x87 format keeps the 64-bit
// significand, its leading bit explicit, in bytes 0-7 and the sign and the 15-bit exponent
// (biased by 16383) in bytes 8-9.
static_assert(std::endian::native == std::endian::little && sizeof(Extended) >= 10);

// ilogb of a normal extended number.
int BinaryExponent(Extended y) {
  unsigned char bytes[sizeof(Extended)];
  std::memcpy(bytes, &y, sizeof bytes);
  const int biased = (bytes[8] | (bytes[9] << 8)) & 0x7fff;
  return biased - 16383;
}

// The significand as an integer: the value itself for an integer in [2^63, 2^64).
uint64_t Significand(Extended y) {
  uint64_t bits;
  std::memcpy(&bits, &y, sizeof bits);
  return bits;
}

void WriteSpecial(std::string& out, const char* text, int width) {
  const int len = static_cast<int>(std::strlen(text));
  const int total = width > len ? width : len;
  out.assign(static_cast<size_t>(total - len), ' ');
  out.append(text);
}

}  // namespace

void FormatFixedInto(std::string& out, Extended x, int width, int decimals) {
  if (decimals < 0) decimals = 0;
  if (std::isnan(x)) return WriteSpecial(out, "NAN", width);
  if (std::isinf(x)) return WriteSpecial(out, x < 0 ? "-INF" : "INF", width);

  // 1. Sign: the sign bit, so that -0 and negatives rounding to zero show a minus.
  const bool negative = std::signbit(x);

  // 2. Scale to 1 <= y < 16, counting the powers of ten in E.
  Extended y = std::fabs(x);
  int E = 0;
  if (y >= 10) {
    for (;;) {
      const int b = BinaryExponent(y);  // y >= 10 is normal
      const int k = (b * 19728) >> 16;  // floor(b * log10(2)) for b >= 0
      if (k == 0) break;
      y = ScalePow10(y, -k);
      E += k;
    }
  }

  // 3. Eighteen digits: m = y * 10^17 (one rounded multiplication), rounded to an integer,
  // ties to even. Adding 2^63 puts the value where the unit is the last bit, so the addition
  // itself is that rounding; m < 1.6e18 < 2^63. The sum lies in [2^63, 2^64): its 64-bit
  // significand is the sum itself, read off without a conversion (which would switch the
  // x87 rounding mode twice).
  const Extended scaled = y * 1e17L;
  uint64_t m = Significand(scaled + 0x1p63L) - (1ull << 63);
  int lead = 0;
  if (m >= kPow10[18]) {
    m -= kPow10[18];
    lead = 1;
  }

  // 4. Round the digit string d1..d18 to n = E + 1 + D digits, half away from zero.
  const int n = E + 1 + decimals;
  uint64_t kept = m;  // the digits d1..dn when n < 18, all 18 otherwise
  if (n < 18) {
    kept = m / kPow10[18 - n];
    const unsigned next = static_cast<unsigned>((m / kPow10[17 - n]) % 10);
    if (next >= 5) {
      ++kept;
      if (kept == kPow10[n]) {  // 9...9 + 1: the carry leaves d1
        kept = 0;
        lead = 1;
      }
    }
  }

  // 5.-6. Sign, lead digit, E + 1 integer digits, "." and D fraction digits, blanks in front.
  const int body = (negative ? 1 : 0) + lead + n + (decimals > 0 ? 1 : 0);
  const int total = width > body ? width : body;
  out.resize(static_cast<size_t>(total));
  char* p = out.data();
  const int pad = total - body;
  std::memset(p, ' ', static_cast<size_t>(pad));
  p += pad;
  if (negative) *p++ = '-';
  if (lead) *p++ = '1';

  // The n digits as one run: generated digits, then zeros past the 18th.
  char* digits = p;
  const int generated = n < 18 ? n : 18;
  WriteDigits(digits + generated, kept, generated);
  if (n > 18) std::memset(digits + 18, '0', static_cast<size_t>(n - 18));

  if (decimals > 0) {
    // Open a gap for the point after the E + 1 integer digits.
    char* point = digits + E + 1;
    std::memmove(point + 1, point, static_cast<size_t>(decimals));
    *point = '.';
  }
}

std::string FormatFixed(Extended x, int width, int decimals) {
  std::string out;
  FormatFixedInto(out, x, width, decimals);
  return out;
}
