// The positions of a text where a phrase can begin, found a window of blocks
// at a time.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "markers.hpp"
#include "prefix_set.hpp"

namespace quandora::scanning {

// A position where a phrase can begin, with the kinds of phrase (the bits of
// the grammar entry's alternatives) that can begin there; kinds 0 means "none".
struct Start {
    std::size_t pos;
    PrefixSet::Kinds kinds;
};

// Finds the starts of a text, the members of Set, in order. A window of
// blocks (64 positions each, one bit mask per block) is marked at once, with
// no branch per position, and each mark is then tested exactly: the branches
// that remain are about one per mark, rather than one per block plus one per
// mark.
//
// The marks of a window are tested as soon as it is marked, and the starts
// among them listed in order; asking for the next start then steps along the
// list. Tested on demand, each start hung on the position asked from, which
// comes out of the grammar's reading of the phrase before: in a text dense
// with phrases, the reading of one phrase, the search for the next start and
// its test (four dependent table reads) made one long chain per phrase. A
// step along the list depends only on a comparison, which the processor
// predicts, so the reading of the next phrase can begin while the last one is
// still being read.
template <const PrefixSet& Set>
class StartFinder {
public:
    static constexpr std::size_t lookahead = PrefixSet::length - 1;
    static constexpr std::size_t max_window_blocks = 64;  // 4 KB of text

    StartFinder(std::string_view text, MarkStarts mark, std::size_t window_blocks = max_window_blocks)
        : text_(text), mark_(mark), window_blocks_(std::clamp<std::size_t>(window_blocks, 1, max_window_blocks)) {}

    // The first start at or after `pos`, or {text.size(), 0}.
    Start next(std::size_t pos) {
        for (;;) {
            if (pos < begin_ || pos >= begin_ + 64 * marked_blocks_) {
                if (!mark_from(pos)) return next_in_tail(pos);
            }
            while (listed_ < count_ && begin_ + offsets_[listed_] < pos) ++listed_;
            if (listed_ < count_) return {begin_ + offsets_[listed_], kinds_[listed_]};
            pos = begin_ + 64 * marked_blocks_;
        }
    }

private:
    static constexpr const ScalarTables<Set>& exact = scalar_tables<Set>;

    // Marks the window that begins at pos, tests each mark and lists the
    // starts; false when fewer than 64 positions with their lookahead are
    // left. Every mark is written to the list and kept only if it is a start,
    // so that the test is not followed by a branch on its outcome.
    bool mark_from(std::size_t pos) {
        if (pos + 64 + lookahead > text_.size()) return false;
        const std::size_t blocks = std::min(window_blocks_, (text_.size() - lookahead - pos) / 64);
        const auto* window = reinterpret_cast<const unsigned char*>(text_.data()) + pos;
        mark_(window, blocks, masks_.data());
        std::size_t count = 0;
        for (std::size_t b = 0; b < blocks; ++b) {
            for (std::uint64_t mask = masks_[b]; mask != 0; mask &= mask - 1) {
                const std::size_t at = 64 * b + static_cast<std::size_t>(std::countr_zero(mask));
                const PrefixSet::Kinds kinds = exact.kinds_at(window + at);
                offsets_[count] = static_cast<std::uint16_t>(at);
                kinds_[count] = kinds;
                count += kinds != 0;
            }
        }
        begin_ = pos;
        marked_blocks_ = blocks;
        count_ = count;
        listed_ = 0;
        return true;
    }

    // The last positions, tested one by one. Only the last few, short of a
    // lookahead, need the test that looks at no more than the bytes left;
    // short texts are all tail, so the others take the plain one.
    Start next_in_tail(std::size_t pos) const {
        const auto* p = reinterpret_cast<const unsigned char*>(text_.data());
        const std::size_t size = text_.size();
        for (; pos + lookahead < size; ++pos)
            if (const PrefixSet::Kinds kinds = exact.kinds_at(p + pos)) return {pos, kinds};
        for (; pos < size; ++pos)
            if (const PrefixSet::Kinds kinds = exact.kinds_at(std::string_view(text_.data() + pos, size - pos)))
                return {pos, kinds};
        return {size, 0};
    }

    std::string_view text_;
    MarkStarts mark_;
    std::size_t window_blocks_;
    std::size_t begin_ = 0;
    std::size_t marked_blocks_ = 0;
    std::array<std::uint64_t, max_window_blocks> masks_;
    // The starts of the window, in order: their places in it and their kinds.
    std::array<std::uint16_t, 64 * max_window_blocks> offsets_;
    std::array<PrefixSet::Kinds, 64 * max_window_blocks> kinds_;
    std::size_t count_ = 0;
    std::size_t listed_ = 0;  // the first start not yet passed
};

}  // namespace quandora::scanning
