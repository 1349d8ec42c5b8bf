// What word mode counts as a word.
#pragma once

#include <cstddef>
#include <string_view>

#include "quandora/grammar.hpp"
#include "quandora/parse.hpp"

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

// The scan of word mode (ScanOptions::whole_words), trying the grammar only
// where find_start says a phrase can begin. Returns false when on_phrase asked
// to stop.
// find_start(text, pos): the first position at or after pos where a phrase can
// begin, or text.size().
using FindStart = std::size_t (*)(std::string_view text, std::size_t pos);
bool scan_word_starts(const DateGrammar& grammar, FindStart find_start,
                      std::string_view text, PhraseSink on_phrase);

}  // namespace quandora::words
