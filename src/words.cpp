// Word mode: phrases only where whole words stand.
#include "words.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

#include "utf8.hpp"

namespace quandora::words {
namespace {

bool word_character_at(std::string_view text, std::size_t pos) {
    return pos < text.size() && is_word_character(utf8::character_at(text, pos).value);
}

// Whether the character that ends just before `end` is a word character. The
// bytes from `begin` to `end` are a phrase the grammar read, so they are
// well-formed; the last character starts at most three bytes before `end`.
bool word_character_before(std::string_view text, std::size_t begin, std::size_t end) {
    std::size_t start = end - 1;
    while (start > begin && end - start < 4 &&
           (static_cast<std::uint8_t>(text[start]) & 0xC0) == 0x80) {
        --start;
    }
    const utf8::Character c = utf8::character_at(text, start);
    return start + c.length == end && is_word_character(c.value);
}

// A phrase may end on a word character only where the word ends too; one that
// ends on another character ("dom.") already ends at a boundary.
bool ends_at_word_end(std::string_view text, std::size_t begin, std::size_t end) {
    return !word_character_before(text, begin, end) || !word_character_at(text, end);
}

}  // namespace

bool scan_word_starts(const DateGrammar& grammar, std::string_view text, PhraseSink on_phrase) {
    bool after_word = false;  // the character before `pos` is a word character
    std::size_t pos = 0;
    while (pos < text.size()) {
        const utf8::Character c = utf8::character_at(text, pos);
        const bool word = is_word_character(c.value);
        if (word && !after_word) {
            Input in{text, pos};
            Reply<HumanDateExpr> reply = grammar.read(in);
            if (reply && in.pos > pos && ends_at_word_end(text, pos, in.pos)) {
                if (!on_phrase(PhraseMatch{std::move(*reply), pos, in.pos})) return false;
                // The phrase ended at a word end: what follows is not inside
                // its word.
                pos = in.pos;
                after_word = false;
                continue;
            }
        }
        after_word = word;
        pos += c.length;
    }
    return true;
}

}  // namespace quandora::words
