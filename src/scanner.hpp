// The scan loop that skips the positions where no phrase can begin.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

#include "quandora/grammar.hpp"
#include "quandora/parse.hpp"

namespace quandora::scanning {

// A position where a phrase can begin, with the kinds of phrase (bits of the
// locale's own choosing) that can begin there; kinds 0 means "none".
struct Start {
    std::size_t pos;
    std::uint8_t kinds;
};

// Sets bit i of masks[w] for every position 64 w + i (w < words) of p where a
// phrase can begin, and possibly for a few others; reads p[0, 64 words + 3).
using MarkStarts = void (*)(const unsigned char* p, std::size_t words, std::uint64_t* masks);

// Finds the starts of a text in order. A window of text is marked at once,
// with no branch per position, and each mark is then tested exactly: the
// branches that remain are about one per mark, rather than one per block of
// positions plus one per mark. The exact test is an object with kinds_at(p),
// for a position with four bytes left, and kinds_at(rest) for any other.
class StartFinder {
public:
    static constexpr std::size_t lookahead = 3;
    static constexpr std::size_t max_window_words = 64;  // 4 KB of text

    StartFinder(std::string_view text, MarkStarts mark, std::size_t window_words = max_window_words)
        : text_(text), mark_(mark), window_words_(std::clamp<std::size_t>(window_words, 1, max_window_words)) {}

    // The first start at or after `pos`, or {text.size(), 0}.
    template <class Exact>
    Start next(std::size_t pos, const Exact& exact) {
        const auto* p = reinterpret_cast<const unsigned char*>(text_.data());
        for (;;) {
            if (pos < begin_ || pos >= begin_ + 64 * marked_words_) {
                if (!mark_from(pos)) return next_in_tail(pos, exact);
            }
            const std::size_t offset = pos - begin_;
            std::size_t w = offset / 64;
            std::uint64_t mask = masks_[w] & (~std::uint64_t{0} << (offset % 64));
            for (;;) {
                while (mask == 0) {
                    if (++w == marked_words_) break;
                    mask = masks_[w];
                }
                if (mask == 0) break;
                const std::size_t at = begin_ + 64 * w + static_cast<std::size_t>(std::countr_zero(mask));
                if (const std::uint8_t kinds = exact.kinds_at(p + at)) return {at, kinds};
                mask &= mask - 1;
            }
            pos = begin_ + 64 * marked_words_;
        }
    }

private:
    // Marks the window that begins at pos; false when fewer than 64 positions
    // with their lookahead are left.
    bool mark_from(std::size_t pos) {
        if (pos + 64 + lookahead > text_.size()) return false;
        const std::size_t words = std::min(window_words_, (text_.size() - lookahead - pos) / 64);
        mark_(reinterpret_cast<const unsigned char*>(text_.data()) + pos, words, masks_.data());
        begin_ = pos;
        marked_words_ = words;
        return true;
    }

    // The last positions, tested one by one. Only the last few, short of a
    // lookahead, need the test that looks at no more than the bytes left;
    // short texts are all tail, so the others take the plain one.
    template <class Exact>
    Start next_in_tail(std::size_t pos, const Exact& exact) const {
        const auto* p = reinterpret_cast<const unsigned char*>(text_.data());
        const std::size_t size = text_.size();
        for (; pos + lookahead < size; ++pos)
            if (const std::uint8_t kinds = exact.kinds_at(p + pos)) return {pos, kinds};
        for (; pos < size; ++pos)
            if (const std::uint8_t kinds = exact.kinds_at(std::string_view(text_.data() + pos, size - pos)))
                return {pos, kinds};
        return {size, 0};
    }

    std::string_view text_;
    MarkStarts mark_;
    std::size_t window_words_;
    std::size_t begin_ = 0;
    std::size_t marked_words_ = 0;
    std::array<std::uint64_t, max_window_words> masks_;
};

// The scan is the plain loop: try the grammar at every character position;
// after a phrase go on right after it, after a failure one whole character
// further on. This loop gives the same result while trying the grammar only
// at the starts the finder gives. That is exact because every position where
// the grammar succeeds is such a start, and every start is an ASCII byte: the
// plain loop steps over the bytes of a multi-byte character together, but
// those are never ASCII, so it visits every start too, and a failed attempt
// at one of them moves it on by exactly that one byte.
//
// `starts.next(pos)` gives the first start at or after pos, and
// `grammar.read_at(in, kinds)` reads at a start with its kinds.
//
// Returns false when on_phrase asked to stop.
template <class Grammar, class Starts>
bool scan_text(const Grammar& grammar, Starts& starts, std::string_view text, PhraseSink on_phrase) {
    std::size_t pos = 0;
    for (;;) {
        const Start start = starts.next(pos);
        if (start.pos >= text.size()) return true;
        Input in{text, start.pos};
        Reply<HumanDateExpr> reply = grammar.read_at(in, start.kinds);
        if (reply && in.pos > start.pos) {
            if (!on_phrase(PhraseMatch{std::move(*reply), start.pos, in.pos})) return false;
            pos = in.pos;
        } else {
            pos = start.pos + 1;
        }
    }
}

}  // namespace quandora::scanning
