// Reading str arguments as UTF-8 without leaving anything on the caller's
// string and, for the common sizes, without allocating.
//
// The interpreter's own UTF-8 access (PyUnicode_AsUTF8AndSize) caches the
// encoded form on the str for the rest of its life, and PyUnicode_AsUTF8String
// makes a bytes object per call. Neither is used: an ASCII str is its own
// UTF-8 and is read in place; any other is encoded here, from the str's
// fixed-width storage, into a buffer the call owns.
#pragma once

#include <Python.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quandora::python {

// A str argument. Only a str without a lone surrogate has a UTF-8 form. An
// argument is checked for them when it is read; but a caller that converts
// the whole text anyway can leave that to the conversion, which notices a
// surrogate at no cost of its own (code_units.hpp), and raise the error then.
class StrArgument {
public:
    enum class Surrogates { CheckedNow, LeftToCaller };

    // Sets "argument '<parameter>': expected str, got <type>" for a non-str,
    // and, when checked now, leaves the interpreter's UnicodeEncodeError for a
    // str that holds a lone surrogate.
    static std::optional<StrArgument> of(PyObject* object, const char* parameter,
                                         Surrogates surrogates = Surrogates::CheckedNow);

    bool has_surrogate() const;
    // Sets the interpreter's own UnicodeEncodeError, for an argument that has
    // a surrogate.
    void set_surrogate_error() const;

    bool is_ascii() const { return kind_ == 0; }
    // The text in place; only for an ASCII str.
    std::string_view ascii() const { return {static_cast<const char*>(data_), length_}; }

    // Calls fn with the text as a std::span of its code units: std::uint8_t
    // (ASCII included), std::uint16_t or std::uint32_t, one per code point.
    template <class Fn>
    decltype(auto) with_units(Fn&& fn) const {
        switch (kind_) {
            case PyUnicode_2BYTE_KIND: return fn(units<std::uint16_t>());
            case PyUnicode_4BYTE_KIND: return fn(units<std::uint32_t>());
            default: return fn(units<std::uint8_t>());
        }
    }

private:
    // What a str argument is made of: a private type, so that only of()
    // can make one, in place.
    struct Parts {
        PyObject* object;
        int kind;
        const void* data;
        std::size_t length;
    };

public:
    explicit StrArgument(Parts parts)
        : object_(parts.object), kind_(parts.kind), data_(parts.data), length_(parts.length) {}

private:
    template <class Unit>
    std::span<const Unit> units() const {
        return {static_cast<const Unit*>(data_), length_};
    }

    PyObject* object_;  // borrowed: the caller's argument outlives this value
    int kind_;  // 0 for ASCII, else 1, 2 or 4 bytes per code point
    const void* data_;
    std::size_t length_;
};

// The whole UTF-8 form of a str argument checked for surrogates, valid while
// this value lives:
// in place for ASCII, in an inline buffer when it fits, else on the heap.
class Utf8Text {
public:
    explicit Utf8Text(const StrArgument& argument);
    Utf8Text(const Utf8Text&) = delete;
    Utf8Text& operator=(const Utf8Text&) = delete;

    std::string_view view() const { return view_; }

private:
    static constexpr std::size_t inline_capacity = 512;
    // Left uninitialised: only the bytes written are read.
    std::array<char, inline_capacity> inline_;
    std::string heap_;
    std::string_view view_;
};

}  // namespace quandora::python
