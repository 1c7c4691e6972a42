#pragma once
// The module's exceptions and how the core's errors reach Python:
//   FloatFault (ArithmeticError)  a floating-point fault, with the message the window shows
//   ScriptError (ValueError)      a script line that does not parse or names the wrong control
//   StudyError (ValueError)       a study file that is not one, "FILE:LINE: WHAT"
//   FileError (OSError)           a file that cannot be read or written, "PATH: REASON"
//   ScriptWarning (UserWarning)   what vanesim-cli warns of in a script ("line 3: ...")
// Names that are no control of the kind asked for raise KeyError, values the program refuses
// ValueError, each with the program's own message.

#include <pybind11/pybind11.h>

#include <string>

namespace py = pybind11;

void DefineErrors(py::module_& module);
// In a module of its own beside vanesim (the tune's): raises vanesim's exceptions.
void AdoptErrors(const py::module_& vanesim);

[[noreturn]] void RaiseFloatFault(const std::string& message);
[[noreturn]] void RaiseKeyError(const std::string& message);
[[noreturn]] void RaiseValueError(const std::string& message);
// A script's error: the message, the line and what the script printed before it.
[[noreturn]] void RaiseScriptError(const std::string& message, uint64_t line, const std::string& output);
[[noreturn]] void RaiseStudyError(const std::string& message, int line);
[[noreturn]] void RaiseFileError(const std::string& message, const std::string& output = "");
// Issues a ScriptWarning (raises when the warnings filter turns it into an error).
void WarnScript(const std::string& message);
