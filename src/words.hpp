// What counts as a natural-language word, for the scan modes that look at
// words.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "scanning/letter_case.hpp"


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

// The ASCII word characters by byte: the scan modes ask about one at each
// phrase they may begin, and the reader's rules at every byte of a word they
// walk over, where three comparisons would be as many branches.
inline constexpr std::array<bool, 0x80> ascii_word_characters = [] {
    std::array<bool, 0x80> table{};
    for (char32_t c = 0; c < 0x80; ++c) table[c] = is_word_character(c);
    return table;
}();

// The two questions below, for a character of more than one byte.
bool decoded_word_character_at(std::string_view text, std::size_t pos);
bool decoded_word_character_before(std::string_view text, std::size_t pos);

// Whether the character at `pos` is a word character (false at the end).
// An ASCII byte is a character of its own, in any text: it is answered here,
// without decoding, as most bytes of a text are ASCII and every scan mode
// that looks at words asks at each phrase it may begin.
inline bool word_character_at(std::string_view text, std::size_t pos) {
    if (pos >= text.size()) return false;
    const auto byte = static_cast<unsigned char>(text[pos]);
    return byte < 0x80 ? ascii_word_characters[byte] : decoded_word_character_at(text, pos);
}

// Whether the character that ends just before `pos` is a word character.
inline bool word_character_before(std::string_view text, std::size_t pos) {
    if (pos == 0) return false;
    const auto byte = static_cast<unsigned char>(text[pos - 1]);
    return byte < 0x80 ? ascii_word_characters[byte] : decoded_word_character_before(text, pos);
}

// Whether a word begins at `pos`: a word character that follows none.
inline bool word_starts_at(std::string_view text, std::size_t pos) {
    return word_character_at(text, pos) && !word_character_before(text, pos);
}

// A phrase may end on a word character only where the word ends too; one that
// ends on another character ("dom.") already ends at a boundary.
inline bool ends_at_word_end(std::string_view text, std::size_t end) {
    return !word_character_before(text, end) || !word_character_at(text, end);
}

// Words as a reader sees them, where an identifier is one word: a word also
// runs on through '_', and through a '.' that has a word character on each
// side, so that smtp.hostname.dom and tel_dom_fmt hold no weekday, while the
// full stop that ends an abbreviation ("dom.") or a sentence ends the word.
// An address is one word too, on both sides of its '@' ("sabado@clube.com",
// "ana@sexta.net"), and so are a handle ("@hoje") and a command's option
// ("--hoje").

// Whether what begins at `pos` is joined to the word before it, and what
// ends at `end` to the word after it, as the parts of an identifier are.
// Inline: reader mode asks both at every phrase it judges.
inline bool joined_to_word_before(std::string_view text, std::size_t pos) {
    if (pos == 0) return false;
    const char before = text[pos - 1];
    if (before == '-') return pos >= 2 && text[pos - 2] == '-' && !word_character_before(text, pos - 2);
    return before == '_' || before == '@' || (before == '.' && word_character_before(text, pos - 1));
}

inline bool joined_to_word_after(std::string_view text, std::size_t end) {
    if (end >= text.size()) return false;
    const char after = text[end];
    // A full stop continues the word when a word character stands on both
    // sides: the one inside the phrase ("dom" in "smtp.hostname.dom.br") or
    // the phrase's own stop ("dom." in "dom.br").
    return after == '_' || ((after == '.' || after == '@') && word_character_before(text, end) &&
                            word_character_at(text, end + 1));
}

// Whether a reader's word begins at `pos`.
inline bool reader_word_starts_at(std::string_view text, std::size_t pos) {
    return word_character_at(text, pos) && !word_character_before(text, pos) && !joined_to_word_before(text, pos);
}

// Whether a reader's word ends at `end`: nothing at `end` continues the word
// that the character before it belongs to.
inline bool reader_word_ends_at(std::string_view text, std::size_t end) {
    return !word_character_at(text, end) && !joined_to_word_after(text, end);
}

// A word next to a position, and the characters between them.
struct Neighbour {
    std::string_view word;  // empty when there is none near enough
    std::string_view gap;   // what separates it from the position
};

// The word (a run of word characters) that ends nearest before `pos`, and
// the word that begins nearest at or after `pos`. Only a few bytes of text
// are looked at, so that the cost does not grow with the text: a word further
// than `max_gap` bytes away, or one longer than `max_word` bytes (cut to its
// last or first bytes), is as good as none to a reader's rules.
inline constexpr std::size_t max_gap = 24;
inline constexpr std::size_t max_word = 32;

namespace detail {
// The walks of word_before and word_after for any text; those two walk over
// ASCII and the Latin-1 letters themselves and leave any other character to
// these.
Neighbour word_before_slowly(std::string_view text, std::size_t pos);
Neighbour word_after_slowly(std::string_view text, std::size_t pos);
}  // namespace detail

// A short word next to a position, with blanks alone (spaces, tabs) between
// them, in lower case (letter_case.hpp): the question a reader's rules ask
// most, whether the word just before or after a phrase is one of a few short
// words ("o amanhã", "hoje em dia").
//
// Found in full, a word is walked over to its far end; but a word longer than
// the longest one asked about is none of them, whatever it is. So these walk
// no further than `longest` bytes and one more, folding as they go, and leave
// to word_before and word_after only a character they do not know: they know
// ASCII and the two-byte characters U+00C0-U+00FF, the letters of Portuguese.
// Each gives exactly what those two find, folded, where the gap is blanks
// alone and the word at most `longest` bytes (less than max_word); an empty
// word anywhere else.
class ShortWord {
public:
    std::string_view lower() const { return {lower_.data(), size_}; }

private:
    friend ShortWord short_word_before(std::string_view, std::size_t, std::size_t);
    friend ShortWord short_word_after(std::string_view, std::size_t, std::size_t);

    // `word`, of fewer than max_word bytes, each of them the start of a
    // character or within one that it holds whole, folded.
    static ShortWord folded(std::string_view word) {
        ShortWord w;
        scanning::letter_case::fold_portable(word, w.lower_.data());
        w.size_ = word.size();
        return w;
    }
    static ShortWord of(const Neighbour& n, std::size_t longest);
    static ShortWord before_slowly(std::string_view text, std::size_t pos, std::size_t longest);
    static ShortWord after_slowly(std::string_view text, std::size_t pos, std::size_t longest);

    std::array<char, max_word> lower_;
    std::size_t size_ = 0;
};

// A blank: what separates the words of a phrase.
constexpr bool is_blank(char c) { return c == ' ' || c == '\t'; }

namespace detail {

// A character the short walks know: its size in bytes when it is a word
// character, 0 when it is none, and -1 for one they leave to the full walks.
// ASCII first, the bytes of most words; then a Latin-1 letter's two bytes.
inline int known_ascii(unsigned char byte) { return ascii_word_characters[byte] ? 1 : 0; }
inline int known_pair(unsigned char lead, unsigned char second) {
    if (lead != scanning::letter_case::latin1_lead || (second & 0xC0) != 0x80) return -1;
    return second == 0x97 || second == 0xB7 ? 0 : 2;  // all but × and ÷
}

// Where the word ends that stands before the blanks ending at `pos`, and
// where the one begins that stands after those beginning there; npos where
// there are no blanks, too many, or no more text past them.
inline std::size_t end_before_blanks(std::string_view text, std::size_t pos) {
    std::size_t end = pos;
    while (end > 0 && pos - end <= max_gap && is_blank(text[end - 1])) --end;
    return end == pos || end == 0 || pos - end > max_gap ? std::string_view::npos : end;
}
inline std::size_t start_after_blanks(std::string_view text, std::size_t pos) {
    std::size_t start = pos;
    while (start < text.size() && start - pos <= max_gap && is_blank(text[start])) ++start;
    return start == pos || start >= text.size() || start - pos > max_gap ? std::string_view::npos : start;
}

}  // namespace detail

// Inline, over ASCII and the two-byte characters U+00C0-U+00FF, the bytes
// of most words of Portuguese: a rule walks over several words around each
// phrase it judges, and a call for each, with the two views handed back
// through memory, cost as much as the walk. A character these do not know is
// left to the full walks, from the start.
inline Neighbour word_before(std::string_view text, std::size_t pos) {
    const auto* const p = reinterpret_cast<const unsigned char*>(text.data());
    // The gap: at most max_gap bytes, so a word must end at `stop` + 1 or later.
    const std::size_t stop = pos > max_gap ? pos - max_gap - 1 : 0;
    std::size_t end = pos;
    for (; end > stop; --end) {
        if (p[end - 1] < 0x80) {
            if (ascii_word_characters[p[end - 1]]) break;
            continue;
        }
        // A word that ends in a Latin-1 letter ends here; the rest is theirs.
        if (end >= 2 && detail::known_pair(p[end - 2], p[end - 1]) == 2) break;
        return detail::word_before_slowly(text, pos);
    }
    if (end == stop) return {{}, {text.data() + end, pos - end}};
    // A character is stepped over whole once it begins past `floor`, as the
    // full walk does: the word may be a byte longer than max_word.
    const std::size_t floor = end > max_word ? end - max_word : 0;
    std::size_t start = end;
    while (start > floor) {
        const unsigned char last = p[start - 1];
        const int size = last < 0x80 ? detail::known_ascii(last)
                         : start >= 2 ? detail::known_pair(p[start - 2], last)
                                      : -1;
        if (size < 0) return detail::word_before_slowly(text, pos);
        if (size == 0) break;
        start -= static_cast<std::size_t>(size);
    }
    return {{text.data() + start, end - start}, {text.data() + end, pos - end}};
}

inline Neighbour word_after(std::string_view text, std::size_t pos) {
    const auto* const p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    // The gap: at most max_gap bytes, so a word must begin before `stop`.
    const std::size_t stop = std::min(size, pos + max_gap + 1);
    std::size_t start = pos;
    for (; start < stop; ++start) {
        if (p[start] < 0x80) {
            if (ascii_word_characters[p[start]]) break;
            continue;
        }
        if (start + 1 < size && detail::known_pair(p[start], p[start + 1]) == 2) break;
        return detail::word_after_slowly(text, pos);
    }
    if (start == stop) return {{}, {text.data() + pos, start - pos}};
    const std::size_t ceiling = std::min(size, start + max_word);
    std::size_t end = start;
    while (end < ceiling) {
        const unsigned char lead = p[end];
        const int size_of = lead < 0x80       ? detail::known_ascii(lead)
                            : end + 1 < size ? detail::known_pair(lead, p[end + 1])
                                             : -1;
        if (size_of < 0) return detail::word_after_slowly(text, pos);
        if (size_of == 0) break;
        end += static_cast<std::size_t>(size_of);
    }
    return {{text.data() + start, end - start}, {text.data() + pos, start - pos}};
}

// The last byte of the word short_word_before finds, and the first byte of
// the one short_word_after finds, when there is one; 0 (no word character)
// where there are no blanks, or too many.
inline unsigned char byte_before_blanks(std::string_view text, std::size_t pos) {
    const std::size_t end = detail::end_before_blanks(text, pos);
    return end == std::string_view::npos ? 0 : static_cast<unsigned char>(text[end - 1]);
}
inline unsigned char byte_after_blanks(std::string_view text, std::size_t pos) {
    const std::size_t start = detail::start_after_blanks(text, pos);
    return start == std::string_view::npos ? 0 : static_cast<unsigned char>(text[start]);
}

// Inline, as each rule that asks is a few comparisons besides.
inline ShortWord short_word_before(std::string_view text, std::size_t pos, std::size_t longest) {
    const std::size_t end = detail::end_before_blanks(text, pos);  // of the word
    if (end == std::string_view::npos) return {};
    std::size_t start = end;
    while (start > 0) {
        const auto last = static_cast<unsigned char>(text[start - 1]);
        const int size = last < 0x80 ? detail::known_ascii(last)
                         : start >= 2 ? detail::known_pair(static_cast<unsigned char>(text[start - 2]), last)
                                      : -1;
        if (size < 0) return ShortWord::before_slowly(text, pos, longest);
        if (size == 0) break;
        if (end - start + static_cast<std::size_t>(size) > longest) return {};
        start -= static_cast<std::size_t>(size);
    }
    return ShortWord::folded(text.substr(start, end - start));
}

inline ShortWord short_word_after(std::string_view text, std::size_t pos, std::size_t longest) {
    const std::size_t start = detail::start_after_blanks(text, pos);  // of the word
    if (start == std::string_view::npos) return {};
    std::size_t end = start;
    while (end < text.size()) {
        const auto lead = static_cast<unsigned char>(text[end]);
        const int size = lead < 0x80              ? detail::known_ascii(lead)
                         : end + 1 < text.size() ? detail::known_pair(lead, static_cast<unsigned char>(text[end + 1]))
                                                  : -1;
        if (size < 0) return ShortWord::after_slowly(text, pos, longest);
        if (size == 0) break;
        if (end - start + static_cast<std::size_t>(size) > longest) return {};
        end += static_cast<std::size_t>(size);
    }
    return ShortWord::folded(text.substr(start, end - start));
}

}  // namespace quandora::words
