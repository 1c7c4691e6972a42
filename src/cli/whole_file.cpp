/*
 * Turns a false return from WriteTextFile into a TFileError carrying its reason.
 */
#include "whole_file.h"

#include "cli_errors.h"
#include "text_file.h"

void WriteWholeFile(const std::string& path, std::string_view text) {
  std::string reason;
  if (!WriteTextFile(path, text, reason)) throw TFileError(path, reason);
}
