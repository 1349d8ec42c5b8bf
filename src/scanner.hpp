// The scan loop that skips the positions where no phrase can begin.
#pragma once

#include <cstddef>
#include <string_view>
#include <utility>

#include "quandora/grammar.hpp"
#include "quandora/parse.hpp"

namespace quandora::scanning {

// The first position at or after `pos` where a phrase can begin, or
// text.size(). It must return every position where the grammar succeeds, and
// only ASCII positions.
using FindStart = std::size_t (*)(std::string_view text, std::size_t pos);

// The scan is the plain loop: try the grammar at every character position;
// after a phrase go on right after it, after a failure one whole character
// further on. This loop gives the same result while trying the grammar only
// where find_start says a phrase can begin. That is exact because every
// position where the grammar succeeds is such a start, and every start is an
// ASCII byte: the plain loop steps over the bytes of a multi-byte character
// together, but those are never ASCII, so it visits every start too, and a
// failed attempt at one of them moves it on by exactly that one byte.
//
// Returns false when on_phrase asked to stop.
inline bool scan_text(const DateGrammar& grammar, FindStart find_start, std::string_view text,
                      PhraseSink on_phrase) {
    std::size_t pos = 0;
    for (;;) {
        pos = find_start(text, pos);
        if (pos >= text.size()) return true;
        Input in{text, pos};
        Reply<HumanDateExpr> reply = grammar.read(in);
        if (reply && in.pos > pos) {
            if (!on_phrase(PhraseMatch{std::move(*reply), pos, in.pos})) return false;
            pos = in.pos;
        } else {
            pos += 1;
        }
    }
}

}  // namespace quandora::scanning
