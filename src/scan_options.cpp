// The scanning entry points that take ScanOptions.
#include <vector>

#include "locale_grammar.hpp"
#include "quandora/parse.hpp"
#include "scanners.hpp"

namespace quandora {

// Picks one of two scanners by options.whole_words, inside the callback that receives the locale's
// grammar, and hands on_phrase to it. scan and extract_all both collect through this function, so
// a change to the choice reaches them too.
void for_each_phrase(std::string_view input, Locale locale, ScanOptions options,
                     PhraseVisitor on_phrase) {
    with_grammar(locale, [&](const DateGrammar& grammar) {
        if (options.whole_words) {
            scan_word_starts(grammar, input, on_phrase);
        } else {
            scan_every_position(grammar, input, on_phrase);
        }
    });
}

std::vector<PhraseMatch> scan(std::string_view input, Locale locale, ScanOptions options) {
    std::vector<PhraseMatch> found;
    // The visitor appends a copy of each match, so results keep the order in which the scanner
    // reports them.
    for_each_phrase(input, locale, options, [&](const PhraseMatch& match) { found.push_back(match); });
    return found;
}

std::vector<HumanDateExpr> extract_all(std::string_view input, Locale locale,
                                       ScanOptions options) {
    std::vector<HumanDateExpr> found;
    // Keeps only the expression; a caller that also needs where the phrase lay uses scan.
    for_each_phrase(input, locale, options,
                    [&](const PhraseMatch& match) { found.push_back(match.expr); });
    return found;
}

}  // namespace quandora
