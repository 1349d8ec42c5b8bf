// The two ways of applying a locale's grammar to a text.
#include "quandora/parse.hpp"

#include <string>
#include <utility>

#include "locales/pt_br.hpp"
#include "quandora/grammar.hpp"

namespace quandora {
namespace {

// "pt-BR" is the only locale, so every value selects its grammar, its scan
// and its set of phrase bytes. Grammar objects are stateless, so one is made
// for each call.
using Grammar = locales::pt_br::HumanDateParserBrazillianPortugueseParser;

Grammar grammar_for([[maybe_unused]] Locale locale) { return {}; }

bool is_phrase_byte([[maybe_unused]] Locale locale, char byte) {
    return locales::pt_br::is_phrase_byte(byte);
}

// Ordinary prose holds a phrase every few hundred bytes, most of them short
// weekday names inside words. Room reserved for one per 256 bytes spares a
// long result most of its reallocations and copies; capacity that is never
// filled is address space the system does not back with memory until it is
// written.
template <class T>
void reserve_for_prose(std::vector<T>& results, std::string_view input) {
    results.reserve(input.size() / 256);
}

}  // namespace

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

std::vector<PhraseMatch> scan(std::string_view input, Locale locale) {
    std::vector<PhraseMatch> found;
    reserve_for_prose(found, input);
    for_each_phrase(input, locale, [&](const PhraseMatch& match) {
        found.push_back(match);
        return true;
    });
    return found;
}

std::vector<HumanDateExpr> extract_all(std::string_view input, Locale locale) {
    std::vector<HumanDateExpr> found;
    reserve_for_prose(found, input);
    for_each_phrase(input, locale, [&](const PhraseMatch& match) {
        found.push_back(match.expr);
        return true;
    });
    return found;
}

bool for_each_phrase(std::string_view input, [[maybe_unused]] Locale locale, PhraseSink on_phrase) {
    return locales::pt_br::scan_text(input, on_phrase);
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
    return locales::pt_br::scan_words(input, on_phrase);
}

// An attempt that starts before a byte no phrase can hold reads nothing past
// that byte, so up to it the piece scans exactly as the whole text would; and
// no phrase can begin in the last two bytes before it, since a phrase that
// long would hold it. The next piece starts right after it.
std::size_t for_each_phrase_in_piece(std::string_view piece, bool is_last, Locale locale,
                                     PhraseSink on_phrase) {
    std::size_t scanned = piece.size();
    if (!is_last) {
        while (scanned > 0 && is_phrase_byte(locale, piece[scanned - 1])) --scanned;
    }
    locales::pt_br::scan_text(piece.substr(0, scanned), on_phrase);
    return scanned;
}

}  // namespace quandora
