// Helpers shared by the fuzzers: a check that aborts with the failed property,
// and a small UTF-8 reader of their own, so that the properties are judged by
// code that does not share the core's decoder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// libFuzzer treats the abort as a crash and saves the input; the message says
// which property broke.
#define FUZZ_CHECK(condition)                                                              \
    do {                                                                                   \
        if (!(condition)) {                                                                \
            std::fprintf(stderr, "%s:%d: property does not hold: %s\n", __FILE__, __LINE__, \
                         #condition);                                                      \
            std::abort();                                                                  \
        }                                                                                  \
    } while (0)

namespace fuzz {

// Length of the well-formed UTF-8 character that begins at `pos`, or 0 when
// the bytes there are not one (Unicode table 3-7: no overlongs, no surrogates,
// nothing above U+10FFFF, no truncated sequence).
constexpr std::size_t well_formed_length(std::string_view text, std::size_t pos) {
    const auto at = [&](std::size_t i) -> unsigned {
        return pos + i < text.size() ? static_cast<unsigned char>(text[pos + i]) : 0x100u;
    };
    const auto in = [](unsigned b, unsigned lo, unsigned hi) { return b >= lo && b <= hi; };
    const unsigned b0 = at(0);
    if (b0 <= 0x7F) return 1;
    if (in(b0, 0xC2, 0xDF)) return in(at(1), 0x80, 0xBF) ? 2 : 0;

    unsigned lo = 0x80, hi = 0xBF;
    std::size_t length = 0;
    if (b0 == 0xE0) lo = 0xA0, length = 3;
    else if (in(b0, 0xE1, 0xEC) || in(b0, 0xEE, 0xEF)) length = 3;
    else if (b0 == 0xED) hi = 0x9F, length = 3;
    else if (b0 == 0xF0) lo = 0x90, length = 4;
    else if (in(b0, 0xF1, 0xF3)) length = 4;
    else if (b0 == 0xF4) hi = 0x8F, length = 4;
    else return 0;

    if (!in(at(1), lo, hi)) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (!in(at(i), 0x80, 0xBF)) return 0;
    return length;
}

// One scanner step: a whole character, or one byte where the text is not
// well formed, so every step makes progress on any bytes.
constexpr std::size_t character_step(std::string_view text, std::size_t pos) {
    const std::size_t length = well_formed_length(text, pos);
    return length == 0 ? 1 : length;
}

// The character at `pos`; U+FFFD where the bytes there are not one.
constexpr char32_t code_point_at(std::string_view text, std::size_t pos) {
    const auto byte = [&](std::size_t i) -> char32_t {
        return static_cast<unsigned char>(text[pos + i]);
    };
    switch (well_formed_length(text, pos)) {
        case 1: return byte(0);
        case 2: return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
        case 3: return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
        case 4:
            return (byte(0) & 0x07) << 18 | (byte(1) & 0x3F) << 12 | (byte(2) & 0x3F) << 6 |
                   (byte(3) & 0x3F);
        default: return 0xFFFD;
    }
}

constexpr bool is_valid_utf8(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t length = well_formed_length(text, pos);
        if (length == 0) return false;
        pos += length;
    }
    return true;
}

// Characters of a text known to be valid UTF-8.
constexpr std::size_t count_characters(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); pos += well_formed_length(text, pos)) ++count;
    return count;
}

constexpr bool is_character_boundary(std::string_view text, std::size_t pos) {
    return pos == text.size() || (static_cast<unsigned char>(text[pos]) & 0xC0) != 0x80;
}

constexpr std::size_t count_line_feeds(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text) count += c == '\n';
    return count;
}

// Appends the UTF-8 form of a scalar value, by the table of Unicode 3-6.
inline void append_utf8(std::string& out, char32_t c) {
    const auto add = [&](unsigned byte) { out.push_back(static_cast<char>(byte)); };
    if (c < 0x80) {
        add(c);
    } else if (c < 0x800) {
        add(0xC0 | c >> 6), add(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        add(0xE0 | c >> 12), add(0x80 | (c >> 6 & 0x3F)), add(0x80 | (c & 0x3F));
    } else {
        add(0xF0 | c >> 18), add(0x80 | (c >> 12 & 0x3F)), add(0x80 | (c >> 6 & 0x3F)), add(0x80 | (c & 0x3F));
    }
}

constexpr bool is_surrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

static_assert(well_formed_length("\xC3\xA3", 0) == 2);
static_assert(well_formed_length("\xC3", 0) == 0);
static_assert(well_formed_length("\xED\xA0\x80", 0) == 0);      // a surrogate
static_assert(well_formed_length("\xF4\x90\x80\x80", 0) == 0);  // above U+10FFFF
static_assert(well_formed_length("\xE0\x80\xAF", 0) == 0);      // overlong
static_assert(character_step("\xF0\x9F\x98\x80", 0) == 4);
static_assert(code_point_at("\xC3\xA7", 0) == 0xE7);
static_assert(code_point_at("\xF0\x9F\x98\x80", 0) == 0x1F600);
static_assert(code_point_at("\xE2\x82", 0) == 0xFFFD);

}  // namespace fuzz
