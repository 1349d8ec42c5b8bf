// Argument handling shared by the module's callables: binding the arguments
// of a METH_FASTCALL | METH_KEYWORDS call the way a `def` binds them, and the
// per-argument conversions with their TypeErrors.
#pragma once

#include <Python.h>

#include <cstddef>
#include <span>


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

// The common call, every argument by position, bound without a loop.
inline bool bind_arguments_fast(const Signature& signature, PyObject* const* args, Py_ssize_t nargs,
                                PyObject* kwnames, std::span<PyObject*> bound) {
    if (!kwnames && nargs == static_cast<Py_ssize_t>(bound.size())) {
        for (std::size_t i = 0; i < bound.size(); ++i) bound[i] = args[i];
        return true;
    }
    return bind_arguments(signature, args, nargs, kwnames, bound);
}

// Sets "argument '<parameter>': expected <expected>, got <type of object>".
void set_argument_type_error(const char* parameter, const char* expected, PyObject* object);

}  // namespace quandora::python
