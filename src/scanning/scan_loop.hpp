// The scan: a grammar entry tried at the positions where a phrase can begin.
//
// Knows no locale. A language gives it its grammar entry (grammar_entry.hpp):
// the set of four-byte beginnings of its phrases (Entry::prefixes) and its
// ordered choice at a position whose kinds are known (Entry::read_at); a mode
// (modes.hpp) says where a phrase may begin and which to keep.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <string_view>
#include <type_traits>
#include <utility>

#include "../grammar.hpp"
#include "letter_case.hpp"
#include "modes.hpp"
#include "pieces.hpp"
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
// The grammar reads `scanned`, which is the part of `written` from `offset`
// on, as written or folded to lower case; the mode looks at `written`, and
// spans are offsets in it.
//
// Flattened: the loop, the search for starts and the whole grammar entry make
// one function, in which the intermediate replies of the rules fold away.
//
// Returns false when on_phrase asked to stop.
//
// Limited, it tries the starts before `start_limit` only, and returns its
// next position once no start is left, or scan_stopped. Only the pieces that
// reader mode cuts short of their end (scan_reading) need that; it is a loop
// of its own because the limit, held through the loop beside the text's
// size, made the grammar's code inlined there run about 2 % more
// instructions.
inline constexpr std::size_t scan_stopped = std::string_view::npos;

template <class Language, class Mode, bool Limited = false>
[[gnu::flatten]] auto scan_loop(std::string_view written, std::size_t offset, std::string_view scanned,
                                const StartSearch& search, std::size_t window_blocks, PhraseSink on_phrase,
                                std::size_t start_limit = 0) -> std::conditional_t<Limited, std::size_t, bool> {
    using Entry = typename Language::Entry;
    StartFinder<Entry::prefixes> starts(scanned, search, window_blocks);
    const std::size_t limit = Limited ? std::min(start_limit, scanned.size()) : scanned.size();
    std::size_t pos = 0;
    // Filled in place by each phrase found (Entry::read_into says why).
    PhraseMatch match;
    for (;;) {
        const Start start = starts.next(pos);
        if (start.pos >= limit) {
            if constexpr (Limited) return pos;
            else return true;
        }
        if (Mode::may_begin(written, offset + start.pos)) {
            Input in{scanned, start.pos};
            if (Entry::read_into(in, start.kinds, match.expr) && in.pos > start.pos) {
                match.start = offset + start.pos;
                match.end = offset + in.pos;
                const Verdict verdict = Mode::template judge<Language>(written, offset, scanned, match);
                if (verdict == Verdict::Keep && !on_phrase(match)) {
                    if constexpr (Limited) return scan_stopped;
                    else return false;
                }
                if (verdict != Verdict::Retry) {
                    pos = in.pos;
                    continue;
                }
            }
        }
        pos = start.pos + 1;
    }
}

// Reader mode scans a copy of the text folded to lower case, a piece at a
// time so that the copy stays small: each piece ends just after a byte that
// no phrase holds (pieces.hpp), and grows while it holds none. A piece grows
// by folding only what is added and looking for such a byte only there: a
// text with no such byte for long (phrases glued together) would otherwise be
// folded and searched over again at every growth. The tests hold smaller
// pieces to the whole text.
inline constexpr std::size_t reader_piece_size = 64 * 1024;

// A piece that holds no such byte can still be scanned short of its end,
// where the reads that begin there cannot reach its end (combinators::Reach):
// when no run of blanks or digits in its last `margin` bytes is as long as
// this, reads that begin before those bytes end inside the piece. The scan
// then goes on where it stopped, in a new piece, and the copy stays the size
// of a piece: on a long line of phrases alone a copy of the whole line would
// touch as many fresh pages, each a fault, as the line has. PhraseStream
// cuts such a line with the same bound.
inline constexpr std::size_t cut_run_bound = 64;

// The buffer of the folded piece. It is never cleared, as every byte of it is
// folded before it is read, and grows keeping what it holds by realloc, which
// moves the pages of a large buffer instead of copying them: where a piece
// grows to a long text with runs in the way of a cut, a copy at each growth
// would touch twice as much memory as the piece, each page for the first time.
class PieceBuffer {
public:
    char* data() const { return bytes_.get(); }

    void reserve(std::size_t size) {
        if (size <= capacity_) return;
        const std::size_t capacity = std::max(size, 2 * capacity_);
        char* larger = static_cast<char*>(std::realloc(bytes_.get(), capacity));
        if (larger == nullptr) throw std::bad_alloc();
        static_cast<void>(bytes_.release());
        bytes_.reset(larger);
        capacity_ = capacity;
    }

private:
    struct Free {
        void operator()(char* bytes) const { std::free(bytes); }
    };
    std::unique_ptr<char, Free> bytes_;
    std::size_t capacity_ = 0;
};

// Whether `text` holds a run of bytes of `set` at least `length` long.
inline bool holds_run(std::string_view text, const combinators::ByteSet& set, std::size_t length) {
    std::size_t run = 0;
    for (const char c : text) {
        run = set.contains(c) ? run + 1 : 0;
        if (run >= length) return true;
    }
    return false;
}

// How many bytes before its end a text with no byte to end a piece at can be
// cut: reads that begin before the last `margin` bytes end inside it, where
// those bytes hold no run of blanks or digits as long as run_bound; and the
// search sees the whole beginning of a phrase at each start there.
template <class Language>
constexpr std::size_t cut_margin(std::size_t run_bound) {
    return std::max(Language::Entry::reach.bytes_with_runs_shorter_than(run_bound), PrefixSet::length);
}

// Whether the last `margin` bytes of `text` let it be cut before them.
template <class Language>
bool may_cut_before_last(std::string_view text, std::size_t margin, std::size_t run_bound) {
    return text.size() >= margin &&
           !holds_run(text.substr(text.size() - margin), Language::Entry::reach.run_bytes, run_bound);
}

// Reader mode over the phrases that begin in [begin, min(end, start_limit))
// of `written`, reading no further than `end` (see scan_part_until).
// Returns where a scan of the rest goes on from, or scan_stopped.
template <class Language>
std::size_t scan_reading(std::string_view written, std::size_t begin, std::size_t end, std::size_t start_limit,
                         const StartSearch& search, std::size_t window_blocks, PhraseSink on_phrase,
                         std::size_t piece_size = reader_piece_size, std::size_t run_bound = cut_run_bound) {
    using Entry = typename Language::Entry;
    const std::size_t margin = cut_margin<Language>(run_bound);
    const std::size_t starts_end = std::min(end, start_limit);
    PieceBuffer folded;
    while (begin < starts_end) {
        std::size_t length = 0;  // of the piece to scan
        // and where its starts end, when that is short of its end
        std::size_t piece_limit = std::string_view::npos;
        for (std::size_t from = 0, size = piece_size; length == 0; size *= 2) {
            const std::size_t piece_end = std::min(end, begin + size);
            folded.reserve(piece_end - begin);
            const std::size_t at = begin + from;
            letter_case::fold(written.substr(at, piece_end - at), folded.data() + from,
                              at > 0 ? written[at - 1] : '\0');
            const std::string_view piece(folded.data(), piece_end - begin);
            if (piece_end == end) {
                length = piece.size();
            } else if (const std::size_t added = scannable_length<Entry::phrase_bytes>(piece.substr(from))) {
                length = from + added;
            } else if (piece.size() > 2 * margin && may_cut_before_last<Language>(piece, margin, run_bound)) {
                length = piece.size();
                piece_limit = length - margin;
            }
            from = piece.size();
        }
        piece_limit = std::min(piece_limit, start_limit - begin);
        const std::string_view piece(folded.data(), length);
        if (piece_limit >= length) {
            if (!scan_loop<Language, ReaderMode>(written, begin, piece, search, window_blocks, on_phrase))
                return scan_stopped;
            begin += length;
            continue;
        }
        const std::size_t next = scan_loop<Language, ReaderMode, true>(written, begin, piece, search, window_blocks,
                                                                       on_phrase, piece_limit);
        if (next == scan_stopped) return scan_stopped;
        // No start lies between the loop's next position and the limit.
        begin += std::max(next, piece_limit);
    }
    return begin;
}

// The phrases that begin in [begin, end) of `text`, in the given mode, with
// the given search and a window of `window_blocks` blocks (the core scans
// with the fastest search and the widest window; the tests and benchmarks
// hold the others to it). `end` is the end of the text, or lies just after a
// byte that no phrase holds (pieces.hpp), so that no reading passes it; the
// modes see the text around the part, as far as it goes.
template <class Language>
bool scan_part(std::string_view text, std::size_t begin, std::size_t end, ScanMode mode, const StartSearch& search,
               std::size_t window_blocks, PhraseSink on_phrase) {
    const std::string_view part = text.substr(begin, end - begin);
    switch (mode) {
        case ScanMode::WholeWords:
            return scan_loop<Language, WholeWordsMode>(text, begin, part, search, window_blocks, on_phrase);
        case ScanMode::Reader:
            return scan_reading<Language>(text, begin, end, end, search, window_blocks, on_phrase) != scan_stopped;
        case ScanMode::Anywhere:
            break;
    }
    return scan_loop<Language, AnywhereMode>(text, begin, part, search, window_blocks, on_phrase);
}

// The phrases that begin in [begin, start_limit) of `text`, reading no
// further than `end`: for a caller that cuts a text with no byte to end a
// part at, where no read that begins before start_limit reaches `end`
// (may_cut_before_last). Returns where a scan of the rest goes on from, at or
// after start_limit, or scan_stopped.
template <class Language>
std::size_t scan_part_until(std::string_view text, std::size_t begin, std::size_t end, std::size_t start_limit,
                            ScanMode mode, const StartSearch& search, std::size_t window_blocks,
                            PhraseSink on_phrase) {
    const std::string_view part = text.substr(begin, end - begin);
    std::size_t next = 0;
    switch (mode) {
        case ScanMode::WholeWords:
            next = scan_loop<Language, WholeWordsMode, true>(text, begin, part, search, window_blocks, on_phrase,
                                                             start_limit - begin);
            break;
        case ScanMode::Reader:
            return scan_reading<Language>(text, begin, end, start_limit, search, window_blocks, on_phrase);
        case ScanMode::Anywhere:
            next = scan_loop<Language, AnywhereMode, true>(text, begin, part, search, window_blocks, on_phrase,
                                                           start_limit - begin);
            break;
    }
    if (next == scan_stopped) return scan_stopped;
    return begin + std::max(next, start_limit - begin);
}

// The whole text.
template <class Language>
bool scan_with(std::string_view text, ScanMode mode, const StartSearch& search, std::size_t window_blocks,
               PhraseSink on_phrase) {
    return scan_part<Language>(text, 0, text.size(), mode, search, window_blocks, on_phrase);
}

}  // namespace quandora::scanning
