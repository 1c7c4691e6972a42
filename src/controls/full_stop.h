#pragma once
// A fault's message as the user reads it, in an error box or a script's error line: with a full
// stop added when it does not end in one.

#include <string>

inline std::string WithFullStop(std::string message) {
  if (message.empty() || message.back() != '.') message += '.';
  return message;
}
