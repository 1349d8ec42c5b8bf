#include "text.hpp"

#include "arguments.hpp"
#include "code_units.hpp"

namespace quandora::python {

std::optional<StrArgument> StrArgument::of(PyObject* object, const char* parameter, Surrogates surrogates) {
    if (!PyUnicode_Check(object)) {
        set_argument_type_error(parameter, "str", object);
        return std::nullopt;
    }
#if PY_VERSION_HEX < 0x030C0000
    // Strings made by the old C API may not be in their compact form yet.
    if (PyUnicode_READY(object) < 0) {
        return std::nullopt;
    }
#endif
    const int kind = PyUnicode_IS_ASCII(object) ? 0 : PyUnicode_KIND(object);
    // Made in the caller's optional, not copied there: the copy of a value
    // just stored a field at a time is read back sixteen bytes at a time,
    // which the processor cannot forward from the stores still under way,
    // and that stall was a sixth of the time of a call of parse.
    std::optional<StrArgument> argument(
        std::in_place, Parts{object, kind, PyUnicode_DATA(object), static_cast<std::size_t>(PyUnicode_GET_LENGTH(object))});
    // Only a str of two or four bytes per character can hold a surrogate.
    if (kind > PyUnicode_1BYTE_KIND && surrogates == Surrogates::CheckedNow && argument->has_surrogate()) {
        argument->set_surrogate_error();
        return std::nullopt;
    }
    return argument;
}

bool StrArgument::has_surrogate() const {
    return with_units([](auto units) { return code_units::has_surrogate(units.data(), units.size()); });
}

// The interpreter's encoder raises its own UnicodeEncodeError, with the
// position and reason it gives. This happens on errors only.
void StrArgument::set_surrogate_error() const {
    PyObject* encoded = PyUnicode_AsUTF8String(object_);
    if (!encoded) {
        return;
    }
    Py_DECREF(encoded);
    PyErr_SetString(PyExc_SystemError, "a str without a lone surrogate was taken for one");
}

Utf8Text::Utf8Text(const StrArgument& argument) {
    if (argument.is_ascii()) {
        view_ = argument.ascii();
        return;
    }
    view_ = argument.with_units([&]<class Unit>(std::span<const Unit> units) {
        const std::size_t most = units.size() * code_units::max_utf8_bytes<Unit>;
        char* out = inline_.data();
        if (most > inline_.size()) {
            heap_.resize(most);
            out = heap_.data();
        }
        return std::string_view(out, code_units::fastest_encoder<Unit>()(units.data(), units.size(), out));
    });
}

}  // namespace quandora::python
