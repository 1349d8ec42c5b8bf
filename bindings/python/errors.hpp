// Keeps C++ exceptions from unwinding through the interpreter's C frames.
#pragma once

#include <Python.h>

#include <exception>
#include <new>

namespace quandora::python {

// Turns the exception being handled into a pending Python exception. The core
// reports its own failures as values; what can still be thrown is a failed
// allocation, which becomes MemoryError like any other allocation failure.
inline void set_error_from_current_exception() noexcept {
    try {
        throw;
    } catch (const std::bad_alloc&) {
        PyErr_NoMemory();
    } catch (const std::exception& error) {
        PyErr_SetString(PyExc_SystemError, error.what());
    } catch (...) {
        PyErr_SetString(PyExc_SystemError, "unknown C++ exception");
    }
}

// Runs the body of a C-API entry point; an escaping exception becomes a
// Python exception and a null result.
template <class Body>
PyObject* guarded(Body&& body) noexcept {
    try {
        return body();
    } catch (...) {
        set_error_from_current_exception();
        return nullptr;
    }
}

}  // namespace quandora::python
