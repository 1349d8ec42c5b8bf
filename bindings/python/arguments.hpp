// Argument handling shared by the module's callables: binding the arguments
// of a METH_FASTCALL | METH_KEYWORDS call the way a `def` binds them, and the
// per-argument conversions with their TypeErrors.
#pragma once

#include <Python.h>

#include <optional>
#include <span>
#include <string_view>

#include "ref.hpp"

namespace quandora::python {

// A parameter list as a plain `def` declares it: every parameter required and
// accepted by position or by keyword.
struct Signature {
    // How error messages name the callable ("parse", "HumanDateExpr.relative_to").
    const char* name;
    std::span<const char* const> parameters;
    // Positional arguments the caller passes implicitly: 1 for a method, whose
    // `self` Python counts in "takes N positional arguments but M were given".
    Py_ssize_t implicit_positionals = 0;
};

// Binds a vectorcall argument array to the parameters of `signature`, filling
// `bound` (one slot per parameter) with borrowed references. On any mismatch
// sets the TypeError that a `def` of the same signature raises, checking in the
// interpreter's order (keywords, then surplus positionals, then missing
// parameters), and returns false.
bool bind_arguments(const Signature& signature, PyObject* const* args, Py_ssize_t nargs,
                    PyObject* kwnames, std::span<PyObject*> bound);

// The UTF-8 form of a str argument, valid while this value lives. An ASCII
// str is read in place; any other is encoded into a temporary bytes object
// owned here, so that a call leaves nothing attached to the caller's string
// (the interpreter's own UTF-8 cache would stay with the str for its life).
struct Utf8Text {
    std::string_view text;
    PyRef encoded;
};

// A str argument (subclasses by value) as UTF-8. A non-str sets
// "argument '<parameter>': expected str, got <type>"; a str with no UTF-8
// form (a lone surrogate) leaves the interpreter's UnicodeEncodeError as it is.
std::optional<Utf8Text> utf8_argument(PyObject* object, const char* parameter);

// Sets "argument '<parameter>': expected <expected>, got <type of object>".
void set_argument_type_error(const char* parameter, const char* expected, PyObject* object);

}  // namespace quandora::python
