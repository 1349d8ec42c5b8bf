#include "text_position.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>

#include <string.h>  // memrchr

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "utf8.hpp"

namespace quandora::text_position {

namespace {

// The characters of eight bytes that begin a character, when the count is
// sure without decoding: each byte ASCII, or a two-byte sequence (a lead
// 0xC2 to 0xDF and one continuation byte) wholly inside the eight. That is
// every accented letter of Portuguese; anything else is counted a character
// at a time. Nothing when unsure, or on a big-endian machine.
std::optional<std::size_t> characters_in_eight(std::uint64_t eight) {
    if constexpr (std::endian::native != std::endian::little) return std::nullopt;
    constexpr std::uint64_t high = 0x8080808080808080u;
    const std::uint64_t non_ascii = eight & high;
    const std::uint64_t bit6 = (eight << 1) & high;
    const std::uint64_t bit5 = (eight << 2) & high;
    const std::uint64_t continuations = non_ascii & ~bit6;
    const std::uint64_t leads = non_ascii & bit6;
    // Bits 1 to 4 all clear in a lead make 0xC0 or 0xC1, an overlong form.
    const std::uint64_t low_bits = eight & 0x1E1E1E1E1E1E1E1Eu;
    const std::uint64_t some_low_bit = (low_bits + 0x7F7F7F7F7F7F7F7Fu) & high;
    const bool two_byte_leads = (leads & (bit5 | ~some_low_bit)) == 0;
    // Each continuation right after a lead, and no lead in the last byte.
    if (!two_byte_leads || leads << 8 != continuations || leads >> 63 != 0) return std::nullopt;
    // One bit per continuation byte, added up in the top byte.
    return 8 - static_cast<std::size_t>(((continuations >> 7) * 0x0101010101010101u) >> 56);
}

}  // namespace

// Runs of ASCII and of two-byte characters go eight bytes at a time.
std::size_t count_characters(std::string_view text) {
    std::size_t count = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (text.size() - pos >= 8) {
            const std::uint64_t eight = utf8::load_eight(text.data() + pos);
            if ((eight & 0x8080808080808080u) == 0) {  // the common case, tested first
                pos += 8;
                count += 8;
                continue;
            }
            if (const std::optional<std::size_t> characters = characters_in_eight(eight)) {
                pos += 8;
                count += *characters;
                continue;
            }
            const std::size_t ascii = utf8::leading_ascii(eight);
            pos += ascii;
            count += ascii;
        }
        // Short of eight bytes left, or a byte at pos that is not ASCII.
        pos += utf8::inspect(text, pos).length;
        ++count;
    }
    return count;
}

namespace {

// The line feeds of a text, eight bytes at a time: a call of memchr per line
// would cost a call per line of a text of short lines. In each eight bytes,
// a byte equal to a line feed becomes zero, the high bit of each zero byte,
// exactly, is set, and a multiplication adds the bits up in the top byte
// (without a popcount instruction, which not every processor has).
std::size_t count_line_feeds(std::string_view text) {
    constexpr std::uint64_t line_feeds = 0x0A0A0A0A0A0A0A0Au;
    constexpr std::uint64_t low_bits = 0x7F7F7F7F7F7F7F7Fu;
    std::size_t count = 0;
    std::size_t pos = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time where every x86-64 processor can: each line
    // feed adds one to its byte's lane, and the lanes are added up before
    // any can pass 255.
    const __m128i line_feed = _mm_set1_epi8('\n');
    while (text.size() - pos >= 16) {
        __m128i lanes = _mm_setzero_si128();
        const std::size_t blocks = std::min<std::size_t>((text.size() - pos) / 16, 255);
        for (std::size_t i = 0; i < blocks; ++i, pos += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + pos));
            lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(bytes, line_feed));
        }
        const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
        count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4));
    }
#endif
    for (; pos + 8 <= text.size(); pos += 8) {
        const std::uint64_t differ = utf8::load_eight(text.data() + pos) ^ line_feeds;
        const std::uint64_t zero_high = ~(((differ & low_bits) + low_bits) | differ | low_bits);
        count += static_cast<std::size_t>(((zero_high >> 7) * 0x0101010101010101u) >> 56);
    }
    for (; pos < text.size(); ++pos) count += text[pos] == '\n';
    return count;
}

// The one bits of a 64-bit word, added up in halves, then nibbles and bytes,
// then in the top byte by a multiplication (no popcount instruction, as
// above).
int count_ones(std::uint64_t x) {
    x -= (x >> 1) & 0x5555555555555555u;
    x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    return static_cast<int>((x * 0x0101010101010101u) >> 56);
}

#if defined(__SSE2__)
// What 64 bytes hold, one bit per byte from the lowest: line feeds, the
// continuation bytes (0x80 to 0xBF) and the leads of two-byte sequences
// (0xC2 to 0xDF).
struct Block {
    std::uint64_t line_feeds;
    std::uint64_t continuations;
    std::uint64_t leads;
};

Block read_block(const char* bytes) {
    Block block{0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * i));
        const auto bits = [i](__m128i lanes) {
            return std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(lanes))} << (16 * i);
        };
        block.line_feeds |= bits(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n')));
        // As signed bytes, continuations are -128 to -65 and two-byte leads
        // -62 to -33.
        block.continuations |= bits(_mm_cmplt_epi8(v, _mm_set1_epi8(-64)));
        block.leads |= bits(_mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(-63)), _mm_cmplt_epi8(v, _mm_set1_epi8(-32))));
    }
    return block;
}

// The command asks for the positions of phrases a few words or lines apart:
// a span up to this long is counted 64 bytes at a time, in one pass, rather
// than by calls that each set up for a long text. A span the blocks cannot
// count is counted again the long way, so this bounds the bytes read twice.
constexpr std::size_t most_in_blocks = 1024;

// Adds the lines and characters of text[from, to) to `line` and `column`
// (characters since the last line feed), or changes nothing and returns
// false. The blocks end at `to` and go back, so that nothing past it is
// read, and only the bytes after the last line feed need their characters
// counted: those are a block's bytes that are no continuation, where each
// continuation comes right after a two-byte lead, as in prose. Such a pair
// is one character and every other byte one of its own, ASCII or
// ill-formed (a lead with no continuation after it, a byte no sequence
// begins with), as count_characters has it. Any other continuation is left
// to the long way, which knows longer sequences.
bool count_in_blocks(std::string_view text, std::size_t from, std::size_t to, std::size_t& line,
                     std::size_t& column) {
    if (to - from > most_in_blocks) return false;
    std::size_t characters = 0;
    for (std::size_t end = to; end > from;) {
        if (end < 64) return false;  // the text's first bytes: no block before them
        const std::size_t length = std::min<std::size_t>(end - from, 64);
        const char* const bytes = text.data() + end - 64;
        const Block block = read_block(bytes);
        const std::uint64_t in_span = ~std::uint64_t{0} << (64 - length);  // the last `length` bytes
        const std::uint64_t line_feeds = block.line_feeds & in_span;
        // The bytes whose characters count: those after the last line feed.
        const int last_line_feed = line_feeds == 0 ? -1 : 63 - std::countl_zero(line_feeds);
        const std::uint64_t counted = last_line_feed == 63 ? 0 : in_span & ~std::uint64_t{0} << (last_line_feed + 1);
        const std::uint64_t continuations = block.continuations & counted;
        // A lead just before the block pairs with a continuation first in it.
        const std::uint64_t lead_before = length == 64 && end - 64 > from && utf8::is_two_byte_lead(static_cast<std::uint8_t>(bytes[-1]));
        if ((continuations & ~((block.leads & in_span) << 1 | lead_before)) != 0) return false;
        characters += static_cast<std::size_t>(count_ones(counted & ~continuations));  // continuations lie in counted
        end -= length;
        if (line_feeds != 0) {
            line += static_cast<std::size_t>(count_ones(line_feeds)) + count_line_feeds(text.substr(from, end - from));
            column = characters;
            return true;
        }
    }
    column += characters;
    return true;
}
#endif

}  // namespace

// Then memrchr finds where the last line starts.
Line line_of(std::string_view text, std::size_t offset) {
    const std::string_view before = text.substr(0, offset);
    const std::size_t line_feeds = count_line_feeds(before);
    if (line_feeds == 0) return {1, 0};
    const auto* last = static_cast<const char*>(::memrchr(before.data(), '\n', before.size()));
    return {1 + line_feeds, static_cast<std::size_t>(last - before.data()) + 1};
}

// A text with many phrases asks for offsets a few words apart, mostly on
// the line of the last: memrchr finds that out at once, and the line feeds
// are counted only when there are some.
LineColumn LineColumnCounter::at(std::size_t offset) {
#if defined(__SSE2__)
    if (count_in_blocks(text_, counted_, offset, line_, column_)) {
        counted_ = offset;
        return {line_, column_ + 1};
    }
#endif
    const std::string_view span = text_.substr(counted_, offset - counted_);
    std::size_t line_start = 0;
    if (const auto* last = static_cast<const char*>(::memrchr(span.data(), '\n', span.size()))) {
        line_start = static_cast<std::size_t>(last - span.data()) + 1;
        line_ += count_line_feeds(span.substr(0, line_start));
        column_ = 0;
    }
    column_ += count_characters(span.substr(line_start));
    counted_ = offset;
    return {line_, column_ + 1};
}

}  // namespace quandora::text_position
