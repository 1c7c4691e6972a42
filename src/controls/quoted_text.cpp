/*
 * Escapes text one character at a time for display in messages. Both public functions run the same
 * loop, which decodes a UTF-8 sequence at the current position, then copies it, writes an escape
 * for it or, when decoding fails, escapes a single byte and moves on by one. The loop returns the
 * bytes it consumed, from which the quoting form tells whether the text was cut.
 */
#include "quoted_text.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// The length of the valid UTF-8 sequence at the start of `s` and its code point; 0 when the
// first byte starts no valid sequence.
size_t DecodeUtf8(std::string_view s, char32_t& code) {
  // Reading byte 0 needs a non-empty s; the calling loop's condition ensures that.
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) {
    code = lead;
    return 1;
  }
  size_t length = 0;
  char32_t minimum = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1Fu;
    minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0Fu;
    minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07u;
    minimum = 0x10000;
  } else {
    return 0;
  }
  if (s.size() < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0u) != 0x80) return 0;
    code = (code << 6) | (byte(i) & 0x3Fu);
  }
  // The bit patterns alone would admit overlong forms: E0 80 80 decodes to 0, below the minimum
  // 0x800, and is rejected here.
  if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

// Code points that show nothing, or reorder what follows, on a terminal.
bool IsInvisible(char32_t c) {
  return (c >= 0x80 && c <= 0x9F) || c == 0xAD || c == 0x061C || c == 0x180E || (c >= 0x200B && c <= 0x200F) ||
         (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF || (c >= 0xFFF9 && c <= 0xFFFB);
}

void AppendByteEscape(std::string& out, unsigned char b) {
  switch (b) {
    case 0: out += "\\0"; return;
    case '\t': out += "\\t"; return;
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    default: break;
  }
  out += "\\x";
  out += kHex[b >> 4];
  out += kHex[b & 0xFu];
}

// Appends the characters of `text`, escaped, up to `limit` of them; returns the bytes taken.
size_t AppendEscaped(std::string& out, std::string_view text, bool quoting, size_t limit) {
  size_t i = 0;
  for (size_t shown = 0; i < text.size() && shown < limit; ++shown) {
    const auto b = static_cast<unsigned char>(text[i]);
    char32_t code = 0;
    const size_t length = DecodeUtf8(text.substr(i), code);
    if (length == 0 || b < 0x20 || b == 0x7F) {
      // One byte is consumed even when a longer sequence broke off, so E2 82 41 gives \xE2, \x82
      // and then a plain A.
      AppendByteEscape(out, b);
      ++i;
      continue;
    }
    if (IsInvisible(code)) {
      out += "\\u";
      // Four digits suffice because IsInvisible accepts nothing above U+FFFB.
      for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(code >> shift) & 0xFu];
    } else if (quoting && (b == '"' || b == '\\')) {
      out += '\\';
      out += static_cast<char>(b);
    } else {
      out.append(text.substr(i, length));
    }
    i += length;
  }
  return i;
}

}  // namespace

std::string Quoted(std::string_view text) {
  std::string out;
  out.reserve(std::min(text.size(), kQuotedCharacters) + 2);
  out += '"';
  const size_t taken = AppendEscaped(out, text, true, kQuotedCharacters);
  out += '"';
  // Bytes are compared, not characters: 40 two-byte letters consume all 80 bytes and get no
  // suffix.
  if (taken < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
  return out;
}

std::string Printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendEscaped(out, text, false, SIZE_MAX);
  return out;
}
