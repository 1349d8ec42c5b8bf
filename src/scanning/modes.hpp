// The scan modes: where a scan may try a phrase, and which phrases it keeps.
//
// Each mode is a type with two questions, asked by the one scan loop
// (scan_loop.hpp): may a phrase begin at `pos`, and may one that the grammar
// read end at `end`. The default mode answers yes at compile time, so its
// loop is the plain one with nothing added.
#pragma once

#include <cstddef>
#include <string_view>

#include "../words.hpp"

namespace quandora::scanning {

// Every phrase wherever it begins, also inside a word.
struct AnywhereMode {
    static constexpr bool may_begin(std::string_view, std::size_t) { return true; }
    static constexpr bool may_end(std::string_view, std::size_t) { return true; }
};

// A phrase only where a word begins, kept only where it ends a word too. The
// plain loop steps through the characters and tries the grammar where a word
// character follows one that is not; the scan asks the same question at the
// starts it is given, which gives the same phrases: every phrase begins at a
// start, and each start is an ASCII position, on a character boundary of the
// plain loop.
struct WholeWordsMode {
    static bool may_begin(std::string_view text, std::size_t pos) {
        return words::word_character_at(text, pos) && !words::word_character_before(text, pos);
    }
    static bool may_end(std::string_view text, std::size_t end) { return words::ends_at_word_end(text, end); }
};

}  // namespace quandora::scanning
