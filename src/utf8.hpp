// UTF-8 decoding helpers for text that may not be valid UTF-8. A C++ caller
// can hand the core any bytes, so nothing here assumes validity.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace quandora::utf8 {

// Longest prefix of the bytes at `pos` that can begin a well-formed sequence
// (the "maximal subpart"), and whether that prefix is a whole character.
struct SequenceInfo {
    std::size_t length;  // 1 to 4; 1 for a byte that starts no sequence
    bool complete;       // a whole well-formed character
};

// Whether a byte leads a sequence of two (U+0080 to U+07FF), as every
// accented letter of Portuguese does.
constexpr bool is_two_byte_lead(std::uint8_t b) { return b >= 0xC2 && b <= 0xDF; }

// Whether text[pos] begins a whole character of two bytes: the test that
// needs no decoding, for the common case.
constexpr bool two_byte_character_at(std::string_view text, std::size_t pos) {
    return is_two_byte_lead(static_cast<std::uint8_t>(text[pos])) && pos + 1 < text.size() &&
           (static_cast<std::uint8_t>(text[pos + 1]) & 0xC0) == 0x80;
}

constexpr SequenceInfo inspect(std::string_view text, std::size_t pos) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[pos + i]); };
    const std::size_t available = text.size() - pos;
    const std::uint8_t lead = byte(0);
    if (lead < 0x80) return {1, true};

    std::size_t need;
    std::uint8_t second_lo = 0x80, second_hi = 0xBF;  // well-formed ranges of the second byte
    if (is_two_byte_lead(lead)) {
        need = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 3;
        if (lead == 0xE0) second_lo = 0xA0;  // no overlong forms
        if (lead == 0xED) second_hi = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 4;
        if (lead == 0xF0) second_lo = 0x90;  // no overlong forms
        if (lead == 0xF4) second_hi = 0x8F;  // nothing above U+10FFFF
    } else {
        return {1, false};
    }

    std::size_t length = 1;
    for (; length < need && length < available; ++length) {
        const std::uint8_t b = byte(length);
        const bool ok = length == 1 ? (b >= second_lo && b <= second_hi) : (b >= 0x80 && b <= 0xBF);
        if (!ok) break;
    }
    return {length, length == need};
}

// How far the scanner steps past the character at `pos`: one whole character,
// or a single byte where the text is not well-formed.
constexpr std::size_t step(std::string_view text, std::size_t pos) {
    const SequenceInfo info = inspect(text, pos);
    return info.complete ? info.length : 1;
}

// A character and its length in bytes. A byte that is not part of a
// well-formed character reads as U+FFFD of length 1, as the scanner steps.
struct Character {
    char32_t value;
    std::size_t length;
};

constexpr Character character_at(std::string_view text, std::size_t pos) {
    const SequenceInfo info = inspect(text, pos);
    if (!info.complete) return {U'\uFFFD', 1};
    const auto bits = [&](std::size_t i, unsigned mask) {
        return static_cast<char32_t>(static_cast<std::uint8_t>(text[pos + i]) & mask);
    };
    switch (info.length) {
        case 1: return {bits(0, 0x7F), 1};
        case 2: return {bits(0, 0x1F) << 6 | bits(1, 0x3F), 2};
        case 3: return {bits(0, 0x0F) << 12 | bits(1, 0x3F) << 6 | bits(2, 0x3F), 3};
        default:
            return {bits(0, 0x07) << 18 | bits(1, 0x3F) << 12 | bits(2, 0x3F) << 6 | bits(3, 0x3F),
                    4};
    }
}

constexpr bool is_valid(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const SequenceInfo info = inspect(text, pos);
        if (!info.complete) return false;
        pos += info.length;
    }
    return true;
}

inline constexpr std::string_view replacement_character = "\xEF\xBF\xBD";

// Appends `text` to `out`, each ill-formed subpart replaced by U+FFFD.
template <class String>
void append_lossy(String& out, std::string_view text) {
    std::size_t run_start = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const SequenceInfo info = inspect(text, pos);
        if (info.complete) {
            pos += info.length;
            continue;
        }
        out.append(text.substr(run_start, pos - run_start));
        out.append(replacement_character);
        pos += info.length;
        run_start = pos;
    }
    out.append(text.substr(run_start));
}

constexpr bool is_scalar_value(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

// Writes the UTF-8 form of a scalar value at `out`, which has room for four
// bytes, and returns the position past it. Callers that hold text already
// known to be scalar values call this without a check on every character.
constexpr char* write_scalar(char* out, char32_t c) {
    if (c < 0x80) {
        *out++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *out++ = static_cast<char>(0xC0 | (c >> 6));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (c >> 12));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (c >> 18));
        *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// Encodes a scalar value; anything that is not one becomes U+FFFD.
template <class String>
void append_code_point(String& out, char32_t c) {
    if (!is_scalar_value(c)) {
        out.append(replacement_character);
        return;
    }
    char bytes[4];
    out.append(bytes, static_cast<std::size_t>(write_scalar(bytes, c) - bytes));
}

// ASCII is tested eight bytes at a time, as one 64-bit word: the bytes in
// memory order, whatever the machine's byte order.
inline std::uint64_t load_eight(const void* bytes) {
    std::uint64_t eight;
    std::memcpy(&eight, bytes, 8);
    return eight;
}

// How many of eight bytes read by load_eight are ASCII before the first one
// that is not: 0 to 8.
constexpr std::size_t leading_ascii(std::uint64_t eight) {
    const std::uint64_t high_bits = eight & 0x8080808080808080u;
    const int zeros = std::endian::native == std::endian::little ? std::countr_zero(high_bits)
                                                                 : std::countl_zero(high_bits);
    return static_cast<std::size_t>(zeros / 8);
}

}  // namespace quandora::utf8
