/*
 * Passes the path through Printable before joining it to the reason.
 */
#include "script_errors.h"

#include "quoted_text.h"

std::string FileErrorText(const TIoError& error) { return Printable(error.Path) + ": " + error.Reason; }
