/*
 * Turns the error that WriteTextFile returns into a thrown TFileError.
 */
#include "whole_file.h"

#include "script_errors.h"
#include "text_file.h"

void WriteWholeFile(const std::string& path, std::string_view text) {
  if (const std::optional<TIoError> error = WriteTextFile(path, text)) throw TFileError(*error);
}
