// Word mode: phrases only where whole words stand.
#include "words.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "utf8.hpp"

namespace quandora::words {

bool word_character_at(std::string_view text, std::size_t pos) {
    return pos < text.size() && is_word_character(utf8::character_at(text, pos).value);
}

// A well-formed character that ends at `pos` starts at most four bytes back,
// with a byte that is no continuation byte; any other byte before `pos` is a
// piece of ill-formed text, which the forward scan steps over as a separator.
// (A scan from the start of the text puts a character boundary at the same
// place: stepping never runs on past a byte that begins a character.)
bool word_character_before(std::string_view text, std::size_t pos) {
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

}  // namespace quandora::words
