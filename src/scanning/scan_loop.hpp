// The scan: a grammar entry tried at the positions where a phrase can begin.
//
// Knows no locale. A grammar entry (grammar_entry.hpp) gives it the set of
// four-byte beginnings of its phrases (Entry::prefixes) and its ordered choice
// at a position whose kinds are known (Entry::read_at); a mode (modes.hpp)
// says where a phrase may begin and end.
#pragma once

#include <cstddef>
#include <string_view>
#include <utility>

#include "../grammar.hpp"
#include "modes.hpp"
#include "quandora/parse.hpp"
#include "searches.hpp"
#include "start_finder.hpp"

namespace quandora::scanning {

// The scan is the plain loop: try the grammar at every character position;
// after a phrase go on right after it, after a failure one whole character
// further on. This loop gives the same result while trying the grammar only
// at the starts the finder gives. That is exact because every position where
// the grammar succeeds is such a start, and every start is an ASCII byte: the
// plain loop steps over the bytes of a multi-byte character together, but
// those are never ASCII, so it visits every start too, and a failed attempt
// at one of them moves it on by exactly that one byte.
//
// Flattened: the loop, the search for starts and the whole grammar entry make
// one function, in which the intermediate replies of the rules fold away.
//
// Returns false when on_phrase asked to stop.
template <class Entry, class Mode>
[[gnu::flatten]] bool scan_loop(std::string_view text, const StartSearch& search, std::size_t window_blocks,
                                PhraseSink on_phrase) {
    StartFinder<Entry::prefixes> starts(text, search.mark, window_blocks);
    std::size_t pos = 0;
    for (;;) {
        const Start start = starts.next(pos);
        if (start.pos >= text.size()) return true;
        if (Mode::may_begin(text, start.pos)) {
            Input in{text, start.pos};
            Reply<HumanDateExpr> reply = Entry::read_at(in, start.kinds);
            if (reply && in.pos > start.pos && Mode::may_end(text, in.pos)) {
                if (!on_phrase(PhraseMatch{std::move(*reply), start.pos, in.pos})) return false;
                pos = in.pos;
                continue;
            }
        }
        pos = start.pos + 1;
    }
}

// The scan in the given mode, with the given search and a window of
// `window_blocks` blocks (the core scans with the fastest search and the
// widest window; the tests and benchmarks hold the others to it).
template <class Entry>
bool scan_with(std::string_view text, ScanMode mode, const StartSearch& search, std::size_t window_blocks,
               PhraseSink on_phrase) {
    switch (mode) {
        case ScanMode::WholeWords:
            return scan_loop<Entry, WholeWordsMode>(text, search, window_blocks, on_phrase);
        case ScanMode::Anywhere:
            break;
    }
    return scan_loop<Entry, AnywhereMode>(text, search, window_blocks, on_phrase);
}

}  // namespace quandora::scanning
