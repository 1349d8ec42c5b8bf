// The two ways of applying a locale's grammar to a text.
#include "quandora/parse.hpp"

#include <string>
#include <utility>

#include "combinators.hpp"
#include "grammar.hpp"
#include "locale_grammar.hpp"
#include "scanners.hpp"

namespace quandora {
namespace {

// Tries the grammar at every character position; after a phrase the scan
// goes on right after it, after a failure one whole character further on.
template <class OnPhrase>
void scan_text(const DateGrammar& grammar, std::string_view text, OnPhrase&& on_phrase) {
    std::size_t pos = 0;
    for (;;) {
        Input in{text, pos};
        Reply<HumanDateExpr> reply = grammar.read(in);
        if (reply && in.pos > pos) {
            on_phrase(std::move(*reply), pos, in.pos);
            pos = in.pos;
            continue;
        }
        in.pos = pos;
        if (!combinators::any_char(in)) return;  // at the end of the text
        pos = in.pos;
    }
}

}  // namespace

void scan_every_position(const DateGrammar& grammar, std::string_view text,
                         PhraseVisitor on_phrase) {
    scan_text(grammar, text, [&](HumanDateExpr expr, std::size_t start, std::size_t end) {
        on_phrase(PhraseMatch{expr, start, end});
    });
}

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
    with_grammar(locale, [&](const DateGrammar& grammar) {
        scan_text(grammar, input, [&](HumanDateExpr expr, std::size_t start, std::size_t end) {
            found.push_back(PhraseMatch{expr, start, end});
        });
    });
    return found;
}

std::vector<HumanDateExpr> extract_all(std::string_view input, Locale locale) {
    std::vector<HumanDateExpr> found;
    with_grammar(locale, [&](const DateGrammar& grammar) {
        scan_text(grammar, input, [&](HumanDateExpr expr, std::size_t, std::size_t) {
            found.push_back(expr);
        });
    });
    return found;
}

}  // namespace quandora
