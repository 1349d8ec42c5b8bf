// The four-byte beginnings a phrase can have, built at compile time from a
// grammar's own keyword tables, and the exact test of one position against
// them. The searches that test many positions at once are in markers.hpp.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "../combinators.hpp"

namespace quandora::scanning {

using combinators::ByteSet;

constexpr ByteSet any_byte() {
    ByteSet set;
    set.members.fill(true);
    return set;
}

// A set of four-byte strings, each tagged with up to eight kinds (the bits of
// a byte): a grammar tags each member with the kinds of phrase that can begin
// with it. Kept as the distinct first-three-byte heads, each with the kinds of
// every fourth byte.
class PrefixSet {
public:
    using Kinds = std::uint8_t;
    static constexpr std::size_t length = 4;
    static constexpr std::size_t max_heads = 64;

    struct Head {
        std::array<unsigned char, length - 1> bytes{};
        std::array<Kinds, 256> fourth{};
    };

    // Every text that begins with `keyword` and goes on, where the keyword is
    // shorter than four bytes, with a byte of each of `followers` in turn; a
    // position that neither covers may hold any byte. Tagged as kind 1.
    //
    // A keyword of one or two bytes with nothing said about what follows would
    // stand for too many beginnings to be of use; the evaluation throws, which
    // at compile time is an error.
    constexpr PrefixSet& add(std::string_view keyword, std::initializer_list<ByteSet> followers = {}) {
        std::array<ByteSet, length> at{};
        const ByteSet* follower = followers.begin();
        for (std::size_t i = 0; i < length; ++i) {
            if (i < keyword.size()) {
                at[i].members[byte(keyword[i])] = true;
            } else if (follower != followers.end()) {
                at[i] = *follower++;
            } else {
                at[i] = any_byte();
            }
        }
        for (unsigned b0 = 0; b0 < 256; ++b0) {
            if (!at[0].members[b0]) continue;
            for (unsigned b1 = 0; b1 < 256; ++b1) {
                if (!at[1].members[b1]) continue;
                for (unsigned b2 = 0; b2 < 256; ++b2) {
                    if (!at[2].members[b2]) continue;
                    Head& head = head_for({static_cast<unsigned char>(b0), static_cast<unsigned char>(b1),
                                           static_cast<unsigned char>(b2)});
                    for (unsigned b3 = 0; b3 < 256; ++b3)
                        if (at[3].members[b3]) head.fourth[b3] |= 1;
                }
            }
        }
        return *this;
    }

    template <std::size_t N>
    constexpr PrefixSet& add(const std::string_view (&keywords)[N], std::initializer_list<ByteSet> followers = {}) {
        for (const std::string_view keyword : keywords) add(keyword, followers);
        return *this;
    }
    template <class T, std::size_t MaxSpellings, std::size_t Rows>
    constexpr PrefixSet& add(const combinators::KeywordRow<T, MaxSpellings> (&table)[Rows]) {
        for (const auto& row : table)
            for (const std::string_view spelling : row.spellings) add(spelling);
        return *this;
    }

    // Every member of `other` too, tagged with `kinds` (besides any kinds it
    // has here already).
    constexpr PrefixSet& add(const PrefixSet& other, Kinds kinds) {
        for (std::size_t i = 0; i < other.count_; ++i) {
            const Head& theirs = other.heads_[i];
            Head& ours = head_for(theirs.bytes);
            for (unsigned b = 0; b < 256; ++b)
                if (theirs.fourth[b]) ours.fourth[b] |= kinds;
        }
        return *this;
    }

    // The kinds of the member that `rest` begins with, none when it begins
    // with no member. With fewer than four bytes left, the kinds of every
    // member that begins with those bytes: a phrase that ends within them
    // began with a keyword shorter than four bytes, and every text that goes
    // on from such a keyword is a member (add), whatever stands after it.
    // The first byte alone would do too, but let the grammar be tried at
    // most of the last three positions of a text, which in a short message
    // cost more than the rest of its scan.
    constexpr Kinds kinds_at(std::string_view rest) const {
        if (rest.empty()) return 0;
        Kinds kinds = 0;
        for (std::size_t i = 0; i < count_; ++i) {
            const Head& head = heads_[i];
            if (rest.size() < length) {
                bool begins_with_rest = true;
                for (std::size_t k = 0; k < rest.size(); ++k)
                    begins_with_rest = begins_with_rest && head.bytes[k] == byte(rest[k]);
                if (begins_with_rest)
                    for (const Kinds k : head.fourth) kinds |= k;
            } else if (head.bytes[0] == byte(rest[0]) && head.bytes[1] == byte(rest[1]) &&
                       head.bytes[2] == byte(rest[2])) {
                return head.fourth[byte(rest[3])];
            }
        }
        return kinds;
    }

    // Whether every byte that can begin a member is ASCII. The scanner relies
    // on it: an ASCII byte is never inside a multi-byte character, so any
    // position it jumps to is one the character-by-character loop visits too.
    constexpr bool begins_only_with_ascii() const {
        for (std::size_t i = 0; i < count_; ++i)
            if (heads_[i].bytes[0] >= 0x80) return false;
        return true;
    }

    constexpr std::size_t head_count() const { return count_; }
    constexpr const Head& head(std::size_t i) const { return heads_[i]; }

private:
    static constexpr unsigned char byte(char c) { return static_cast<unsigned char>(c); }

    constexpr Head& head_for(const std::array<unsigned char, length - 1>& bytes) {
        for (std::size_t i = 0; i < count_; ++i)
            if (heads_[i].bytes == bytes) return heads_[i];
        if (count_ == max_heads) throw "too many distinct three-byte heads";
        heads_[count_] = Head{bytes, {}};
        return heads_[count_++];
    }

    std::array<Head, max_heads> heads_{};
    std::size_t count_ = 0;
};

// ---- testing one position ----------------------------------------------------

// Numbers the distinct values of a key over the heads, from 1, in order of
// first appearance; 0 is left for "none".
template <std::size_t N, class Key>
constexpr std::size_t count_distinct(const PrefixSet& set, Key key) {
    std::array<decltype(key(set.head(0))), N> seen{};
    std::size_t count = 0;
    for (std::size_t i = 0; i < set.head_count(); ++i) {
        bool found = false;
        for (std::size_t j = 0; j < count; ++j) found = found || seen[j] == key(set.head(i));
        if (!found) seen[count++] = key(set.head(i));
    }
    return count;
}

// Tables that test one position with four dependent loads and no branch:
// byte 0 -> row, (row, byte 1) -> pair, (pair, byte 2) -> head, (head,
// byte 3) -> kinds. Row, pair and head 0 mean "none".
template <const PrefixSet& Set>
struct ScalarTables {
    static constexpr std::size_t rows = count_distinct<PrefixSet::max_heads>(
        Set, [](const PrefixSet::Head& h) { return h.bytes[0]; });
    static constexpr std::size_t pairs = count_distinct<PrefixSet::max_heads>(
        Set, [](const PrefixSet::Head& h) { return std::pair(h.bytes[0], h.bytes[1]); });

    std::array<std::uint8_t, 256> row_of_first{};
    std::array<std::array<std::uint8_t, 256>, rows + 1> pair_of_second{};
    std::array<std::array<std::uint8_t, 256>, pairs + 1> head_of_third{};
    std::array<std::array<PrefixSet::Kinds, 256>, Set.head_count() + 1> kinds_of_fourth{};
    // For the last three positions of a text: the kinds of every member
    // under a row, a pair and a head.
    std::array<PrefixSet::Kinds, rows + 1> kinds_of_row{};
    std::array<PrefixSet::Kinds, pairs + 1> kinds_of_pair{};
    std::array<PrefixSet::Kinds, Set.head_count() + 1> kinds_of_head{};

    constexpr ScalarTables() {
        std::size_t row_count = 0;
        std::size_t pair_count = 0;
        for (std::size_t i = 0; i < Set.head_count(); ++i) {
            const PrefixSet::Head& head = Set.head(i);
            const auto [b0, b1, b2] = head.bytes;
            if (row_of_first[b0] == 0) row_of_first[b0] = static_cast<std::uint8_t>(++row_count);
            std::uint8_t& pair = pair_of_second[row_of_first[b0]][b1];
            if (pair == 0) pair = static_cast<std::uint8_t>(++pair_count);
            head_of_third[pair][b2] = static_cast<std::uint8_t>(i + 1);
            kinds_of_fourth[i + 1] = head.fourth;
            for (const PrefixSet::Kinds k : head.fourth) kinds_of_head[i + 1] |= k;
            kinds_of_pair[pair] |= kinds_of_head[i + 1];
            kinds_of_row[row_of_first[b0]] |= kinds_of_head[i + 1];
        }
    }

    // Four bytes must be readable at p.
    constexpr PrefixSet::Kinds kinds_at(const unsigned char* p) const {
        return kinds_of_fourth[head_of_third[pair_of_second[row_of_first[p[0]]][p[1]]][p[2]]][p[3]];
    }

    // The same as Set.kinds_at(rest).
    constexpr PrefixSet::Kinds kinds_at(std::string_view rest) const {
        const auto* p = reinterpret_cast<const unsigned char*>(rest.data());
        switch (rest.size()) {
            case 0:
                return 0;
            case 1:
                return kinds_of_row[row_of_first[p[0]]];
            case 2:
                return kinds_of_pair[pair_of_second[row_of_first[p[0]]][p[1]]];
            case 3:
                return kinds_of_head[head_of_third[pair_of_second[row_of_first[p[0]]][p[1]]][p[2]]];
            default:
                return kinds_at(p);
        }
    }
};

template <const PrefixSet& Set>
inline constexpr ScalarTables<Set> scalar_tables{};

}  // namespace quandora::scanning
