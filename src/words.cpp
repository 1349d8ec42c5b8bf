// Word mode: phrases only where whole words stand.
#include "words.hpp"

#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "utf8.hpp"

namespace quandora::words {

bool decoded_word_character_at(std::string_view text, std::size_t pos) {
    return pos < text.size() && is_word_character(utf8::character_at(text, pos).value);
}

// A well-formed character that ends at `pos` starts at most four bytes back,
// with a byte that is no continuation byte; any other byte before `pos` is a
// piece of ill-formed text, which the forward scan steps over as a separator.
// (A scan from the start of the text puts a character boundary at the same
// place: stepping never runs on past a byte that begins a character.)
bool decoded_word_character_before(std::string_view text, std::size_t pos) {
    // A lead byte of two and a continuation byte make a whole character
    // whatever stands before them: the Latin-1 letters of Portuguese, most of
    // the characters of more than one byte its texts hold.
    if (pos >= 2 && utf8::two_byte_character_at(text, pos - 2)) {
        const auto lead = static_cast<std::uint8_t>(text[pos - 2]);
        const auto last = static_cast<std::uint8_t>(text[pos - 1]);
        return is_word_character(static_cast<char32_t>((lead & 0x1F) << 6 | (last & 0x3F)));
    }
    for (std::size_t back = 1; back <= 4 && back <= pos; ++back) {
        const std::size_t start = pos - back;
        const utf8::SequenceInfo info = utf8::inspect(text, start);
        if (info.complete && start + info.length == pos) {
            return is_word_character(utf8::character_at(text, start).value);
        }
        if ((static_cast<std::uint8_t>(text[start]) & 0xC0) != 0x80) break;
    }
    return false;
}

// The walks below take an ASCII byte as the character it is, without
// decoding, as the inline ones do.

Neighbour detail::word_before_slowly(std::string_view text, std::size_t pos) {
    const char* const p = text.data();
    std::size_t end = pos;
    while (end > 0 && pos - end <= max_gap && !word_character_before(text, end)) --end;
    if (end == 0 || pos - end > max_gap) return {{}, {p + end, pos - end}};
    // One bound for both limits of the walk: the text's start and max_word.
    const std::size_t floor = end > max_word ? end - max_word : 0;
    std::size_t start = end;
    while (start > floor) {
        const auto byte = static_cast<std::uint8_t>(p[start - 1]);
        if (byte < 0x80) {
            if (!ascii_word_characters[byte]) break;
            --start;
            continue;
        }
        if (!decoded_word_character_before(text, start)) break;
        // Back over one whole character: to the last byte that begins one.
        do --start;
        while (start > 0 && (static_cast<std::uint8_t>(p[start]) & 0xC0) == 0x80);
    }
    return {{p + start, end - start}, {p + end, pos - end}};
}

Neighbour detail::word_after_slowly(std::string_view text, std::size_t pos) {
    const std::size_t size = text.size();
    std::size_t start = pos;
    while (start < size && start - pos <= max_gap) {
        const auto byte = static_cast<std::uint8_t>(text[start]);
        if (byte < 0x80) {
            if (ascii_word_characters[byte]) break;
            ++start;
            continue;
        }
        if (decoded_word_character_at(text, start)) break;
        start += utf8::step(text, start);
    }
    const char* const p = text.data();
    if (start >= size || start - pos > max_gap) return {{}, {p + pos, std::min(start, size) - pos}};
    // One bound for both limits of the walk: the text's end and max_word.
    const std::size_t ceiling = std::min(size, start + max_word);
    std::size_t end = start;
    while (end < ceiling) {
        const auto byte = static_cast<std::uint8_t>(p[end]);
        if (byte < 0x80) {
            if (!ascii_word_characters[byte]) break;
            ++end;
            continue;
        }
        if (!decoded_word_character_at(text, end)) break;
        end += utf8::step(text, end);
    }
    return {{p + start, end - start}, {p + pos, start - pos}};
}

// The full walks, for a word with a character the short walks do not know.
ShortWord ShortWord::before_slowly(std::string_view text, std::size_t pos, std::size_t longest) {
    return of(word_before(text, pos), longest);
}
ShortWord ShortWord::after_slowly(std::string_view text, std::size_t pos, std::size_t longest) {
    return of(word_after(text, pos), longest);
}

ShortWord ShortWord::of(const Neighbour& n, std::size_t longest) {
    if (n.word.empty() || n.word.size() > longest || n.gap.find_first_not_of(" \t") != std::string_view::npos)
        return {};
    return folded(n.word);
}

}  // namespace quandora::words
