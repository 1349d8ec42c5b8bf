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

    StartFinder(std::string_view text, const StartSearch& search, std::size_t window_blocks = max_window_blocks)
        : text_(text),
          mark_(search.mark),
          mark_short_(search.mark_short),
          window_blocks_(std::clamp<std::size_t>(window_blocks, 1, max_window_blocks)) {}

    // The first start at or after `pos`, or {text.size(), 0}.
    Start next(std::size_t pos) {
        for (;;) {
            if (pos < begin_ || pos >= end_) {
                if (!mark_from(pos)) return next_in_last(pos);
            }
            while (listed_ < count_ && begin_ + offsets_[listed_] < pos) ++listed_;
            if (listed_ < count_) return {begin_ + offsets_[listed_], kinds_[listed_]};
            pos = end_;
        }
    }

private:
    static constexpr const ScalarTables<Set>& exact = scalar_tables<Set>;

    // Marks the window that begins at pos, tests each mark and lists the
    // starts; false when no position with a whole lookahead is left. Fewer
    // than a block's positions are marked by the marker's short form.
    bool mark_from(std::size_t pos) {
        const std::size_t size = text_.size();
        if (pos + lookahead >= size) return false;
        const auto* text = reinterpret_cast<const unsigned char*>(text_.data());
        std::size_t blocks = 1;
        if (pos + 64 + lookahead <= size) {
            blocks = std::min(window_blocks_, (size - lookahead - pos) / 64);
            mark_(text + pos, blocks, masks_.data());
            if (blocks == 1) list_block_starts(text + pos, 64);
            else list_starts(text + pos, blocks, 64 * blocks);
            end_ = pos + 64 * blocks;
        } else {
            end_ = size - lookahead;
            masks_[0] = mark_short_(text + pos, end_ - pos);
            list_block_starts(text + pos, end_ - pos);
        }
        begin_ = pos;
        return true;
    }

    // Lists the marks of `blocks` blocks at `window`, the first `length`
    // positions of which are the text's own, that are starts. Every mark is
    // written to the list and kept only if it is a start, so that the test
    // is not followed by a branch on its outcome.
    //
    // Only the blocks that hold a mark are visited, found from one word with
    // a bit for each: in real text half the blocks or more hold none (the
    // fortunes 48 %, Debian's manuals 63 %), in no order the processor could
    // foresee, and a test of each block for a mark was a branch it often
    // guessed wrong. (Taking the first two marks of each block as there, to
    // spare the loop's end too, was slower: in real text most blocks that
    // hold a mark hold just one.)
    void list_starts(const unsigned char* window, std::size_t blocks, std::size_t length) {
        static_assert(max_window_blocks <= 64, "a bit of one word for each block of a window");
        std::uint64_t marked = 0;  // bit b: block b holds a mark
        for (std::size_t b = 0; b < blocks; ++b) marked |= std::uint64_t{masks_[b] != 0} << b;
        std::size_t count = 0;
        for (; marked != 0; marked &= marked - 1) {
            const std::size_t block = static_cast<std::size_t>(std::countr_zero(marked));
            std::uint64_t mask = masks_[block];
            do {
                const std::size_t at = 64 * block + static_cast<std::size_t>(std::countr_zero(mask));
                if (at >= length) break;
                const PrefixSet::Kinds kinds = exact.kinds_at(window + at);
                offsets_[count] = static_cast<std::uint16_t>(at);
                kinds_[count] = kinds;
                count += kinds != 0;
                mask &= mask - 1;
            } while (mask != 0);
        }
        count_ = count;
        listed_ = 0;
    }

    // The same for a window of one block, the first `length` positions of
    // which are the text's own, with a branch on each test: all there is of
    // a short message, and the end of any text. Written without one, each
    // entry's place in the list depends on every test before it, and the
    // scan's first look at the list waits until the processor knows where
    // all of them went. Over a window of many blocks that wait is paid once
    // and the branch's wrong guesses would be paid at every mark (the scan
    // of the fortunes ran at 0.76 of its speed with them); over one block it
    // is the other way round: the scan of a chat message with two starts
    // ("festa no sábado") takes two thirds of the time it took without the
    // branch, that of real short texts about 0.85, and longer ones lose
    // nothing.
    void list_block_starts(const unsigned char* window, std::size_t length) {
        std::size_t count = 0;
        for (std::uint64_t mask = masks_[0]; mask != 0; mask &= mask - 1) {
            const std::size_t at = static_cast<std::size_t>(std::countr_zero(mask));
            if (at >= length) break;
            if (const PrefixSet::Kinds kinds = exact.kinds_at(window + at)) {
                offsets_[count] = static_cast<std::uint16_t>(at);
                kinds_[count] = kinds;
                ++count;
            }
        }
        count_ = count;
        listed_ = 0;
    }

    // The last positions, short of a lookahead, tested one by one with the
    // test that looks at no more than the bytes left.
    Start next_in_last(std::size_t pos) const {
        const std::size_t size = text_.size();
        for (; pos < size; ++pos)
            if (const PrefixSet::Kinds kinds = exact.kinds_at(text_.substr(pos))) return {pos, kinds};
        return {size, 0};
    }

    std::string_view text_;
    MarkStarts mark_;
    MarkShort mark_short_;
    std::size_t window_blocks_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;  // of the positions listed, from begin_
    std::array<std::uint64_t, max_window_blocks> masks_;
    // The starts of the window, in order: their places in it and their kinds.
    std::array<std::uint16_t, 64 * max_window_blocks> offsets_;
    std::array<PrefixSet::Kinds, 64 * max_window_blocks> kinds_;
    std::size_t count_ = 0;
    std::size_t listed_ = 0;  // the first start not yet passed
};

}  // namespace quandora::scanning
