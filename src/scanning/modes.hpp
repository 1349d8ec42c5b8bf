// The scan modes: where a scan may try a phrase, and which phrases it keeps.
//
// Each mode is a type that the one scan loop (scan_loop.hpp) asks two
// questions about the text as written: may a phrase begin at this start
// (may_begin), and what to do with the phrase the grammar read there
// (judge, which also sees the part of the text the grammar read, from
// `offset` on, as written or folded). The default mode answers both at
// compile time, so its loop is the plain one with nothing added.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "../words.hpp"
#include "letter_case.hpp"
#include "quandora/parse.hpp"

namespace quandora::scanning {

// What a mode makes of a phrase the grammar read.
enum class Verdict {
    Keep,      // report it, and go on after it
    Retry,     // go on at the next position, inside it
    PassOver,  // go on after it: it is one thing, and not a date
};

// Every phrase wherever it begins, also inside a word.
struct AnywhereMode {
    static constexpr bool may_begin(std::string_view, std::size_t) { return true; }

    template <class Language>
    static constexpr Verdict judge(std::string_view, std::size_t, std::string_view, const PhraseMatch&) {
        return Verdict::Keep;
    }
};

// A phrase only where a word begins, kept only where it ends a word too. The
// plain loop steps through the characters and tries the grammar where a word
// character follows one that is not; the scan asks the same question at the
// starts it is given, which gives the same phrases: every phrase begins at a
// start, and each start is an ASCII position, on a character boundary of the
// plain loop.
struct WholeWordsMode {
    static bool may_begin(std::string_view text, std::size_t pos) { return words::word_starts_at(text, pos); }

    template <class Language>
    static Verdict judge(std::string_view text, std::size_t, std::string_view, const PhraseMatch& match) {
        return words::ends_at_word_end(text, match.end) ? Verdict::Keep : Verdict::Retry;
    }
};

// A phrase where a reader would take it for a date. The scan reads a copy of
// the text with its capitals made lower case (letter_case.hpp), which keeps
// every offset, so that a phrase written with capitals is read as the same
// phrase; the text as written decides the rest. A phrase stands as a reader's
// word of its own (words.hpp), so that an identifier holds none; its words
// are written in one of the ways a person writes them; and the language's
// own test of the words around it (Language::reads_as_date) takes it for a
// date. The phrases it judges are those of word mode, and one that word mode
// would keep but that is no date here, inside an identifier or not, is
// passed over whole, as a reader reads it: so reader mode finds only what
// word mode finds in the text in lower case.
struct ReaderMode {
    // Whether `other` begins with the bytes of `phrase`: a phrase is a few
    // bytes to a few dozen, which loads of eight and four bytes compare
    // (the last of them overlapping the one before) in fewer steps than a
    // call to memcmp takes.
    static bool same_bytes(std::string_view phrase, const char* other) {
        const char* p = phrase.data();
        const std::size_t n = phrase.size();
        const auto load8 = [](const char* at) { std::uint64_t v; std::memcpy(&v, at, 8); return v; };
        const auto load4 = [](const char* at) { std::uint32_t v; std::memcpy(&v, at, 4); return v; };
        if (n >= 8) {
            for (std::size_t i = 0; i + 8 < n; i += 8)
                if (load8(p + i) != load8(other + i)) return false;
            return load8(p + n - 8) == load8(other + n - 8);
        }
        if (n >= 4) return load4(p) == load4(other) && load4(p + n - 4) == load4(other + n - 4);
        for (std::size_t i = 0; i < n; ++i)
            if (p[i] != other[i]) return false;
        return true;
    }

    static bool may_begin(std::string_view text, std::size_t pos) { return words::word_starts_at(text, pos); }

    // may_begin lets a phrase begin only where a word begins, so that
    // judge asks only whether an identifier joins it to the word before; and
    // a phrase that folding left as it was is written in lower case.
    template <class Language>
    static Verdict judge(std::string_view written, std::size_t offset, std::string_view folded,
                         const PhraseMatch& match) {
        const bool word_character_at_end = words::word_character_at(written, match.end);
        if (word_character_at_end && words::word_character_before(written, match.end)) return Verdict::Retry;
        const std::string_view phrase(written.data() + match.start, match.end - match.start);
        const bool is_date =
            !words::joined_to_word_before(written, match.start) && !word_character_at_end &&
            !words::joined_to_word_after(written, match.end) &&
            (same_bytes(phrase, folded.data() + (match.start - offset)) || letter_case::is_written_case(phrase)) &&
            Language::reads_as_date(letter_case::PartlyFolded{written, folded, offset}, match);
        return is_date ? Verdict::Keep : Verdict::PassOver;
    }
};

// How many bytes either side of a part of a text a scan in `mode` looks at:
// none by default, a whole character in word mode, and in reader mode the
// words that the language's test reads. A part scanned with this much of the
// text around it in view gives what the whole text gives there.
template <class Language>
constexpr std::size_t context_bytes(ScanMode mode) {
    switch (mode) {
        case ScanMode::WholeWords:
            return 4;
        case ScanMode::Reader:
            return Language::context_bytes;
        case ScanMode::Anywhere:
            break;
    }
    return 0;
}

}  // namespace quandora::scanning
