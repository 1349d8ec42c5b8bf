// What counts as a natural-language word, for the scan modes that look at
// words.
#pragma once

#include <cstddef>
#include <string_view>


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

}  // namespace quandora::words
