// Bytes and numbers written straight into a buffer that has room for them,
// the pointer moved on past them: the records are written this way, with one
// test of room for the whole record.
#pragma once

#include <algorithm>
#include <bit>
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

// Writes `value` at `at`, without leading zeros, and returns the end.
inline char* put_decimal(char* at, std::uint64_t value) {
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

}  // namespace quandora::cli
