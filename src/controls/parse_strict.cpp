// The strict reading: [blanks][sign]digits[.digits][(E|e)[sign]digits], nothing else.

#include "parse_core.h"

bool ParseStrict(std::string_view text, Extended& value) { return parse_core::Parse<false>(text, value); }
