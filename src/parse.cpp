// The two ways of applying a locale's grammar to a text.
#include "quandora/parse.hpp"

#include <string>
#include <utility>

#include "grammar.hpp"
#include "locale_grammar.hpp"
#include "scan_part.hpp"
#include "scanning/scan_loop.hpp"

namespace quandora {
namespace {

// Ordinary prose holds a phrase every few hundred bytes, most of them short
// weekday names inside words. Room reserved for one per 256 bytes spares a
// long result most of its reallocations and copies; capacity that is never
// filled is address space the system does not back with memory until it is
// written. `take` returns a reference, so that each phrase is copied once, into
// the result.
template <class T, class Take>
std::vector<T> collect(std::string_view input, Locale locale, ScanOptions options, Take take) {
    std::vector<T> found;
    found.reserve(input.size() / 256);
    for_each_phrase(input, locale, options, [&](const PhraseMatch& match) {
        found.push_back(take(match));
        return true;
    });
    return found;
}

}  // namespace

// Not read in place as the module's parse is (whole_phrase.hpp): the C++
// result is a variant whose error alternative is large, and made first to be
// written in place, it is cleared whole (more than a hundred bytes) on every
// call, which costs more than the copy of a phrase read through the grammar's
// interface.
ParseResult parse(std::string_view input, Locale locale) {
    Input in{input, 0};
    Reply<HumanDateExpr> reply = grammar_for(locale).read(in);
    if (!reply) {
        // Where the grammar stopped, which for an ordered choice is where
        // its last alternative stopped.
        return DateParseError{std::string(input), in.pos, std::move(reply).failure().value};
    }
    if (!in.at_end()) return DateParseError{std::string(input), in.pos, {}};
    return std::move(*reply);
}

std::vector<PhraseMatch> scan(std::string_view input, Locale locale, ScanOptions options) {
    return collect<PhraseMatch>(input, locale, options, [](const PhraseMatch& match) -> const PhraseMatch& { return match; });
}

std::vector<HumanDateExpr> extract_all(std::string_view input, Locale locale, ScanOptions options) {
    return collect<HumanDateExpr>(input, locale, options, [](const PhraseMatch& match) -> const HumanDateExpr& { return match.expr; });
}

namespace {

// The scan of the part [begin, end) of a text, written once and inlined into
// both entry points. for_each_phrase used to call for_each_phrase_in_part,
// whose eight words of arguments put the sink on the stack: copied there at
// once, the two eight-byte stores just made were read back as one
// sixteen-byte load, which the processor cannot forward, a stall on every
// call (a few per cent of extract_all on a chat message). Inline, the sink
// stays in registers until the scan loop takes it.
[[gnu::always_inline]] inline bool scan_text_part(std::string_view text, std::size_t begin, std::size_t end,
                                                  Locale locale, ScanOptions options, PhraseSink on_phrase) {
    return with_language(locale, [&]<class Language>(std::type_identity<Language>) {
        using Entry = typename Language::Entry;
        return scanning::scan_part<Language>(text, begin, end, options.mode,
                                             scanning::fastest_search<Entry::prefixes>(),
                                             scanning::StartFinder<Entry::prefixes>::max_window_blocks, on_phrase);
    });
}

}  // namespace

bool for_each_phrase(std::string_view input, Locale locale, ScanOptions options, PhraseSink on_phrase) {
    return scan_text_part(input, 0, input.size(), locale, options, on_phrase);
}

std::size_t context_bytes(Locale locale, ScanMode mode) {
    return with_language(locale, [&]<class Language>(std::type_identity<Language>) {
        return scanning::context_bytes<Language>(mode);
    });
}

bool for_each_phrase_in_part(std::string_view text, std::size_t begin, std::size_t end, Locale locale,
                             ScanOptions options, PhraseSink on_phrase) {
    return scan_text_part(text, begin, end, locale, options, on_phrase);
}

}  // namespace quandora
