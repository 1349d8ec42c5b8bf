// The markers: each finds, for a block of 64 positions at a time, where a
// member of a PrefixSet may begin.
//
// A marker sets bit i of masks[b] for every position 64 b + i (b < blocks)
// of p where a member of Set begins, and possibly for a few where none does;
// it reads p[0, 64 blocks + 3). The markers differ only in speed and in how
// many non-members they let through; StartFinder tests each mark exactly.
//
// Each marker has a short form for the end of a text, where fewer than a
// block's positions have their three bytes of lookahead: it marks positions
// [0, count) of p, count < 64, and reads p[0, count + 3) only. A short
// message is all such an end.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "cpu.hpp"
#include "prefix_set.hpp"

namespace quandora::scanning {

// The signatures every marker has.
using MarkStarts = void (*)(const unsigned char* p, std::size_t blocks, std::uint64_t* masks);
using MarkShort = std::uint64_t (*)(const unsigned char* p, std::size_t count);

// A way of marking starts, in both forms, with the name the tests and
// benchmarks show.
struct StartSearch {
    const char* name;
    MarkStarts mark;
    MarkShort mark_short;
};

// Portable, and exact: each position is tested with no branch at all.
template <const PrefixSet& Set>
void mark_portable(const unsigned char* p, std::size_t blocks, std::uint64_t* masks) {
    static_assert(Set.begins_only_with_ascii());
    constexpr const ScalarTables<Set>& tables = scalar_tables<Set>;
    for (std::size_t b = 0; b < blocks; ++b) {
        std::uint64_t mask = 0;
        for (unsigned i = 0; i < 64; ++i) mask |= std::uint64_t{tables.kinds_at(p + 64 * b + i) != 0} << i;
        masks[b] = mask;
    }
}

template <const PrefixSet& Set>
std::uint64_t mark_portable_short(const unsigned char* p, std::size_t count) {
    constexpr const ScalarTables<Set>& tables = scalar_tables<Set>;
    std::uint64_t mask = 0;
    for (std::size_t i = 0; i < count; ++i) mask |= std::uint64_t{tables.kinds_at(p + i) != 0} << i;
    return mask;
}

// The short form of a marker that marks Width positions at a time with
// `mark_vector`: windows of Width positions from the start, the last one
// moved back to end at `count` so that it reads nothing past the text. The
// text is not copied into a padded block: the vector loads of a copy just
// written cannot be served from the stores still in flight (they straddle
// them), and on a chat message that wait cost more than the marking itself.
// Fewer than Width positions are tested one by one.
template <const PrefixSet& Set, std::size_t Width, auto mark_vector>
std::uint64_t mark_short_by_windows(const unsigned char* p, std::size_t count) {
    if (count < Width) return mark_portable_short<Set>(p, count);
    std::uint64_t mask = 0;
    std::size_t at = 0;
    for (; at + Width <= count; at += Width) mask |= std::uint64_t{mark_vector(p + at)} << at;
    if (at < count) mask |= std::uint64_t{mark_vector(p + count - Width)} << (count - Width);
    return mask;
}

// The first two bytes and the union of the third bytes of every head, for the
// SSE2 search, which compares bytes one value at a time.
struct PairWithThirds {
    unsigned char first = 0;
    unsigned char second = 0;
    std::array<unsigned char, 256> thirds{};
    std::size_t third_count = 0;
};

template <const PrefixSet& Set>
struct PairList {
    static constexpr std::size_t size = ScalarTables<Set>::pairs;
    std::array<PairWithThirds, size> pairs{};

    constexpr PairList() {
        std::size_t count = 0;
        for (std::size_t i = 0; i < Set.head_count(); ++i) {
            const auto [b0, b1, b2] = Set.head(i).bytes;
            std::size_t at = 0;
            while (at < count && !(pairs[at].first == b0 && pairs[at].second == b1)) ++at;
            if (at == count) pairs[count++] = PairWithThirds{b0, b1, {}, 0};
            pairs[at].thirds[pairs[at].third_count++] = b2;
        }
    }
};

template <const PrefixSet& Set>
inline constexpr PairList<Set> pair_list{};

}  // namespace quandora::scanning

#if defined(__SSE2__)
#include <emmintrin.h>

namespace quandora::scanning {

// SSE2, part of every x86-64 processor: sixteen positions at a time. For each
// two-byte pair of the set, the bytes at offsets 0, 1 and 2 are compared with
// it and its third bytes; identical comparisons of different pairs are merged
// by the compiler. The fourth byte is left to the exact test.
namespace sse2 {

// Out of line, every vector would pass through memory and the search would be
// no faster than the portable one.
template <unsigned char Byte>
[[gnu::always_inline]] inline __m128i equal_to(__m128i bytes) {
    return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(Byte)));
}

template <const PrefixSet& Set, std::size_t I, std::size_t... T>
[[gnu::always_inline]] inline __m128i any_third(__m128i b2, std::index_sequence<T...>) {
    __m128i hits = _mm_setzero_si128();
    ((hits = _mm_or_si128(hits, equal_to<pair_list<Set>.pairs[I].thirds[T]>(b2))), ...);
    return hits;
}

template <const PrefixSet& Set, std::size_t I>
[[gnu::always_inline]] inline __m128i pair_hits(__m128i b0, __m128i b1, __m128i b2) {
    constexpr PairWithThirds pair = pair_list<Set>.pairs[I];
    const __m128i head = _mm_and_si128(equal_to<pair.first>(b0), equal_to<pair.second>(b1));
    constexpr std::size_t third_count = pair_list<Set>.pairs[I].third_count;
    return _mm_and_si128(head, any_third<Set, I>(b2, std::make_index_sequence<third_count>{}));
}

template <const PrefixSet& Set, std::size_t... I>
[[gnu::always_inline]] inline __m128i all_pair_hits(__m128i b0, __m128i b1, __m128i b2,
                                                     std::index_sequence<I...>) {
    __m128i hits = _mm_setzero_si128();
    ((hits = _mm_or_si128(hits, pair_hits<Set, I>(b0, b1, b2))), ...);
    return hits;
}

// The marks of the sixteen positions at p.
template <const PrefixSet& Set>
[[gnu::always_inline]] inline std::uint16_t marks16(const unsigned char* p) {
    const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
    const __m128i b2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 2));
    const __m128i hits = all_pair_hits<Set>(b0, b1, b2, std::make_index_sequence<pair_list<Set>.size>{});
    return static_cast<std::uint16_t>(_mm_movemask_epi8(hits));
}

}  // namespace sse2

template <const PrefixSet& Set>
void mark_sse2(const unsigned char* p, std::size_t blocks, std::uint64_t* masks) {
    static_assert(Set.begins_only_with_ascii());
    for (std::size_t b = 0; b < blocks; ++b) {
        std::uint64_t mask = 0;
        for (unsigned quarter = 0; quarter < 4; ++quarter)
            mask |= std::uint64_t{sse2::marks16<Set>(p + 64 * b + 16 * quarter)} << (16 * quarter);
        masks[b] = mask;
    }
}

template <const PrefixSet& Set>
[[gnu::flatten]] std::uint64_t mark_sse2_short(const unsigned char* p, std::size_t count) {
    return mark_short_by_windows<Set, 16, sse2::marks16<Set>>(p, count);
}

}  // namespace quandora::scanning
#endif

#if defined(QUANDORA_HAVE_AVX2)
#include <immintrin.h>
#define QUANDORA_HAVE_AVX2_SEARCH 1

namespace quandora::scanning {

// AVX2, chosen at run time where the processor has it: thirty-two positions
// at a time (sixty-four with AVX-512, the same way), by nibble tables. The
// heads are put in eight buckets (one bit each). For each of the four offsets
// there is a table from the low nibble of a byte to the buckets that allow
// some byte with that low nibble there, and one for the high nibble; a
// position may be a member when some bucket allows all four of its bytes.
// Each table lookup is one byte shuffle, so a block costs about thirty
// instructions.
//
// A bucket allows every combination of the nibbles of its heads, so the
// fewer and the more alike the heads in a bucket, the fewer positions are let
// through to the exact test. Heads that share their first two bytes always
// share a bucket; those groups are then merged, two at a time, choosing each
// time the merge that lets through the fewest combinations, until eight are
// left.
struct NibbleTables {
    // [offset][0: low nibble, 1: high nibble][nibble], each table four times,
    // once per 128-bit lane of the widest vector; a narrower one loads the
    // lanes it has.
    std::array<std::array<std::array<std::uint8_t, 64>, 2>, PrefixSet::length> tables{};
};

// The nibbles a group of heads allows at each offset.
struct NibbleSets {
    std::array<std::array<std::uint16_t, 2>, PrefixSet::length> nibbles{};

    constexpr void allow(std::size_t offset, unsigned b) {
        nibbles[offset][0] |= static_cast<std::uint16_t>(1u << (b & 15));
        nibbles[offset][1] |= static_cast<std::uint16_t>(1u << (b >> 4));
    }
    constexpr NibbleSets merged(const NibbleSets& other) const {
        NibbleSets m = *this;
        for (std::size_t o = 0; o < PrefixSet::length; ++o)
            for (std::size_t h = 0; h < 2; ++h) m.nibbles[o][h] |= other.nibbles[o][h];
        return m;
    }
    // How many four-byte strings the group lets through.
    constexpr double combinations() const {
        double count = 1;
        for (const auto& at : nibbles) count *= std::popcount(at[0]) * std::popcount(at[1]);
        return count;
    }
};

template <const PrefixSet& Set>
constexpr NibbleTables nibble_tables() {
    constexpr std::size_t buckets = 8;
    constexpr std::size_t pairs = ScalarTables<Set>::pairs;
    constexpr const auto& tables = scalar_tables<Set>;
    // One group per two-byte pair to begin with.
    std::array<NibbleSets, pairs> groups{};
    for (std::size_t i = 0; i < Set.head_count(); ++i) {
        const PrefixSet::Head& head = Set.head(i);
        const std::size_t pair = tables.pair_of_second[tables.row_of_first[head.bytes[0]]][head.bytes[1]];
        for (std::size_t offset = 0; offset < 3; ++offset) groups[pair - 1].allow(offset, head.bytes[offset]);
        for (unsigned b = 0; b < 256; ++b)
            if (head.fourth[b]) groups[pair - 1].allow(3, b);
    }
    std::array<bool, pairs> alive{};
    alive.fill(true);
    for (std::size_t left = pairs; left > buckets; --left) {
        std::size_t best_a = 0;
        std::size_t best_b = 0;
        double best_cost = -1;
        for (std::size_t a = 0; a < pairs; ++a) {
            for (std::size_t b = a + 1; b < pairs; ++b) {
                if (!alive[a] || !alive[b]) continue;
                const double added = groups[a].merged(groups[b]).combinations() -
                                     groups[a].combinations() - groups[b].combinations();
                if (best_cost < 0 || added < best_cost) {
                    best_cost = added;
                    best_a = a;
                    best_b = b;
                }
            }
        }
        groups[best_a] = groups[best_a].merged(groups[best_b]);
        alive[best_b] = false;
    }
    // Number the groups left as buckets 0 to 7.
    std::array<std::size_t, pairs> bucket_of_group{};
    std::size_t next_bucket = 0;
    for (std::size_t g = 0; g < pairs; ++g)
        if (alive[g]) bucket_of_group[g] = next_bucket++;

    NibbleTables t;
    for (std::size_t g = 0; g < pairs; ++g) {
        if (!alive[g]) continue;
        const auto bit = static_cast<std::uint8_t>(1u << bucket_of_group[g]);
        for (std::size_t offset = 0; offset < PrefixSet::length; ++offset)
            for (std::size_t half = 0; half < 2; ++half)
                for (unsigned nibble = 0; nibble < 16; ++nibble)
                    if (groups[g].nibbles[offset][half] & (1u << nibble))
                        for (std::size_t lane = 0; lane < 4; ++lane)
                            t.tables[offset][half][lane * 16 + nibble] |= bit;
    }
    return t;
}

template <const PrefixSet& Set>
inline constexpr NibbleTables avx2_tables = nibble_tables<Set>();

namespace avx2 {

// The nibble-table marking is written once over the width of its vectors:
// 32 positions for whole blocks, 16 for the short form, whose windows then
// overlap less at the end of a text.
struct Lanes32 {
    using Vector = __m256i;
    static constexpr std::size_t width = 32;
    [[gnu::target("avx2")]] static Vector load(const unsigned char* p) {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    }
    [[gnu::target("avx2")]] static Vector table(const std::array<std::uint8_t, 64>& t) { return load(t.data()); }
    [[gnu::target("avx2")]] static Vector low_nibbles(Vector v) { return _mm256_and_si256(v, _mm256_set1_epi8(0x0F)); }
    [[gnu::target("avx2")]] static Vector high_nibbles(Vector v) {
        return _mm256_and_si256(_mm256_srli_epi16(v, 4), _mm256_set1_epi8(0x0F));
    }
    [[gnu::target("avx2")]] static Vector look_up(Vector table, Vector nibbles) {
        return _mm256_shuffle_epi8(table, nibbles);
    }
    [[gnu::target("avx2")]] static Vector both(Vector a, Vector b) { return _mm256_and_si256(a, b); }
    [[gnu::target("avx2")]] static std::uint32_t nonzero(Vector v) {
        return ~static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, _mm256_setzero_si256())));
    }
};

// The same on the low lane: each table holds its sixteen entries once per
// lane, so its first lane is the whole table.
struct Lanes16 {
    using Vector = __m128i;
    static constexpr std::size_t width = 16;
    [[gnu::target("avx2")]] static Vector load(const unsigned char* p) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    }
    [[gnu::target("avx2")]] static Vector table(const std::array<std::uint8_t, 64>& t) { return load(t.data()); }
    [[gnu::target("avx2")]] static Vector low_nibbles(Vector v) { return _mm_and_si128(v, _mm_set1_epi8(0x0F)); }
    [[gnu::target("avx2")]] static Vector high_nibbles(Vector v) {
        return _mm_and_si128(_mm_srli_epi16(v, 4), _mm_set1_epi8(0x0F));
    }
    [[gnu::target("avx2")]] static Vector look_up(Vector table, Vector nibbles) {
        return _mm_shuffle_epi8(table, nibbles);
    }
    [[gnu::target("avx2")]] static Vector both(Vector a, Vector b) { return _mm_and_si128(a, b); }
    [[gnu::target("avx2")]] static std::uint32_t nonzero(Vector v) {
        return static_cast<std::uint16_t>(~_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128())));
    }
};

// The same on eight positions, for a text too short for sixteen (a message
// of 11 to 18 bytes): each load takes eight bytes, so the four of them read
// no more than eleven (the tables are still loaded whole, by Lanes16). The
// lanes past the eighth, loaded as zero, are not positions of the text, and
// their marks are dropped.
struct Lanes8 : Lanes16 {
    static constexpr std::size_t width = 8;
    [[gnu::target("avx2")]] static Vector load(const unsigned char* p) {
        return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    }
    [[gnu::target("avx2")]] static std::uint32_t nonzero(Vector v) { return Lanes16::nonzero(v) & 0xFF; }
};

// The same on 64 positions, a whole block, with AVX-512 (BW): its byte
// shuffle also works within each 128-bit lane, each of which has the table.
// Where the processor runs a 512-bit instruction as two halves this still
// takes half the instructions of two 256-bit steps; measured on the fortunes
// text, the marking alone ran at 1.6 times the speed of Lanes32.
struct Lanes64 {
    using Vector = __m512i;
    static constexpr std::size_t width = 64;
    [[gnu::target("avx512bw")]] static Vector load(const unsigned char* p) { return _mm512_loadu_si512(p); }
    [[gnu::target("avx512bw")]] static Vector table(const std::array<std::uint8_t, 64>& t) { return load(t.data()); }
    [[gnu::target("avx512bw")]] static Vector low_nibbles(Vector v) {
        return _mm512_and_si512(v, _mm512_set1_epi8(0x0F));
    }
    [[gnu::target("avx512bw")]] static Vector high_nibbles(Vector v) {
        return _mm512_and_si512(_mm512_srli_epi16(v, 4), _mm512_set1_epi8(0x0F));
    }
    [[gnu::target("avx512bw")]] static Vector look_up(Vector table, Vector nibbles) {
        return _mm512_shuffle_epi8(table, nibbles);
    }
    [[gnu::target("avx512bw")]] static Vector both(Vector a, Vector b) { return _mm512_and_si512(a, b); }
    [[gnu::target("avx512bw")]] static std::uint64_t nonzero(Vector v) { return _mm512_test_epi8_mask(v, v); }
};

// The marks of the L::width positions at p: the buckets that allow the byte
// at each of the four offsets, and'ed. The callers are flattened: out of
// line, every vector would pass through memory.
template <const PrefixSet& Set, class L>
[[gnu::target("avx2")]] inline std::uint32_t marks(const unsigned char* p) {
    constexpr const NibbleTables& t = avx2_tables<Set>;
    typename L::Vector allowed{};
    for (std::size_t offset = 0; offset < PrefixSet::length; ++offset) {
        const typename L::Vector bytes = L::load(p + offset);
        const typename L::Vector buckets =
            L::both(L::look_up(L::table(t.tables[offset][0]), L::low_nibbles(bytes)),
                    L::look_up(L::table(t.tables[offset][1]), L::high_nibbles(bytes)));
        allowed = offset == 0 ? buckets : L::both(allowed, buckets);
    }
    return L::nonzero(allowed);
}

// The same steps on Lanes64. A function's instruction set is fixed where it
// is defined, and one whose vectors are 512 bits wide must be built for
// AVX-512, so these steps cannot share the definition above, which AVX2
// callers must be able to inline.
template <const PrefixSet& Set>
[[gnu::target("avx512bw")]] inline std::uint64_t marks64(const unsigned char* p) {
    using L = Lanes64;
    constexpr const NibbleTables& t = avx2_tables<Set>;
    L::Vector allowed{};
    for (std::size_t offset = 0; offset < PrefixSet::length; ++offset) {
        const L::Vector bytes = L::load(p + offset);
        const L::Vector buckets = L::both(L::look_up(L::table(t.tables[offset][0]), L::low_nibbles(bytes)),
                                          L::look_up(L::table(t.tables[offset][1]), L::high_nibbles(bytes)));
        allowed = offset == 0 ? buckets : L::both(allowed, buckets);
    }
    return L::nonzero(allowed);
}

}  // namespace avx2

template <const PrefixSet& Set>
[[gnu::target("avx2"), gnu::flatten]] void mark_avx2(const unsigned char* p, std::size_t blocks, std::uint64_t* masks) {
    static_assert(Set.begins_only_with_ascii());
    for (std::size_t b = 0; b < blocks; ++b) {
        const unsigned char* block = p + 64 * b;
        masks[b] = std::uint64_t{avx2::marks<Set, avx2::Lanes32>(block)} |
                   std::uint64_t{avx2::marks<Set, avx2::Lanes32>(block + 32)} << 32;
    }
}

template <const PrefixSet& Set>
[[gnu::target("avx512bw"), gnu::flatten]] void mark_avx512(const unsigned char* p, std::size_t blocks,
                                                            std::uint64_t* masks) {
    static_assert(Set.begins_only_with_ascii());
    for (std::size_t b = 0; b < blocks; ++b) masks[b] = avx2::marks64<Set>(p + 64 * b);
}

template <const PrefixSet& Set>
[[gnu::target("avx2"), gnu::flatten]] std::uint64_t mark_avx2_short(const unsigned char* p, std::size_t count) {
    if (count < 16) return mark_short_by_windows<Set, 8, avx2::marks<Set, avx2::Lanes8>>(p, count);
    return mark_short_by_windows<Set, 16, avx2::marks<Set, avx2::Lanes16>>(p, count);
}

}  // namespace quandora::scanning
#endif
