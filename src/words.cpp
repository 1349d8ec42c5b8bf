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

// Whether the character that ends just before `pos` is a word character. A
// well-formed character that ends there starts at most four bytes back, with
// a byte that is no continuation byte; any other byte before `pos` is a piece
// of ill-formed text, which the forward scan steps over as a separator. (A
// scan from the start of the text puts a character boundary at the same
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

// A phrase may end on a word character only where the word ends too; one that
// ends on another character ("dom.") already ends at a boundary.
bool ends_at_word_end(std::string_view text, std::size_t end) {
    return !word_character_before(text, end) || !word_character_at(text, end);
}

}  // namespace

// The plain loop steps through the characters and tries the grammar where a
// word character follows one that is not. This one goes only to the places
// where a phrase can begin at all and asks the same question there, which
// gives the same phrases: every phrase begins at such a place, and each is an
// ASCII position, on a character boundary of the plain loop.
bool scan_word_starts(const DateGrammar& grammar, FindStart find_start,
                      std::string_view text, PhraseSink on_phrase) {
    std::size_t pos = 0;
    for (;;) {
        pos = find_start(text, pos);
        if (pos >= text.size()) return true;
        if (word_character_at(text, pos) && !word_character_before(text, pos)) {
            Input in{text, pos};
            Reply<HumanDateExpr> reply = grammar.read(in);
            if (reply && in.pos > pos && ends_at_word_end(text, in.pos)) {
                if (!on_phrase(PhraseMatch{std::move(*reply), pos, in.pos})) return false;
                pos = in.pos;
                continue;
            }
        }
        pos += 1;
    }
}

}  // namespace quandora::words
