// What word mode counts as a word.
#pragma once

#include <cstddef>
#include <string_view>

#include "quandora/grammar.hpp"
#include "quandora/parse.hpp"
#include "scanner.hpp"

namespace quandora::words {

// ASCII letters and digits, the Latin letters U+00C0-U+024F except the signs
// × (U+00D7) and ÷ (U+00F7), and the combining diacritical marks
// U+0300-U+036F, so that a letter with a decomposed accent stays one word.
constexpr bool is_word_character(char32_t c) {
    if (c < 0x80) {
        return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9');
    }
    if (c >= 0xC0 && c <= 0x24F) return c != 0xD7 && c != 0xF7;
    return c >= 0x300 && c <= 0x36F;
}

// Whether the character at `pos` is a word character (false at the end).
bool word_character_at(std::string_view text, std::size_t pos);

// Whether the character that ends just before `pos` is a word character.
bool word_character_before(std::string_view text, std::size_t pos);

// A phrase may end on a word character only where the word ends too; one that
// ends on another character ("dom.") already ends at a boundary.
inline bool ends_at_word_end(std::string_view text, std::size_t end) {
    return !word_character_before(text, end) || !word_character_at(text, end);
}

// The scan of word mode (ScanOptions::whole_words). The plain loop steps
// through the characters and tries the grammar where a word character follows
// one that is not. This one goes only to the starts the finder gives and asks
// the same question there, which gives the same phrases: every phrase begins
// at such a start, and each is an ASCII position, on a character boundary of
// the plain loop. `starts` and `grammar` are as for scanning::scan_text.
//
// Returns false when on_phrase asked to stop.
template <class Grammar, class Starts>
bool scan_word_starts(const Grammar& grammar, Starts& starts, std::string_view text,
                      PhraseSink on_phrase) {
    std::size_t pos = 0;
    for (;;) {
        const scanning::Start start = starts.next(pos);
        if (start.pos >= text.size()) return true;
        if (word_character_at(text, start.pos) && !word_character_before(text, start.pos)) {
            Input in{text, start.pos};
            Reply<HumanDateExpr> reply = grammar.read_at(in, start.kinds);
            if (reply && in.pos > start.pos && ends_at_word_end(text, in.pos)) {
                if (!on_phrase(PhraseMatch{std::move(*reply), start.pos, in.pos})) return false;
                pos = in.pos;
                continue;
            }
        }
        pos = start.pos + 1;
    }
}

}  // namespace quandora::words
