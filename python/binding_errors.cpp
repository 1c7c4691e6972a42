/*
 * Holds one set of Python exception types per extension module and turns C++ failures into them.
 * The pointers start as null, so a module's init must fill them first, either by creating the
 * types (DefineErrors) or by fetching those vanesim already has (AdoptErrors). After that, errors
 * take two ways out: binding code calls a Raise function with the details it knows, and a core
 * error that escapes a binding is caught by the registered translator, which has only the message
 * to go on.
 */
#include "binding_errors.h"

#include "float_error.h"
#include "full_stop.h"
#include "script_errors.h"

namespace {

// Kept for the interpreter's life: a static py::object would be released after it has gone.
PyObject* gFloatFault = nullptr;
PyObject* gScriptError = nullptr;
PyObject* gStudyError = nullptr;
PyObject* gFileError = nullptr;
PyObject* gScriptWarning = nullptr;

// PyErr_NewExceptionWithDoc hands back a new reference, and the caller's global keeps it without
// ever releasing it. The type therefore outlives even a `del vanesim.ScriptError`.
PyObject* NewError(py::module_& module, const char* name, const char* doc, PyObject* base) {
  const std::string qualified = std::string("vanesim.") + name;
  PyObject* type = PyErr_NewExceptionWithDoc(qualified.c_str(), doc, base, nullptr);
  if (!type) throw py::error_already_set();
  module.add_object(name, py::handle(type));  // the module takes a reference of its own
  return type;
}

// Sets `type(message)`, with the attributes given, as the error being raised.
void SetError(PyObject* type, const std::string& message, const py::dict& attributes = py::dict()) {
  // The instance is made by hand rather than by PyErr_SetString, because attributes such as `line`
  // can only be set on an existing object.
  py::object error = py::reinterpret_borrow<py::object>(type)(message);
  for (auto item : attributes) py::setattr(error, item.first, item.second);
  PyErr_SetObject(type, error.ptr());
}

[[noreturn]] void Raise(PyObject* type, const std::string& message, const py::dict& attributes = py::dict()) {
  SetError(type, message, attributes);
  // The constructor of error_already_set fetches Python's pending error, so SetError has to come
  // first.
  throw py::error_already_set();
}

// The core's errors as the module's exceptions, in every module that links this file.
void RegisterTranslator() {
  // A local translator serves only the extension module that registers it, which is why
  // AdoptErrors registers one too. An exception that none of the handlers matches leaves the
  // lambda, and pybind11 passes it on to the next translator.
  py::register_local_exception_translator([](std::exception_ptr thrown) {
    try {
      if (thrown) std::rethrow_exception(thrown);
    } catch (const FloatError& e) {
      PyErr_SetString(gFloatFault, WithFullStop(e.what()).c_str());
    } catch (const TFileError& e) {
      py::dict attributes;
      // The empty text keeps the promise that a FileError has `output`, so a Python handler can
      // read it without testing for it.
      attributes["output"] = py::str("");
      SetError(gFileError, e.what(), attributes);
    } catch (const TScriptError& e) {
      // No line number is known here, so this is a plain ValueError. ScriptError derives from
      // ValueError, so `except ValueError` catches both.
      PyErr_SetString(PyExc_ValueError, e.what());
    }
  });
}

PyObject* Adopted(const py::module_& vanesim, const char* name) {
  py::object type = vanesim.attr(name);
  return type.release().ptr();  // kept for the interpreter's life, as the module keeps its own
}

}  // namespace

// Takes the very type objects of vanesim instead of making equal ones: `except vanesim.StudyError`
// matches by identity and inheritance, so a second type of the same name would slip past it. A
// name missing from vanesim raises AttributeError here.
void AdoptErrors(const py::module_& vanesim) {
  gFloatFault = Adopted(vanesim, "FloatFault");
  gScriptError = Adopted(vanesim, "ScriptError");
  gStudyError = Adopted(vanesim, "StudyError");
  gFileError = Adopted(vanesim, "FileError");
  gScriptWarning = Adopted(vanesim, "ScriptWarning");
  RegisterTranslator();
}

void DefineErrors(py::module_& module) {
  gFloatFault =
      NewError(module, "FloatFault",
               "A floating-point fault of the model (division by zero, an invalid operation, an overflow).\n\n"
               "str(error) is the message the window's error box shows, such as\n"
               "'Gleitkommadivision durch Null.'. The step that faulted ended at the faulting\n"
               "operation and keeps what it wrote before, as in the window.",
               PyExc_ArithmeticError);
  gScriptError = NewError(module, "ScriptError",
                          "A script that vanesim-cli would refuse: str(error) is 'line N: WHAT', as vanesim-cli\n"
                          "says it. Attributes: line (from 1) and output (what the script printed before).",
                          PyExc_ValueError);
  gStudyError = NewError(module, "StudyError",
                         "A study file that is not one, or a study that cannot do what was asked: str(error) is\n"
                         "'FILE:LINE: WHAT' as vanesim-cli says it. Attribute: line (0 when no line is to blame).",
                         PyExc_ValueError);
  gFileError = NewError(module, "FileError",
                        "A file that cannot be read or written: str(error) is 'PATH: REASON'. Attribute:\n"
                        "output (what a script printed before, '' for other calls).",
                        PyExc_OSError);

  gScriptWarning = NewError(module, "ScriptWarning",
                            "What vanesim-cli warns of in a script, such as a text a field reads as no number:\n"
                            "'line 3: \"fast\" is no number: EdSpeed reads it as 0'. The line runs all the same.",
                            PyExc_UserWarning);

  RegisterTranslator();
}

void RaiseFloatFault(const std::string& message) { Raise(gFloatFault, message); }

void RaiseKeyError(const std::string& message) {
  // The message is the error's one argument, and Python shows a KeyError's single argument as its
  // repr, so str(error) comes out in quotes.
  PyErr_SetObject(PyExc_KeyError, py::str(message).ptr());
  throw py::error_already_set();
}

void RaiseValueError(const std::string& message) { throw py::value_error(message); }

void RaiseScriptError(const std::string& message, uint64_t line, const std::string& output) {
  py::dict attributes;
  attributes["line"] = line;
  attributes["output"] = py::str(output);
  Raise(gScriptError, message, attributes);
}

void RaiseStudyError(const std::string& message, int line) {
  py::dict attributes;
  attributes["line"] = line;
  Raise(gStudyError, message, attributes);
}

void RaiseFileError(const std::string& message, const std::string& output) {
  py::dict attributes;
  attributes["output"] = py::str(output);
  Raise(gFileError, message, attributes);
}

void WarnScript(const std::string& message) {
  // A nonzero result means the warnings filter has made an exception of it, already set, which is
  // thrown on. Stack level 1 names the Python line that called the binding, as a C++ function has
  // no Python frame.
  if (PyErr_WarnEx(gScriptWarning, message.c_str(), 1) != 0) throw py::error_already_set();
}
