// The command writes its line, column and byte offset numbers with its own
// decimal conversion: it must write what std::to_chars writes for every
// number of every length, and nothing past the room it is given.
#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cstdint>
#include <limits>
#include <random>
#include <string_view>
#include <vector>

#include "put.hpp"

namespace quandora::cli {
namespace {

TEST(PutDecimal, WritesWhatToCharsWritesWithinItsRoom) {
    std::vector<std::uint64_t> values;
    for (std::uint64_t v = 0; v < 100000; ++v) values.push_back(v);
    // Each power of ten and its neighbours, to the largest number.
    for (std::uint64_t power = 10;; power *= 10) {
        values.insert(values.end(), {power - 1, power, power + 1, 2 * power - 1});
        if (power > std::numeric_limits<std::uint64_t>::max() / 10) break;
    }
    values.push_back(std::numeric_limits<std::uint64_t>::max());
    std::mt19937_64 random(11);
    for (int i = 0; i < 100000; ++i) values.push_back(random() >> (random() % 64));

    for (const std::uint64_t value : values) {
        std::array<char, most_decimal_digits> expected{};
        const auto end = std::to_chars(expected.data(), expected.data() + expected.size(), value).ptr;
        // The room, with a guard byte after it that must stay as it is.
        std::array<char, most_decimal_digits + 1> room;
        room.fill('#');
        char* const written_end = put_decimal(room.data(), value);
        ASSERT_EQ(std::string_view(room.data(), written_end), std::string_view(expected.data(), end)) << value;
        ASSERT_EQ(room.back(), '#') << value;
        ASSERT_EQ(std::string_view(room.data(), put_decimal_by_pairs(room.data(), value)),
                  std::string_view(expected.data(), end))
            << value;
    }
}

}  // namespace
}  // namespace quandora::cli
