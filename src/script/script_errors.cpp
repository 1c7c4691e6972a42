#include "script_errors.h"

std::string FileErrorText(const TIoError& error) { return error.Path + ": " + error.Reason; }
