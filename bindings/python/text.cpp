#include "text.hpp"

#include <cstdint>
#include <cstring>

#include "arguments.hpp"
#include "utf8.hpp"

namespace quandora::python {
namespace {

template <class CodeUnit>
bool has_surrogate(const CodeUnit* units, std::size_t length) {
    bool found = false;
    for (std::size_t i = 0; i < length; ++i) found |= units[i] >= 0xD800 && units[i] <= 0xDFFF;
    return found;
}

// When the code units are bytes, ASCII is copied eight code points at a time:
// all eight are stored, and the output moves on past those before the first
// non-ASCII one, which then goes by itself. (Storing all eight is safe: the
// output has room for two bytes per code point left.) Everything else goes one
// code point at a time; StrArgument::of has turned away lone surrogates, so
// every code point is a scalar value.
template <class CodeUnit>
std::size_t encode_units(const CodeUnit* units, std::size_t from, std::size_t to, char* out) {
    char* const start = out;
    std::size_t i = from;
    while (i < to) {
        if constexpr (sizeof(CodeUnit) == 1) {
            if (i + 8 <= to) {
                const std::uint64_t eight = utf8::load_eight(units + i);
                std::memcpy(out, &eight, 8);
                const std::size_t ascii = utf8::leading_ascii(eight);
                out += ascii;
                i += ascii;
                if (ascii == 8) continue;
            }
        }
        out = utf8::write_scalar(out, units[i++]);
    }
    return static_cast<std::size_t>(out - start);
}

}  // namespace

std::optional<StrArgument> StrArgument::of(PyObject* object, const char* parameter) {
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
    const auto length = static_cast<std::size_t>(PyUnicode_GET_LENGTH(object));
    const void* data = PyUnicode_DATA(object);
    if (PyUnicode_IS_ASCII(object)) {
        return StrArgument(0, data, length);
    }
    const int kind = PyUnicode_KIND(object);
    const bool surrogate =
        kind == PyUnicode_2BYTE_KIND ? has_surrogate(static_cast<const Py_UCS2*>(data), length)
        : kind == PyUnicode_4BYTE_KIND ? has_surrogate(static_cast<const Py_UCS4*>(data), length)
                                       : false;
    if (surrogate) {
        // Let the interpreter's encoder raise its own UnicodeEncodeError,
        // with the position and reason it gives. This happens on errors only.
        PyObject* encoded = PyUnicode_AsUTF8String(object);
        if (!encoded) {
            return std::nullopt;
        }
        Py_DECREF(encoded);
        PyErr_SetString(PyExc_SystemError, "a lone surrogate was encoded");
        return std::nullopt;
    }
    return StrArgument(kind, data, length);
}

std::size_t StrArgument::max_bytes_per_code_point() const {
    switch (kind_) {
        case 0: return 1;
        case PyUnicode_1BYTE_KIND: return 2;
        case PyUnicode_2BYTE_KIND: return 3;
        default: return 4;
    }
}

std::size_t StrArgument::encode(std::size_t from, std::size_t to, char* out) const {
    switch (kind_) {
        case 0:
        case PyUnicode_1BYTE_KIND:
            return encode_units(static_cast<const Py_UCS1*>(data_), from, to, out);
        case PyUnicode_2BYTE_KIND:
            return encode_units(static_cast<const Py_UCS2*>(data_), from, to, out);
        default:
            return encode_units(static_cast<const Py_UCS4*>(data_), from, to, out);
    }
}

Utf8Text::Utf8Text(const StrArgument& argument) {
    if (argument.is_ascii()) {
        view_ = argument.ascii();
        return;
    }
    const std::size_t most = argument.length() * argument.max_bytes_per_code_point();
    char* out = inline_.data();
    if (most > inline_.size()) {
        heap_.resize(most);
        out = heap_.data();
    }
    view_ = std::string_view(out, argument.encode(0, argument.length(), out));
}

}  // namespace quandora::python
