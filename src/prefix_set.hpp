// The three-byte beginnings a phrase can have, built at compile time from a
// grammar's own keyword tables, and the fast search for them that lets the
// scanner skip the positions where no phrase can begin.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

#include "combinators.hpp"

namespace quandora::prefixes {

// A set of three-byte strings, each tagged with up to eight kinds (the bits of
// a byte): a grammar tags each member with the kinds of phrase that can begin
// with it. Kept as the distinct first-two-byte pairs, each with the kinds of
// every third byte.
class PrefixSet {
public:
    using Kinds = std::uint8_t;
    static constexpr std::size_t length = 3;
    static constexpr std::size_t max_pairs = 32;

    struct Pair {
        unsigned char first = 0;
        unsigned char second = 0;
        std::array<Kinds, 256> third{};
    };

    // Every text that begins with `word` (at least three bytes long), as kind 1.
    constexpr PrefixSet& add(std::string_view word) {
        // A shorter word needs to be told what may follow it; a compile-time
        // evaluation that reaches this throw fails to compile.
        if (word.size() < length) throw "a word shorter than the prefix needs its followers";
        pair_for(word[0], word[1]).third[byte(word[2])] |= 1;
        return *this;
    }

    // Every text that begins with `word` followed by a byte of `followers` (a
    // set with a constexpr `contains(char)`); only a two-byte word needs them.
    template <class Followers>
    constexpr PrefixSet& add(std::string_view word, Followers followers) {
        if (word.size() >= length) return add(word);
        if (word.size() != length - 1) throw "a word shorter than two bytes cannot be a prefix";
        Pair& pair = pair_for(word[0], word[1]);
        for (unsigned b = 0; b < 256; ++b)
            if (followers.contains(static_cast<char>(b))) pair.third[b] |= 1;
        return *this;
    }

    template <std::size_t N>
    constexpr PrefixSet& add(const std::string_view (&words)[N]) {
        for (const std::string_view word : words) add(word);
        return *this;
    }
    template <std::size_t N, class Followers>
    constexpr PrefixSet& add(const std::string_view (&words)[N], Followers followers) {
        for (const std::string_view word : words) add(word, followers);
        return *this;
    }
    template <class T, std::size_t MaxSpellings, std::size_t Rows>
    constexpr PrefixSet& add(const combinators::Words<T, MaxSpellings> (&table)[Rows]) {
        for (const auto& row : table)
            for (const std::string_view spelling : row.spellings) add(spelling);
        return *this;
    }

    // Every member of `other` too, tagged with `kinds` (besides any kinds it
    // has here already).
    constexpr PrefixSet& add(const PrefixSet& other, Kinds kinds = 1) {
        for (std::size_t i = 0; i < other.count_; ++i) {
            const Pair& theirs = other.pairs_[i];
            Pair& ours = pair_for(static_cast<char>(theirs.first), static_cast<char>(theirs.second));
            for (unsigned b = 0; b < 256; ++b)
                if (theirs.third[b]) ours.third[b] |= kinds;
        }
        return *this;
    }

    // The kinds of the member that `rest` begins with; none when it begins
    // with no member, and fewer than three bytes never do.
    constexpr Kinds kinds_at(std::string_view rest) const {
        if (rest.size() < length) return 0;
        for (std::size_t i = 0; i < count_; ++i) {
            const Pair& pair = pairs_[i];
            if (byte(rest[0]) == pair.first && byte(rest[1]) == pair.second) return pair.third[byte(rest[2])];
        }
        return 0;
    }
    constexpr bool admits(std::string_view rest) const { return kinds_at(rest) != 0; }

    // Whether every byte that can begin a member is ASCII. The scanner relies
    // on it: an ASCII byte is never inside a multi-byte character, so any
    // position it jumps to is one the character-by-character loop visits too.
    constexpr bool begins_only_with_ascii() const {
        for (std::size_t i = 0; i < count_; ++i)
            if (pairs_[i].first >= 0x80) return false;
        return true;
    }

    constexpr std::size_t pair_count() const { return count_; }
    constexpr std::size_t first_byte_count() const {
        std::size_t count = 0;
        for (std::size_t i = 0; i < count_; ++i) {
            bool seen = false;
            for (std::size_t j = 0; j < i; ++j) seen = seen || pairs_[j].first == pairs_[i].first;
            count += !seen;
        }
        return count;
    }
    constexpr const Pair& pair(std::size_t i) const { return pairs_[i]; }

private:
    static constexpr unsigned char byte(char c) { return static_cast<unsigned char>(c); }

    constexpr Pair& pair_for(char first, char second) {
        for (std::size_t i = 0; i < count_; ++i)
            if (pairs_[i].first == byte(first) && pairs_[i].second == byte(second)) return pairs_[i];
        if (count_ == max_pairs) throw "too many distinct two-byte beginnings";
        pairs_[count_] = Pair{byte(first), byte(second), {}};
        return pairs_[count_++];
    }

    std::array<Pair, max_pairs> pairs_{};
    std::size_t count_ = 0;
};

// Finds the first position at or after `pos` where a member of the set
// begins, or text.size() when there is none. Exact: it never skips a member
// and never stops where there is none.
using FindStart = std::size_t (*)(std::string_view text, std::size_t pos);

// ---- the search --------------------------------------------------------------

// The third bytes of a pair that carry some kind, as a list to unroll over.
struct ByteList {
    std::array<unsigned char, 256> bytes{};
    std::size_t size = 0;
};

constexpr ByteList third_bytes_of(const PrefixSet::Pair& pair) {
    ByteList list;
    for (unsigned b = 0; b < 256; ++b)
        if (pair.third[b]) list.bytes[list.size++] = static_cast<unsigned char>(b);
    return list;
}

// Lookup tables for testing one position: first byte -> row, (row, second
// byte) -> pair, (pair, third byte) -> kinds. Row and pair 0 mean "none", so a
// position is tested with three loads and no branch.
template <const PrefixSet& Set>
struct ScalarTables {
    std::array<std::uint8_t, 256> row_of_first{};
    std::array<std::array<std::uint8_t, 256>, Set.first_byte_count() + 1> pair_of_second{};
    std::array<std::array<PrefixSet::Kinds, 256>, Set.pair_count() + 1> kinds_of_third{};

    constexpr ScalarTables() {
        std::size_t rows = 0;
        for (std::size_t i = 0; i < Set.pair_count(); ++i) {
            const auto& pair = Set.pair(i);
            if (row_of_first[pair.first] == 0) row_of_first[pair.first] = static_cast<std::uint8_t>(++rows);
            pair_of_second[row_of_first[pair.first]][pair.second] = static_cast<std::uint8_t>(i + 1);
            kinds_of_third[i + 1] = pair.third;
        }
    }

    // Three bytes must be readable at p.
    constexpr PrefixSet::Kinds kinds_at(const unsigned char* p) const {
        return kinds_of_third[pair_of_second[row_of_first[p[0]]][p[1]]][p[2]];
    }
    constexpr bool admits(const unsigned char* p) const { return kinds_at(p) != 0; }

    constexpr PrefixSet::Kinds kinds_at(std::string_view rest) const {
        if (rest.size() < PrefixSet::length) return 0;
        return kinds_at(reinterpret_cast<const unsigned char*>(rest.data()));
    }
};

template <const PrefixSet& Set>
inline constexpr ScalarTables<Set> scalar_tables{};

// Portable search: eight positions' tests are gathered into a mask before any
// branch, so the branch is taken about once per candidate rather than once
// per byte.
template <const PrefixSet& Set>
std::size_t find_start_scalar(std::string_view text, std::size_t pos) {
    static_assert(Set.begins_only_with_ascii());
    constexpr const ScalarTables<Set>& tables = scalar_tables<Set>;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    constexpr std::size_t lookahead = PrefixSet::length - 1;
    for (; pos + 8 + lookahead <= n; pos += 8) {
        unsigned mask = 0;
        for (unsigned i = 0; i < 8; ++i) mask |= unsigned{tables.admits(p + pos + i)} << i;
        if (mask) return pos + static_cast<std::size_t>(std::countr_zero(mask));
    }
    for (; pos + lookahead < n; ++pos)
        if (tables.admits(p + pos)) return pos;
    return n;
}

}  // namespace quandora::prefixes

#if defined(__SSE2__)
#include <emmintrin.h>

namespace quandora::prefixes {

// SSE2 search: sixteen positions at a time. For each two-byte pair of the set,
// the bytes at offsets 0, 1 and 2 are compared with it and its third bytes;
// identical comparisons of different pairs are merged by the compiler. Pairs
// whose third-byte set is large skip the third comparison in the vector and
// have it made by the table lookup instead.
namespace sse2 {

inline constexpr std::size_t max_listed_third_bytes = 8;

template <const PrefixSet& Set>
constexpr bool some_third_bytes_unlisted() {
    for (std::size_t i = 0; i < Set.pair_count(); ++i)
        if (third_bytes_of(Set.pair(i)).size > max_listed_third_bytes) return true;
    return false;
}

// The helpers are forced inline: out of line, every vector would pass through
// memory and the search would be no faster than the portable one.
template <unsigned char Byte>
[[gnu::always_inline]] inline __m128i equal_to(__m128i bytes) {
    return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(Byte)));
}

template <const ByteList& Thirds, std::size_t... T>
[[gnu::always_inline]] inline __m128i any_of(__m128i b2, std::index_sequence<T...>) {
    __m128i hits = _mm_setzero_si128();
    ((hits = _mm_or_si128(hits, equal_to<Thirds.bytes[T]>(b2))), ...);
    return hits;
}

template <const PrefixSet& Set, std::size_t I>
inline constexpr ByteList third_bytes = third_bytes_of(Set.pair(I));

template <const PrefixSet& Set, std::size_t I>
[[gnu::always_inline]] inline __m128i pair_hits(__m128i b0, __m128i b1, __m128i b2) {
    constexpr const PrefixSet::Pair& pair = Set.pair(I);
    const __m128i head = _mm_and_si128(equal_to<pair.first>(b0), equal_to<pair.second>(b1));
    constexpr std::size_t third_count = third_bytes<Set, I>.size;
    if constexpr (third_count > max_listed_third_bytes) {
        return head;
    } else {
        return _mm_and_si128(
            head, any_of<third_bytes<Set, I>>(b2, std::make_index_sequence<third_count>{}));
    }
}

template <const PrefixSet& Set, std::size_t... I>
[[gnu::always_inline]] inline __m128i all_pair_hits(__m128i b0, __m128i b1, __m128i b2,
                                                     std::index_sequence<I...>) {
    __m128i hits = _mm_setzero_si128();
    ((hits = _mm_or_si128(hits, pair_hits<Set, I>(b0, b1, b2))), ...);
    return hits;
}

template <const PrefixSet& Set>
[[gnu::always_inline]] inline unsigned block_hits(const unsigned char* p) {
    const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
    const __m128i b2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 2));
    const __m128i hits =
        all_pair_hits<Set>(b0, b1, b2, std::make_index_sequence<Set.pair_count()>{});
    return static_cast<unsigned>(_mm_movemask_epi8(hits));
}

}  // namespace sse2

template <const PrefixSet& Set>
std::size_t find_start_sse2(std::string_view text, std::size_t pos) {
    static_assert(Set.begins_only_with_ascii());
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    constexpr std::size_t lookahead = PrefixSet::length - 1;
    for (; pos + 16 + lookahead <= n; pos += 16) {
        unsigned hits = sse2::block_hits<Set>(p + pos);
        if constexpr (sse2::some_third_bytes_unlisted<Set>()) {
            // Positions let through on two bytes alone are tested exactly.
            for (; hits; hits &= hits - 1) {
                const std::size_t at = pos + static_cast<std::size_t>(std::countr_zero(hits));
                if (scalar_tables<Set>.admits(p + at)) return at;
            }
        } else if (hits) {
            return pos + static_cast<std::size_t>(std::countr_zero(hits));
        }
    }
    // The last few positions: the portable search reads no byte past the end.
    return find_start_scalar<Set>(text, pos);
}

}  // namespace quandora::prefixes
#endif
