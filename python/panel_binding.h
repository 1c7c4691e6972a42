#pragma once
// vanesim.Panel, and the pieces of a script line that other bindings take from Python too.

#include <pybind11/pybind11.h>

#include <string>

#include "script_command.h"

namespace py = pybind11;

class TPanel;

void BindPanel(py::module_& module);

// A number or a text as a script line would write it for a field: a str verbatim, a number as
// the shortest decimal the field reads back as that double (so that nothing is rounded).
std::string NumberWord(py::handle value);

// The `measure` command of the settings given (None: the default); ValueError with the
// program's message for a setting it refuses.
TScriptCommand MeasureCommand(py::handle from, py::handle to, py::handle band, py::handle deadband);
