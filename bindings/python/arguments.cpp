/*
 * Binding starts by clearing the slots, then fills them by position and by keyword, so a null slot
 * marks a parameter without an argument. The helpers look up keyword names and word the
 * TypeErrors, which run only once a call is already known to be wrong.
 */
#include "arguments.hpp"

#include <algorithm>
#include <cassert>
#include <optional>
#include <string>
#include <vector>

namespace quandora::python {
namespace {

// A linear search that sets no Python exception; an empty result leaves the error to the caller.
// The names in the signature must be ASCII for this comparison.
std::optional<std::size_t> parameter_index(const Signature& signature, PyObject* keyword) {
    const auto& names = signature.parameters;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (PyUnicode_CompareWithASCIIString(keyword, names[i]) == 0) {
            return i;
        }
    }
    return std::nullopt;
}

// For a method with one parameter called with two arguments, accepted is 1 + 1 = 2 and given is 2
// + 1 = 3.
void set_too_many_positionals(const Signature& signature, Py_ssize_t nargs) {
    const auto accepted =
        static_cast<Py_ssize_t>(signature.parameters.size()) + signature.implicit_positionals;
    const Py_ssize_t given = nargs + signature.implicit_positionals;
    PyErr_Format(PyExc_TypeError, "%s() takes %zd positional argument%s but %zd %s given",
                 signature.name, accepted, accepted == 1 ? "" : "s", given,
                 given == 1 ? "was" : "were");
}

// Lists the names as the interpreter does: 'a' / 'a' and 'b' / 'a', 'b', and 'c'.
std::string quoted_name_list(std::span<const char* const> names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) {
            text += names.size() == 2 ? " and " : (i + 1 == names.size() ? ", and " : ", ");
        }
        text += '\'';
        text += names[i];
        text += '\'';
    }
    return text;
}

// Error path only, so collecting the names may allocate.
void set_missing(const Signature& signature, std::span<PyObject* const> bound) {
    std::vector<const char*> missing;
    for (std::size_t i = 0; i < bound.size(); ++i) {
        if (!bound[i]) {
            // Slots and parameters share their index, so the names come out in declaration order.
            missing.push_back(signature.parameters[i]);
        }
    }
    const std::string names = quoted_name_list(missing);
    PyErr_Format(PyExc_TypeError, "%s() missing %zu required positional argument%s: %s",
                 signature.name, missing.size(), missing.size() == 1 ? "" : "s", names.c_str());
}

}  // namespace

bool bind_arguments(const Signature& signature, PyObject* const* args, Py_ssize_t nargs,
                    PyObject* kwnames, std::span<PyObject*> bound) {
    assert(bound.size() == signature.parameters.size());
    const auto count = static_cast<Py_ssize_t>(signature.parameters.size());
    std::fill(bound.begin(), bound.end(), nullptr);
    // Surplus positionals are left out here to stay within the slots; they are reported only after
    // the keywords have been checked.
    std::copy_n(args, std::min(nargs, count), bound.begin());

    const Py_ssize_t keyword_count = kwnames ? PyTuple_GET_SIZE(kwnames) : 0;
    for (Py_ssize_t k = 0; k < keyword_count; ++k) {
        PyObject* keyword = PyTuple_GET_ITEM(kwnames, k);
        const auto index = parameter_index(signature, keyword);
        if (!index) {
            PyErr_Format(PyExc_TypeError, "%s() got an unexpected keyword argument '%S'",
                         signature.name, keyword);
            return false;
        }
        // Filled by position or by an earlier keyword, as input is in parse("hoje", input="x").
        if (bound[*index]) {
            PyErr_Format(PyExc_TypeError, "%s() got multiple values for argument '%S'",
                         signature.name, keyword);
            return false;
        }
        // Keyword values follow all the positionals in args, so the offset is the full nargs, not
        // the number copied.
        bound[*index] = args[nargs + k];
    }

    if (nargs > count) {
        set_too_many_positionals(signature, nargs);
        return false;
    }

    if (std::find(bound.begin(), bound.end(), nullptr) != bound.end()) {
        set_missing(signature, bound);
        return false;
    }
    return true;
}

// The object must not be null, since its type is read for the message; a str given for now ends in
// "got str".
void set_argument_type_error(const char* parameter, const char* expected, PyObject* object) {
    PyErr_Format(PyExc_TypeError, "argument '%s': expected %s, got %s", parameter, expected,
                 Py_TYPE(object)->tp_name);
}

}  // namespace quandora::python
