#pragma once
// The numeric field's text codec: how a text becomes a number and a number a text.
// These rules decide the model's numbers (every field is read back from its text), so they are
// exact to the bit: the parse accumulates and scales in extended precision and rounds to double
// once at the end, which is not always the correctly rounded double of the decimal.

#include <string>
#include <string_view>

#include "extended.h"

// x times 10^n from three tables of the extended values nearest to the powers of ten
// (10^0..10^31, 10^32j, 10^512k); one rounded multiplication (n > 0) or division (n < 0) per
// table. n >= 5120 gives +inf and n <= -5120 gives 0 whatever x is; a finite result beyond the
// extended range raises the overflow fault.
Extended ScalePow10(Extended x, int n);

// Accepts [blanks][sign]digits[.digits][(E|e)[sign]digits] and nothing else (only 0x20 is a
// blank; "." and "E5" read as 0). Returns false for any other text; value is then unspecified.
// Raises the overflow fault when the accumulation or the scaling leaves the extended range.
bool ParseStrict(std::string_view text, Extended& value);

// The text without its blanks (0x20); every other character keeps its place.
std::string StripBlanks(std::string_view text);

// The lenient reading: blanks removed anywhere, "," taken as ".", then the strict parse rounded
// to double; +0 when even that fails. Raises the overflow fault for a number beyond double.
double ParseLoose(std::string_view text);

// x with `decimals` digits after a "." separator, right-justified with blanks in at least
// `width` characters (longer texts are not cut). The value is first rounded to 17 decimals
// (below 10) or to 18-19 significant digits, then half away from zero to `decimals` places.
std::string FormatFixed(Extended x, int width, int decimals);

// The same text written into `out`, reusing its storage (no allocation when it fits).
void FormatFixedInto(std::string& out, Extended x, int width, int decimals);
