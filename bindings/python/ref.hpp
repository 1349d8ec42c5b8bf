// Owning handle for one strong reference to a Python object.
#pragma once

#include <Python.h>

#include <utility>

namespace quandora::python {

// Holds a strong reference and drops it on destruction, so every early return
// on an error path releases what was acquired before it.
class PyRef {
public:
    PyRef() = default;

    // Takes over a reference the caller already owns (a "new reference").
    static PyRef steal(PyObject* object) { return PyRef(object); }

    // Acquires a reference of its own to a borrowed object.
    static PyRef borrow(PyObject* object) {
        Py_XINCREF(object);
        return PyRef(object);
    }

    PyRef(const PyRef&) = delete;
    PyRef& operator=(const PyRef&) = delete;

    PyRef(PyRef&& other) noexcept : object_(other.release()) {}
    PyRef& operator=(PyRef&& other) noexcept {
        PyRef(std::move(other)).swap(*this);
        return *this;
    }

    ~PyRef() { Py_XDECREF(object_); }

    PyObject* get() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

    // Hands the reference to the caller, e.g. as a C-API return value.
    [[nodiscard]] PyObject* release() { return std::exchange(object_, nullptr); }

    void swap(PyRef& other) noexcept { std::swap(object_, other.object_); }

private:
    explicit PyRef(PyObject* object) : object_(object) {}

    PyObject* object_ = nullptr;
};

}  // namespace quandora::python
