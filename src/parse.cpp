// The two ways of applying a locale's grammar to a text.
#include "quandora/parse.hpp"

#include <string>
#include <utility>

#include "combinators.hpp"
#include "locales/pt_br.hpp"
#include "quandora/grammar.hpp"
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

// Tries the grammar at every character position; after a phrase the scan
// goes on right after it, after a failure one whole character further on.
// Returns false when on_phrase asked to stop.
bool scan_text(const DateGrammar& grammar, std::string_view text, PhraseSink on_phrase) {
    std::size_t pos = 0;
    for (;;) {
        Input in{text, pos};
        Reply<HumanDateExpr> reply = grammar.read(in);
        if (reply && in.pos > pos) {
            if (!on_phrase(PhraseMatch{std::move(*reply), pos, in.pos})) return false;
            pos = in.pos;
            continue;
        }
        in.pos = pos;
        if (!combinators::any_char(in)) return true;  // at the end of the text
        pos = in.pos;
    }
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
    return scan(input, locale, ScanOptions{});
}

std::vector<HumanDateExpr> extract_all(std::string_view input, Locale locale) {
    return extract_all(input, locale, ScanOptions{});
}

bool for_each_phrase(std::string_view input, Locale locale, PhraseSink on_phrase) {
    return for_each_phrase(input, locale, ScanOptions{}, on_phrase);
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
    return with_grammar(locale, [&](const DateGrammar& grammar) {
        return options.whole_words ? words::scan_word_starts(grammar, input, on_phrase)
                                   : scan_text(grammar, input, on_phrase);
    });
}

}  // namespace quandora
