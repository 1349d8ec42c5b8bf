// Text held as code units of one width, one code point each, the way an
// interpreter holds a string: one byte per code point when all are below
// U+0100, two when all are below U+10000, else four. The scanner reads UTF-8,
// so such a text is converted; this is the conversion, and the test for the
// one thing that has no UTF-8 form, a surrogate.
//
// The conversion runs over every code point of a long text, so it goes
// sixteen at a time with AVX2 (thirty-two with AVX-512) whether they are
// ASCII or Latin letters with accents (Portuguese prose: about one code point
// in forty is not ASCII), and one at a time only where one takes three bytes
// or more.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "scanning/cpu.hpp"
#include "utf8.hpp"

namespace quandora::code_units {

template <class Unit>
concept CodeUnit = std::same_as<Unit, std::uint8_t> || std::same_as<Unit, std::uint16_t> ||
                   std::same_as<Unit, std::uint32_t>;

// The most bytes of UTF-8 that one code unit of this width can take.
template <CodeUnit Unit>
inline constexpr std::size_t max_utf8_bytes = sizeof(Unit) == 1 ? 2 : sizeof(Unit) == 2 ? 3 : 4;

// Whether some unit is a surrogate (U+D800 to U+DFFF), for a caller that
// must know before it converts. Written without a branch per unit, so that
// the compiler turns it into vector code.
template <CodeUnit Unit>
bool has_surrogate(const Unit* units, std::size_t count) {
    if constexpr (sizeof(Unit) == 1) {
        return false;
    } else {
        constexpr Unit block = static_cast<Unit>(~Unit{0x7FF});  // a surrogate's bits above its low eleven
        unsigned hits = 0;
        for (std::size_t i = 0; i < count; ++i) hits |= (units[i] & block) == 0xD800;
        return hits != 0;
    }
}

// Every encoder writes the UTF-8 form of units[0, count) to `out` and returns
// the bytes written; or, when it meets a surrogate, returns surrogate_found
// and leaves `out` holding nothing of use. So a text is checked for
// surrogates as it is converted, with no pass of its own. `out` must have
// room for max_utf8_bytes<Unit> per unit: the vector encoders store whole
// vectors there, and may leave bytes of no meaning past the returned length.
template <CodeUnit Unit>
using EncodeUtf8 = std::size_t (*)(const Unit* units, std::size_t count, char* out);

inline constexpr std::size_t surrogate_found = SIZE_MAX;

// One unit by itself, when it is not a surrogate. Every encoder goes this way
// where it meets a unit of three bytes or more, among which the surrogates
// are, so none needs a test of its own for them.
template <CodeUnit Unit>
[[gnu::always_inline]] inline bool write_unit(char*& out, Unit unit) {
    if constexpr (sizeof(Unit) > 1)
        if (unit >= 0xD800 && unit <= 0xDFFF) return false;
    out = utf8::write_scalar(out, unit);
    return true;
}

// Portable: one code point at a time, except that one-byte units are copied
// eight at a time while they are ASCII. What the others are held to.
template <CodeUnit Unit>
std::size_t encode_portable(const Unit* units, std::size_t count, char* out) {
    char* const start = out;
    std::size_t i = 0;
    while (i < count) {
        if constexpr (sizeof(Unit) == 1) {
            if (i + 8 <= count) {
                // All eight are stored, and the output moves on past the ASCII
                // ones before the first that is not, which then goes by itself.
                const std::uint64_t eight = utf8::load_eight(units + i);
                std::memcpy(out, &eight, 8);
                const std::size_t ascii = utf8::leading_ascii(eight);
                out += ascii;
                i += ascii;
                if (ascii == 8) continue;
            }
        }
        if (!write_unit(out, units[i++])) return surrogate_found;
    }
    return static_cast<std::size_t>(out - start);
}

}  // namespace quandora::code_units

#if defined(__SSE2__)
#include <emmintrin.h>

namespace quandora::code_units {
namespace sse2 {

// Sixteen code units narrowed to one byte each, and a bit for each that is
// ASCII (whose byte is then its UTF-8 form; the others' bytes mean nothing).
struct Narrowed {
    __m128i bytes;
    unsigned ascii;
};

[[gnu::always_inline]] inline __m128i load(const void* p) {
    return _mm_loadu_si128(static_cast<const __m128i*>(p));
}

// Lanes of all ones where a unit is ASCII: none of the bits above its low seven.
[[gnu::always_inline]] inline __m128i ascii_16(__m128i units) {
    return _mm_cmpeq_epi16(_mm_and_si128(units, _mm_set1_epi16(static_cast<short>(0xFF80))),
                           _mm_setzero_si128());
}
[[gnu::always_inline]] inline __m128i ascii_32(__m128i units) {
    return _mm_cmpeq_epi32(_mm_and_si128(units, _mm_set1_epi32(~0x7F)), _mm_setzero_si128());
}

// The packs saturate, so a unit that is not ASCII may narrow to any byte, an
// ASCII one to itself; the masks of all ones or zeros narrow to themselves.
template <CodeUnit Unit>
    requires(sizeof(Unit) > 1)
[[gnu::always_inline]] inline Narrowed narrow(const Unit* units) {
    if constexpr (sizeof(Unit) == 2) {
        const __m128i a = load(units), b = load(units + 8);
        const __m128i ascii = _mm_packs_epi16(ascii_16(a), ascii_16(b));
        return {_mm_packus_epi16(a, b), static_cast<unsigned>(_mm_movemask_epi8(ascii))};
    } else {
        const __m128i a = load(units), b = load(units + 4), c = load(units + 8), d = load(units + 12);
        const __m128i ascii = _mm_packs_epi16(_mm_packs_epi32(ascii_32(a), ascii_32(b)),
                                              _mm_packs_epi32(ascii_32(c), ascii_32(d)));
        return {_mm_packus_epi16(_mm_packs_epi32(a, b), _mm_packs_epi32(c, d)),
                static_cast<unsigned>(_mm_movemask_epi8(ascii))};
    }
}

}  // namespace sse2

// SSE2, part of every x86-64 processor, for units of two and four bytes:
// sixteen at a time. All sixteen narrowed bytes are stored; the output moves
// on past the ASCII ones before the first that is not, which then goes by
// itself. (Storing sixteen is safe: sixteen units are left, and each has room
// for at least one byte.) For one-byte units eight at a time without it is as
// fast: without a byte shuffle a block that is not all ASCII goes a unit at a
// time, and a block of sixteen is twice as often not.
template <CodeUnit Unit>
    requires(sizeof(Unit) > 1)
std::size_t encode_sse2(const Unit* units, std::size_t count, char* out) {
    char* const start = out;
    std::size_t i = 0;
    while (i < count) {
        if (i + 16 <= count) {
            const sse2::Narrowed narrowed = sse2::narrow(units + i);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), narrowed.bytes);
            const auto ascii = static_cast<std::size_t>(std::countr_one(narrowed.ascii));
            out += ascii;
            i += ascii;
            if (ascii == 16) continue;
        }
        if (!write_unit(out, units[i++])) return surrogate_found;
    }
    return static_cast<std::size_t>(out - start);
}

}  // namespace quandora::code_units
#endif

#if defined(QUANDORA_HAVE_AVX2)
#include <immintrin.h>
#define QUANDORA_HAVE_AVX2_ENCODER 1

namespace quandora::code_units {
namespace avx2 {

// Eight code units below U+0800 as sixteen bytes, each unit's first UTF-8
// byte followed by its second (which an ASCII unit does not have), and for
// each of the 256 sets of units that are not ASCII, the byte shuffle that
// keeps each unit's own bytes, in order, and the number of bytes kept.
struct Expansion {
    std::array<std::array<std::uint8_t, 16>, 256> shuffle{};
    std::array<std::uint8_t, 256> length{};

    constexpr Expansion() {
        for (unsigned set = 0; set < 256; ++set) {
            std::size_t at = 0;
            for (unsigned unit = 0; unit < 8; ++unit) {
                shuffle[set][at++] = static_cast<std::uint8_t>(2 * unit);
                if (set & (1u << unit)) shuffle[set][at++] = static_cast<std::uint8_t>(2 * unit + 1);
            }
            length[set] = static_cast<std::uint8_t>(at);
            while (at < 16) shuffle[set][at++] = 0x80;  // a byte of no meaning
        }
    }
};

inline constexpr Expansion expansion{};

// Sixteen code units as the UTF-8 bytes of each in pairs, in order: the
// first eight units' pairs, then the last eight's (each unit's first byte,
// then its second, of no meaning where there is none); and one bit each for
// the units that are not ASCII and for those that need three bytes or more
// (U+0800 on), which this form does not hold.
struct Pairs {
    __m128i low;
    __m128i high;
    unsigned not_ascii;
    unsigned beyond_two_bytes;
};

[[gnu::target("avx2")]] inline __m128i load(const void* p) {
    return _mm_loadu_si128(static_cast<const __m128i*>(p));
}

// Sixteen units below U+0100, as bytes: the first byte of a unit that is not
// ASCII is 0xC2 or 0xC3, its top two bits after 0xC0.
[[gnu::target("avx2")]] inline Pairs bytes_block(__m128i units) {
    const __m128i lead = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(units, 6), _mm_set1_epi8(0x03)),
                                      _mm_set1_epi8(static_cast<char>(0xC0)));
    const __m128i first = _mm_blendv_epi8(units, lead, units);
    const __m128i second = _mm_or_si128(_mm_and_si128(units, _mm_set1_epi8(0x3F)),
                                        _mm_set1_epi8(static_cast<char>(0x80)));
    return {_mm_unpacklo_epi8(first, second), _mm_unpackhi_epi8(first, second),
            static_cast<unsigned>(_mm_movemask_epi8(units)), 0};
}

[[gnu::target("avx2")]] inline __m256i every_16(short value) { return _mm256_set1_epi16(value); }

// Sixteen 16-bit units in one vector, each made into its pair in its own
// lane: the first byte in the low half, the second in the high. (The first
// byte of a unit below U+0800 is at most 0xDF, so the two never overlap.)
[[gnu::target("avx2")]] inline Pairs pairs_block(__m256i units) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i ascii = _mm256_cmpeq_epi16(_mm256_and_si256(units, every_16(static_cast<short>(0xFF80))), zero);
    const __m256i two_at_most =
        _mm256_cmpeq_epi16(_mm256_and_si256(units, every_16(static_cast<short>(0xF800))), zero);
    const __m256i first =
        _mm256_blendv_epi8(_mm256_or_si256(_mm256_srli_epi16(units, 6), every_16(0xC0)), units, ascii);
    const __m256i second = _mm256_or_si256(_mm256_and_si256(units, every_16(0x3F)), every_16(0x80));
    const __m256i pairs = _mm256_or_si256(first, _mm256_slli_epi16(second, 8));
    // The pack holds, in each half of the vector, a byte per unit of the
    // ascii masks of its eight units, then of their two_at_most masks.
    const auto bits = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_packs_epi16(ascii, two_at_most)));
    const unsigned ascii_bits = (bits & 0xFF) | ((bits >> 8) & 0xFF00);
    const unsigned two_bytes_bits = ((bits >> 8) & 0xFF) | ((bits >> 16) & 0xFF00);
    return {_mm256_castsi256_si128(pairs), _mm256_extracti128_si256(pairs, 1), ~ascii_bits & 0xFFFF,
            ~two_bytes_bits & 0xFFFF};
}

template <CodeUnit Unit>
[[gnu::target("avx2")]] inline Pairs block(const Unit* units) {
    if constexpr (sizeof(Unit) == 1) {
        return bytes_block(load(units));
    } else if constexpr (sizeof(Unit) == 2) {
        return pairs_block(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(units)));
    } else {
        // Narrowed with signed saturation: every scalar value is below
        // 2^31, and one of U+0800 or more stays at least 0x800. The pack
        // works within each half of the vector, leaving units 0-3, 8-11,
        // 4-7, 12-15; the permutation puts them back in order.
        const __m256i packed = _mm256_packs_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(units)),
                                                  _mm256_loadu_si256(reinterpret_cast<const __m256i*>(units + 8)));
        return pairs_block(_mm256_permute4x64_epi64(packed, 0xD8));
    }
}

// Eight units' bytes, interleaved first and second, squeezed to those each
// unit has; returns the position past them.
[[gnu::target("avx2")]] inline char* store_expanded(char* out, __m128i interleaved, unsigned not_ascii) {
    const __m128i shuffle = load(expansion.shuffle[not_ascii].data());
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(interleaved, shuffle));
    return out + expansion.length[not_ascii];
}

// The bytes of the first `units` units of a block whose units are all below
// U+0800.
inline unsigned bytes_of_first(unsigned units, unsigned not_ascii) {
    return units + static_cast<unsigned>(std::popcount(not_ascii & ((1u << units) - 1)));
}

}  // namespace avx2

// AVX2 (with the byte shuffle it brings), chosen at run time where the
// processor has it: sixteen units at a time, expanded through a table of
// shuffles with no branch on which units are ASCII (in prose a third of the
// blocks hold a letter that is not, too many for a branch on it to be
// foreseen). A unit of three bytes or more is written by itself, after the
// units before it, and the next block begins after it. (The stores are safe:
// sixteen units are left, with room for two bytes each.)
template <CodeUnit Unit>
[[gnu::target("avx2")]] std::size_t encode_avx2(const Unit* units, std::size_t count, char* out) {
    char* const start = out;
    std::size_t i = 0;
    while (i + 16 <= count) {
        const avx2::Pairs block = avx2::block(units + i);
        char* const block_start = out;
        out = avx2::store_expanded(out, block.low, block.not_ascii & 0xFF);
        out = avx2::store_expanded(out, block.high, block.not_ascii >> 8);
        if (block.beyond_two_bytes == 0) {
            i += 16;
            continue;
        }
        const auto before = static_cast<unsigned>(std::countr_zero(block.beyond_two_bytes));
        out = block_start + avx2::bytes_of_first(before, block.not_ascii);
        if (!write_unit(out, units[i + before])) return surrogate_found;
        i += before + 1;
    }
    // The last units go as the end of the block of the last sixteen, stored
    // where it writes the bytes of the units before them again, unchanged.
    // (The stores stay within the room: the output ends at the end of that
    // block's bytes, and a store runs past it only by the room its units leave.)
    if (i < count && count >= 16) {
        const std::size_t from = count - 16;
        const avx2::Pairs block = avx2::block(units + from);
        if (block.beyond_two_bytes == 0) {
            out -= avx2::bytes_of_first(static_cast<unsigned>(i - from), block.not_ascii);
            out = avx2::store_expanded(out, block.low, block.not_ascii & 0xFF);
            out = avx2::store_expanded(out, block.high, block.not_ascii >> 8);
            return static_cast<std::size_t>(out - start);
        }
    }
    for (; i < count; ++i)
        if (!write_unit(out, units[i])) return surrogate_found;
    return static_cast<std::size_t>(out - start);
}

namespace avx512 {

// Thirty-two units as 16-bit lanes. Four-byte units are narrowed with
// unsigned saturation, so that one of U+0800 or more stays at least 0x800;
// the pack works within each 128-bit lane, and the permutation puts its
// quarters back in order.
template <CodeUnit Unit>
[[gnu::target("avx512bw,avx512vbmi2,bmi2")]] inline __m512i words(const Unit* units) {
    if constexpr (sizeof(Unit) == 1) {
        return _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(units)));
    } else if constexpr (sizeof(Unit) == 2) {
        return _mm512_loadu_si512(units);
    } else {
        const __m512i packed = _mm512_packus_epi32(_mm512_loadu_si512(units), _mm512_loadu_si512(units + 16));
        // The zero-masking form with every lane kept: GCC 12's plain form
        // passes an undefined vector inside, which -Wall warns about.
        return _mm512_maskz_permutexvar_epi64(0xFF, _mm512_setr_epi64(0, 2, 4, 6, 1, 3, 5, 7), packed);
    }
}

}  // namespace avx512

// AVX-512 with VBMI2, chosen at run time where the processor has it:
// thirty-two units at a time. Each unit is made into its two bytes in its
// own 16-bit lane, as pairs_block does, and the bytes that the units have
// (the first of each, and the second of those that are not ASCII) are
// squeezed together by one byte compression, which needs no table. A unit
// of three bytes or more is written by itself after the units before it, as
// encode_avx2 does; the last units, fewer than thirty-two, go to encode_avx2.
// (The store is safe: thirty-two units are left, with room for two bytes
// each.) On a text of two-byte units this takes about half the time of
// encode_avx2; of four-byte units, which are four times as much to read,
// about four fifths.
template <CodeUnit Unit>
[[gnu::target("avx512bw,avx512vbmi2,bmi2")]] std::size_t encode_avx512(const Unit* units, std::size_t count,
                                                                      char* out) {
    char* const start = out;
    std::size_t i = 0;
    // The units 8 KB ahead are asked for: a long text's units are read once,
    // from memory, between scans of the pieces they make, and this encoder
    // outruns the processor's own prefetching, which each scan restarts. A
    // four-byte text's extract_all took about an eighth less time with it
    // (8 KB to 64 KB ahead made no difference; encode_avx2, slower, gained
    // nothing). The address stays within the text.
    constexpr std::size_t ahead = 8192 / sizeof(Unit);
    while (i + 32 <= count) {
        _mm_prefetch(reinterpret_cast<const char*>(units + std::min(i + ahead, count - 1)), _MM_HINT_T0);
        const __m512i w = avx512::words(units + i);
        const __mmask32 not_ascii = _mm512_cmpge_epu16_mask(w, _mm512_set1_epi16(0x80));
        const __mmask32 beyond_two_bytes = _mm512_cmpge_epu16_mask(w, _mm512_set1_epi16(0x800));
        const __m512i first =
            _mm512_mask_blend_epi16(not_ascii, w, _mm512_or_si512(_mm512_srli_epi16(w, 6), _mm512_set1_epi16(0xC0)));
        const __m512i second = _mm512_or_si512(_mm512_and_si512(w, _mm512_set1_epi16(0x3F)), _mm512_set1_epi16(0x80));
        const __m512i pairs = _mm512_or_si512(first, _mm512_slli_epi16(second, 8));
        // Every unit's first byte (the even ones), and the second of those
        // that are not ASCII (the odd ones).
        std::uint64_t kept = _pdep_u64(not_ascii, 0xAAAAAAAAAAAAAAAAull) | 0x5555555555555555ull;
        std::size_t before = 32;  // units before the first of three bytes or more
        if (beyond_two_bytes != 0) {
            before = static_cast<std::size_t>(std::countr_zero(beyond_two_bytes));
            kept &= before == 0 ? 0 : ~std::uint64_t{0} >> (64 - 2 * before);
        }
        _mm512_storeu_si512(out, _mm512_maskz_compress_epi8(kept, pairs));
        out += std::popcount(kept);
        i += before;
        if (before < 32 && !write_unit(out, units[i++])) return surrogate_found;
    }
    const std::size_t rest = encode_avx2(units + i, count - i, out);
    if (rest == surrogate_found) return surrogate_found;
    return static_cast<std::size_t>(out - start) + rest;
}

}  // namespace quandora::code_units
#endif

namespace quandora::code_units {

template <CodeUnit Unit>
struct Encoder {
    const char* name;
    EncodeUtf8<Unit> encode;
};

// Every encoder that runs on this machine, the fastest first: the portable
// one is always last. What the processor offers does not change while the
// process runs, so the list is made once.
template <CodeUnit Unit>
std::span<const Encoder<Unit>> encoders() {
    static const std::vector<Encoder<Unit>> available = [] {
        std::vector<Encoder<Unit>> list;
#if defined(QUANDORA_HAVE_AVX2_ENCODER)
        if (scanning::cpu_has_avx512_compress()) list.push_back({"avx512", encode_avx512<Unit>});
        if (scanning::cpu_has_avx2()) list.push_back({"avx2", encode_avx2<Unit>});
#endif
#if defined(__SSE2__)
        if constexpr (sizeof(Unit) > 1) list.push_back({"sse2", encode_sse2<Unit>});
#endif
        list.push_back({"portable", encode_portable<Unit>});
        return list;
    }();
    return available;
}

template <CodeUnit Unit>
EncodeUtf8<Unit> fastest_encoder() {
    static const EncodeUtf8<Unit> fastest = encoders<Unit>().front().encode;
    return fastest;
}

}  // namespace quandora::code_units
