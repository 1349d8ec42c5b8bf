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
template <const PrefixSet& Set>
class StartFinder {
public:
    static constexpr std::size_t lookahead = PrefixSet::length - 1;
    static constexpr std::size_t max_window_blocks = 64;  // 4 KB of text

    StartFinder(std::string_view text, MarkStarts mark, std::size_t window_blocks = max_window_blocks)
        : text_(text), mark_(mark), window_blocks_(std::clamp<std::size_t>(window_blocks, 1, max_window_blocks)) {}

    // The first start at or after `pos`, or {text.size(), 0}.
    Start next(std::size_t pos) {
        const auto* p = reinterpret_cast<const unsigned char*>(text_.data());
        for (;;) {
            if (pos < begin_ || pos >= begin_ + 64 * marked_blocks_) {
                if (!mark_from(pos)) return next_in_tail(pos);
            }
            const std::size_t offset = pos - begin_;
            std::size_t b = offset / 64;
            std::uint64_t mask = masks_[b] & (~std::uint64_t{0} << (offset % 64));
            for (;;) {
                while (mask == 0) {
                    if (++b == marked_blocks_) break;
                    mask = masks_[b];
                }
                if (mask == 0) break;
                const std::size_t at = begin_ + 64 * b + static_cast<std::size_t>(std::countr_zero(mask));
                if (const PrefixSet::Kinds kinds = exact.kinds_at(p + at)) return {at, kinds};
                mask &= mask - 1;
            }
            pos = begin_ + 64 * marked_blocks_;
        }
    }

private:
    static constexpr const ScalarTables<Set>& exact = scalar_tables<Set>;

    // Marks the window that begins at pos; false when fewer than 64 positions
    // with their lookahead are left.
    bool mark_from(std::size_t pos) {
        if (pos + 64 + lookahead > text_.size()) return false;
        const std::size_t blocks = std::min(window_blocks_, (text_.size() - lookahead - pos) / 64);
        mark_(reinterpret_cast<const unsigned char*>(text_.data()) + pos, blocks, masks_.data());
        begin_ = pos;
        marked_blocks_ = blocks;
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
};

}  // namespace quandora::scanning
