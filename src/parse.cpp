// The two ways of applying a locale's grammar to a text.
#include "quandora/parse.hpp"

#include <string>
#include <utility>

#include "locales/pt_br.hpp"
#include "quandora/grammar.hpp"
#include "scanner.hpp"
#include "words.hpp"

namespace quandora {
namespace {

// Grammar objects are stateless, so one is made for each call. "pt-BR" is the
// only locale, so every value selects its grammar.
template <class Fn>
decltype(auto) with_grammar([[maybe_unused]] Locale locale, Fn&& fn) {
    const locales::pt_br::HumanDateParserBrazillianPortugueseParser grammar;
    return std::forward<Fn>(fn)(static_cast<const DateGrammar&>(grammar));
}

// What a scan needs of a locale besides its grammar: where a phrase can begin,
// and which bytes a phrase can hold.
struct ScanAids {
    std::size_t (*next_phrase_start)(std::string_view text, std::size_t pos);
    bool (*is_phrase_byte)(char byte);
};

constexpr ScanAids scan_aids([[maybe_unused]] Locale locale) {
    return {locales::pt_br::next_phrase_start, locales::pt_br::is_phrase_byte};
}

}  // namespace

ParseResult parse(std::string_view input, Locale locale) {
    return with_grammar(locale, [&](const DateGrammar& grammar) -> ParseResult {
        Input in{input, 0};
        Reply<HumanDateExpr> reply = grammar.read(in);
        if (!reply) {
            // Where the grammar stopped, which for an ordered choice is where
            // its last alternative stopped.
            return DateParseError{std::string(input), in.pos, std::move(reply).failure().value};
        }
        if (!in.at_end()) return DateParseError{std::string(input), in.pos, {}};
        return std::move(*reply);
    });
}

std::vector<PhraseMatch> scan(std::string_view input, Locale locale) {
    std::vector<PhraseMatch> found;
    for_each_phrase(input, locale, [&](const PhraseMatch& match) {
        found.push_back(match);
        return true;
    });
    return found;
}

std::vector<HumanDateExpr> extract_all(std::string_view input, Locale locale) {
    std::vector<HumanDateExpr> found;
    for_each_phrase(input, locale, [&](const PhraseMatch& match) {
        found.push_back(match.expr);
        return true;
    });
    return found;
}

bool for_each_phrase(std::string_view input, Locale locale, PhraseSink on_phrase) {
    return with_grammar(locale, [&](const DateGrammar& grammar) {
        return scanning::scan_text(grammar, scan_aids(locale).next_phrase_start, input, on_phrase);
    });
}

std::vector<PhraseMatch> scan(std::string_view input, Locale locale, ScanOptions options) {
    std::vector<PhraseMatch> found;
    for_each_phrase(input, locale, options, [&](const PhraseMatch& match) {
        found.push_back(match);
        return true;
    });
    return found;
}

std::vector<HumanDateExpr> extract_all(std::string_view input, Locale locale,
                                       ScanOptions options) {
    std::vector<HumanDateExpr> found;
    for_each_phrase(input, locale, options, [&](const PhraseMatch& match) {
        found.push_back(match.expr);
        return true;
    });
    return found;
}

bool for_each_phrase(std::string_view input, Locale locale, ScanOptions options,
                     PhraseSink on_phrase) {
    if (!options.whole_words) return for_each_phrase(input, locale, on_phrase);
    return with_grammar(locale, [&](const DateGrammar& grammar) {
        return words::scan_word_starts(grammar, scan_aids(locale).next_phrase_start, input,
                                       on_phrase);
    });
}

// An attempt that starts before a byte no phrase can hold reads nothing past
// that byte, so up to it the piece scans exactly as the whole text would; and
// no phrase can begin in the last two bytes before it, since a phrase that
// long would hold it. The next piece starts right after it.
std::size_t for_each_phrase_in_piece(std::string_view piece, bool is_last, Locale locale,
                                     PhraseSink on_phrase) {
    const ScanAids aids = scan_aids(locale);
    std::size_t scanned = piece.size();
    if (!is_last) {
        while (scanned > 0 && aids.is_phrase_byte(piece[scanned - 1])) --scanned;
    }
    with_grammar(locale, [&](const DateGrammar& grammar) {
        scanning::scan_text(grammar, aids.next_phrase_start, piece.substr(0, scanned), on_phrase);
    });
    return scanned;
}

}  // namespace quandora
