#pragma once
// How every message shows a text that came from outside (a word of a script or a study file, a
// command-line argument, a CSV field, a file name): so that what the user typed can be seen for
// what it is, and a message can neither be cut short by a NUL, nor be moved around a terminal
// by a control byte, nor run to megabytes.
//
// A character is shown as it is unless it would be invisible or act on the terminal:
//   \0 \t \n \r            those control bytes
//   \xNN                   any other control byte (below 0x20, 0x7F) and every byte that is not
//                          part of valid UTF-8 (a stray continuation byte, an overlong form, a
//                          surrogate, beyond U+10FFFF, a sequence cut short)
//   \uNNNN                 an invisible or bidirectional code point: the C1 controls, the soft
//                          hyphen, the zero-width and direction marks and overrides, the line and
//                          paragraph separators, the byte-order mark U+FEFF

#include <cstddef>
#include <string>
#include <string_view>

// The characters of a text that Quoted shows before it cuts the rest.
inline constexpr size_t kQuotedCharacters = 40;

// The text in double quotes, escaped as above, and `"` and `\` as `\"` and `\\`; at most
// kQuotedCharacters characters of it (a code point or a stray byte each), a longer text cut
// there and followed by `... (N bytes)`: "vary" gives `"vary"`, the byte-order mark before it
// `"\uFEFFvary"`.
std::string Quoted(std::string_view text);

// The text escaped as above but whole, without quotes, and with `"` and `\` as they are: for a
// name a message shows bare, such as a file name in "PATH: REASON".
std::string Printable(std::string_view text);
