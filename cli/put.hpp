// Bytes and numbers written straight into a buffer that has room for them,
// the pointer moved on past them: the records are written this way, with one
// test of room for the whole record.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace quandora::cli {

// Copies `bytes` to `at` and returns the end: a literal's copy, of a size
// known when compiled, becomes a few moves.
inline char* put(char* at, std::string_view bytes) { return std::copy(bytes.begin(), bytes.end(), at); }

// The most digits a 64-bit number has.
inline constexpr int most_decimal_digits = 20;

// The digits of `value`: from its bit width, the power of ten just below,
// then one comparison.
inline int decimal_digits(std::uint64_t value) {
    static constexpr std::uint64_t powers[] = {
        1u,
        10u,
        100u,
        1000u,
        10000u,
        100000u,
        1000000u,
        10000000u,
        100000000u,
        1000000000u,
        10000000000u,
        100000000000u,
        1000000000000u,
        10000000000000u,
        100000000000000u,
        1000000000000000u,
        10000000000000000u,
        100000000000000000u,
        1000000000000000000u,
        10000000000000000000u,
    };
    // An even number and the odd one after it have the same digits (no
    // power of ten above 1 is odd), and the odd one is never 0.
    const std::uint64_t odd = value | 1;
    const int below = std::bit_width(odd) * 1233 >> 12;  // 1233 / 4096 is just above log10(2)
    return below + 1 - (odd < powers[below]);
}

// Numbers in decimal: a record holds up to four, and the library's general
// conversion, out of line, cost as much as all the rest of writing a record.

// Writes `value` at `at`, without leading zeros, and returns the end; it
// writes the digits alone, a pair per step.
inline char* put_decimal_by_pairs(char* at, std::uint64_t value) {
    static constexpr char pairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    char* const end = at + decimal_digits(value);
    char* to = end;
    while (value >= 100) {
        to -= 2;
        std::memcpy(to, pairs + value % 100 * 2, 2);
        value /= 100;
    }
    if (value >= 10) {
        to -= 2;
        std::memcpy(to, pairs + value * 2, 2);
    } else {
        *--to = static_cast<char>('0' + value);
    }
    return end;
}

namespace detail {

// put_decimal writes eight bytes for the shortest number.
static_assert(most_decimal_digits >= 8);

// The eight digits of `value` (below 100,000,000), leading zeros included, in
// ASCII, in the bytes of a word from the lowest: the number as it is written,
// on a little-endian machine. No loop and no division: the value is split
// into its two halves of four digits, one per 32-bit lane, then each lane
// into two pairs, one per 16-bit lane, then each pair into two digits, one
// per byte, all lanes at once. Below 10,000 and below 100, a multiplication
// by 10486 / 2^20 and by 103 / 2^10 divides exactly by 100 and by 10, and no
// lane's product reaches into the next lane.
inline std::uint64_t eight_digits(std::uint32_t value) {
    std::uint64_t lanes = value / 10000 | std::uint64_t{value % 10000} << 32;
    const std::uint64_t hundreds = (lanes * 10486 >> 20) & 0x0000007F0000007Fu;
    lanes = hundreds | (lanes - hundreds * 100) << 16;
    const std::uint64_t tens = (lanes * 103 >> 10) & 0x000F000F000F000Fu;
    lanes = tens | (lanes - tens * 10) << 8;
    return lanes | 0x3030303030303030u;
}

// As put_decimal, eight digits at a time, the highest first: what it writes
// ends at the number's end but for a number of fewer than eight digits.
inline char* put_decimal_by_eights(char* at, std::uint64_t value) {
    if (value >= 100000000u) {
        at = put_decimal_by_eights(at, value / 100000000u);
        const std::uint64_t eight = eight_digits(static_cast<std::uint32_t>(value % 100000000u));
        std::memcpy(at, &eight, 8);
        return at + 8;
    }
    const int digits = decimal_digits(value);
    // The leading zeros are the lowest bytes: shifted out.
    const std::uint64_t eight = eight_digits(static_cast<std::uint32_t>(value)) >> (8 * (8 - digits));
    std::memcpy(at, &eight, 8);
    return at + digits;
}

}  // namespace detail

// Writes `value` at `at`, without leading zeros, and returns the end. It
// writes eight bytes for a number of fewer digits, which whatever follows
// writes over: never more than most_decimal_digits in all. A record's offsets
// in a text of megabytes have seven digits and more, and a pair per step
// made a chain of dependent multiplications as long as the number.
inline char* put_decimal(char* at, std::uint64_t value) {
    if constexpr (std::endian::native == std::endian::little) {
        return detail::put_decimal_by_eights(at, value);
    } else {
        return put_decimal_by_pairs(at, value);
    }
}

}  // namespace quandora::cli
