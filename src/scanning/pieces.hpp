// Where a text can be cut into pieces that scan exactly as the whole does.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "../combinators.hpp"
#include "cpu.hpp"

namespace quandora::scanning {

// An attempt that starts before a byte no phrase can hold reads nothing past
// that byte, so up to it a piece scans exactly as the whole text would; and
// no phrase can begin in the bytes just before it that a phrase would then
// have to hold. So a piece with more text after it can be scanned up to just
// after its last such byte, and the next piece starts there. Returns that
// length, or 0 when the piece holds no such byte (the caller then needs a
// longer piece).
//
// Portable, and what the faster search below is held to.
template <const combinators::ByteSet& PhraseBytes>
std::size_t scannable_length_portable(std::string_view piece) {
    std::size_t length = piece.size();
    while (length > 0 && PhraseBytes.contains(piece[length - 1])) --length;
    return length;
}

}  // namespace quandora::scanning

#if defined(QUANDORA_HAVE_AVX2)
#include <immintrin.h>

namespace quandora::scanning {

// The search looks back from the end of a piece, and in ordinary text finds
// such a byte (a comma, a line break) within a few bytes; in a run of phrases
// glued together it finds none for long, and would look at every byte. AVX2
// tells thirty-two bytes at a time whether each is a phrase byte, by nibble
// tables: for each low nibble, the high nibbles (0-7, and 8-15) that make a
// phrase byte with it, one bit each; and for each high nibble its bit.
struct MembershipTables {
    std::array<std::uint8_t, 32> high_nibbles_0_7{};   // by low nibble, twice (one per lane)
    std::array<std::uint8_t, 32> high_nibbles_8_15{};  // by low nibble, twice
    std::array<std::uint8_t, 32> bit_of_high{};         // by high nibble, twice
};

template <const combinators::ByteSet& Set>
constexpr MembershipTables membership_tables() {
    MembershipTables t;
    for (unsigned b = 0; b < 256; ++b) {
        if (!Set.members[b]) continue;
        const unsigned low = b & 15;
        const unsigned high = b >> 4;
        auto& row = high < 8 ? t.high_nibbles_0_7 : t.high_nibbles_8_15;
        row[low] |= static_cast<std::uint8_t>(1u << (high & 7));
        row[16 + low] = row[low];
    }
    for (unsigned high = 0; high < 16; ++high)
        t.bit_of_high[high] = t.bit_of_high[16 + high] = static_cast<std::uint8_t>(1u << (high & 7));
    return t;
}

template <const combinators::ByteSet& Set>
inline constexpr MembershipTables membership_tables_of = membership_tables<Set>();

template <const combinators::ByteSet& PhraseBytes>
[[gnu::target("avx2")]] std::size_t scannable_length_avx2(std::string_view piece) {
    constexpr const MembershipTables& t = membership_tables_of<PhraseBytes>;
    const __m256i high_0_7 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t.high_nibbles_0_7.data()));
    const __m256i high_8_15 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t.high_nibbles_8_15.data()));
    const __m256i bit_of_high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t.bit_of_high.data()));
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    std::size_t length = piece.size();
    for (; length >= 32; length -= 32) {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(piece.data() + length - 32));
        const __m256i low = _mm256_and_si256(bytes, nibble);
        const __m256i high = _mm256_and_si256(_mm256_srli_epi16(bytes, 4), nibble);
        const __m256i in_upper_half = _mm256_cmpgt_epi8(high, _mm256_set1_epi8(7));
        const __m256i row = _mm256_blendv_epi8(_mm256_shuffle_epi8(high_0_7, low),
                                               _mm256_shuffle_epi8(high_8_15, low), in_upper_half);
        const __m256i outside = _mm256_cmpeq_epi8(_mm256_and_si256(row, _mm256_shuffle_epi8(bit_of_high, high)),
                                                  _mm256_setzero_si256());
        if (const auto mask = static_cast<std::uint32_t>(_mm256_movemask_epi8(outside)))
            return length - static_cast<std::size_t>(std::countl_zero(mask));
    }
    return scannable_length_portable<PhraseBytes>(piece.substr(0, length));
}

}  // namespace quandora::scanning
#endif

namespace quandora::scanning {

// The fastest search this processor runs.
template <const combinators::ByteSet& PhraseBytes>
std::size_t scannable_length(std::string_view piece) {
#if defined(QUANDORA_HAVE_AVX2)
    if (cpu_has_avx2()) return scannable_length_avx2<PhraseBytes>(piece);
#endif
    return scannable_length_portable<PhraseBytes>(piece);
}

}  // namespace quandora::scanning
