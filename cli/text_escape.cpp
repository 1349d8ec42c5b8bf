#include "text_escape.hpp"

#include <cstddef>
#include <cstdint>

#include "put.hpp"
#include "utf8.hpp"

namespace quandora::cli {
namespace {

constexpr char hex_digits[] = "0123456789abcdef";

// Characters a terminal acts on instead of showing them: C0 and C1 controls,
// DEL, and the formatting characters that reorder the text around them.
constexpr bool is_control(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x200E || c == 0x200F ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// Calls `each(character, bytes, well_formed)` for each character of `text`;
// an ill-formed sequence comes as its maximal subpart, the unit that becomes
// one U+FFFD.
template <class Each>
void for_each_character(std::string_view text, Each&& each) {
    for (std::size_t pos = 0; pos < text.size();) {
        const utf8::SequenceInfo info = utf8::inspect(text, pos);
        const std::string_view bytes = text.substr(pos, info.length);
        each(info.complete ? utf8::character_at(text, pos).value : U'\uFFFD', bytes, info.complete);
        pos += info.length;
    }
}

void append_hex_bytes(std::string& out, std::string_view bytes) {
    for (const char b : bytes) {
        const auto byte = static_cast<unsigned char>(b);
        out += "\\x";
        out += hex_digits[byte >> 4];
        out += hex_digits[byte & 0xF];
    }
}

// A character outside the plain runs: escaped, replaced, or copied.
char* put_json_character(char* at, std::string_view raw, bool well_formed) {
    if (!well_formed) return put(at, utf8::replacement_character);
    switch (raw[0]) {
        case '"': return put(at, "\\\"");
        case '\\': return put(at, "\\\\");
        case '\n': return put(at, "\\n");
        case '\r': return put(at, "\\r");
        case '\t': return put(at, "\\t");
        default: break;
    }
    const auto byte = static_cast<unsigned char>(raw[0]);
    if (byte < 0x20) {
        at = put(at, "\\u00");
        *at++ = hex_digits[byte >> 4];
        *at++ = hex_digits[byte & 0xF];
        return at;
    }
    return put(at, raw);
}

// Whether eight bytes are all printable ASCII other than the quote and the
// backslash: what a JSON string holds as it is. Each test is the exact
// answer for the eight together (a borrow can only come from a byte that
// already answers yes), which is all that is asked.
constexpr bool plain_json_eight(std::uint64_t eight) {
    constexpr std::uint64_t ones = 0x0101010101010101u;
    constexpr std::uint64_t high = 0x8080808080808080u;
    const auto has_zero = [](std::uint64_t x) { return ((x - ones) & ~x & high) != 0; };
    const bool below_space = ((eight - 0x20 * ones) & ~eight & high) != 0;
    return (eight & high) == 0 && !below_space && !has_zero(eight ^ ('"' * ones)) &&
           !has_zero(eight ^ ('\\' * ones));
}

}  // namespace

void append_shown(std::string& out, std::string_view bytes) {
    for_each_character(bytes, [&](char32_t c, std::string_view raw, bool well_formed) {
        if (!well_formed || is_control(c)) {
            append_hex_bytes(out, raw);
        } else if (c == U'\\') {
            out += "\\\\";
        } else {
            out += raw;
        }
    });
}

void append_json_string(std::string& out, std::string_view bytes) {
    const std::size_t size = out.size();
    out.resize(size + json_string_room(bytes.size()));
    out.resize(static_cast<std::size_t>(put_json_string(out.data() + size, bytes) - out.data()));
}

char* put_json_string(char* at, std::string_view bytes) {
    *at++ = '"';
    // Runs of characters that go out as they are (printable ASCII other than
    // the quote and the backslash, and well-formed multi-byte characters) are
    // copied whole; the rest is escaped or replaced one by one.
    std::size_t run = 0;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        // Eight plain bytes at a time, then a byte or a two-byte character,
        // and only the rest through the decoder: a phrase is mostly ASCII
        // letters and accented ones.
        if (bytes.size() - pos >= 8 && plain_json_eight(utf8::load_eight(bytes.data() + pos))) {
            pos += 8;
            continue;
        }
        const auto byte = static_cast<unsigned char>(bytes[pos]);
        if (byte >= 0x20 && byte < 0x80 && byte != '"' && byte != '\\') {
            ++pos;
            continue;
        }
        if (utf8::two_byte_character_at(bytes, pos)) {
            pos += 2;
            continue;
        }
        const utf8::SequenceInfo info = utf8::inspect(bytes, pos);
        if (byte >= 0x80 && info.complete) {
            pos += info.length;
            continue;
        }
        at = put(at, bytes.substr(run, pos - run));
        at = put_json_character(at, bytes.substr(pos, info.length), info.complete);
        pos += info.length;
        run = pos;
    }
    at = put(at, bytes.substr(run));
    *at++ = '"';
    return at;
}

void append_terminal_safe(std::string& out, std::string_view text) {
    for_each_character(text, [&](char32_t c, std::string_view raw, bool well_formed) {
        if (!well_formed || (is_control(c) && c != U'\n' && c != U'\t')) {
            out += utf8::replacement_character;
        } else {
            out += raw;
        }
    });
}

}  // namespace quandora::cli
