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
#include <optional>
#include <string>
#include <string_view>

namespace quandora::python {

// A str argument that has a UTF-8 form (no lone surrogate).
class StrArgument {
public:
    // Sets "argument '<parameter>': expected str, got <type>" for a non-str,
    // and leaves the interpreter's UnicodeEncodeError for a str that holds a
    // lone surrogate.
    static std::optional<StrArgument> of(PyObject* object, const char* parameter);

    bool is_ascii() const { return kind_ == 0; }
    // The text in place; only for an ASCII str.
    std::string_view ascii() const { return {static_cast<const char*>(data_), length_}; }

    std::size_t length() const { return length_; }  // in code points
    // At most this many bytes of UTF-8 per code point.
    std::size_t max_bytes_per_code_point() const;

    // Writes the UTF-8 form of code points [from, to) to `out`, which has
    // room for max_bytes_per_code_point() per code point; returns the bytes
    // written.
    std::size_t encode(std::size_t from, std::size_t to, char* out) const;

private:
    StrArgument(int kind, const void* data, std::size_t length)
        : kind_(kind), data_(data), length_(length) {}

    int kind_;  // 0 for ASCII, else 1, 2 or 4 bytes per code point
    const void* data_;
    std::size_t length_;
};

// The whole UTF-8 form of a str argument, valid while this value lives:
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
