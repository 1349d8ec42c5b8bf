// The text helpers that the parse error report, the command and the Python
// binding share: character counts, lines and columns, the eight-byte ASCII
// test and the scalar encoder. Each user relies on them counting exactly as
// before, ill-formed UTF-8 and eight-byte boundaries included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "text_position.hpp"
#include "utf8.hpp"

namespace quandora {
namespace {

using namespace std::string_view_literals;

struct CountCase {
    std::string_view text;
    std::size_t characters;
};

// One character per well-formed sequence and per maximal subpart of an
// ill-formed one (as a decoder replacing errors makes U+FFFDs), across and
// beside the eight-byte steps over ASCII.
TEST(CountCharacters, CountsEachMaximalSubpartOnce) {
    const CountCase cases[] = {
        {"", 0},
        {"abcdefgh", 8},
        {"abcdefghij\xC3\xA3", 11},           // a long ASCII run, then a two-byte character
        {"1234567\xC3\xA3xyz", 11},           // a character across the first eight bytes
        {"\xC3\xA3" "bcdefghij", 10},
        {"12345678\xE2\x82" "abcdefgh", 17},  // a cut sequence between two ASCII runs
        {"\xFF\xFE", 2},
        {"\xE2\x82", 1},                      // a cut three-byte sequence
        {"\xE2\x82x", 2},
        {"\xF0\x9F\x98", 1},                  // a cut four-byte sequence
        {"\xF0\x9F\x98\x80", 1},
        {"\xED\xA0\x80", 3},                  // a surrogate: no byte goes with the lead
        {"\xC0\xAF", 2},                      // an overlong form
        {"\xF4\x90\x80\x80", 4},              // past U+10FFFF
        {"a\0b"sv, 3},
    };
    for (const CountCase& c : cases) {
        EXPECT_EQ(text_position::count_characters(c.text), c.characters)
            << testing::PrintToString(c.text);
    }
}

// Every kind of sequence at every place in and across the eight bytes the
// count takes at once, against a count one sequence at a time: the eight
// are counted whole only when each of their sequences is sure.
TEST(CountCharacters, CountsTheSameAtEveryPlaceOfASequence) {
    const std::string_view sequences[] = {
        "\xC3\xA3",          // two bytes, as in Portuguese
        "\xC2\x80", "\xDF\xBF",  // the first and last two-byte characters
        "\xC0\xAF", "\xC1\xBF",  // overlong forms: two characters each
        "\xC3",              // a lead without its continuation
        "\xA3", "\x80\x80",  // continuations without a lead
        "\xC3\xC3\xA3",      // a lead cut short by another
        "\xE2\x82\xAC", "\xE2\x82", "\xF0\x9F\x98\x80", "\xED\xA0\x80", "\xFF",
    };
    const auto one_at_a_time = [](std::string_view text) {
        std::size_t count = 0;
        for (std::size_t pos = 0; pos < text.size(); pos += utf8::inspect(text, pos).length) ++count;
        return count;
    };
    for (const std::string_view sequence : sequences) {
        for (std::size_t before = 0; before <= 9; ++before) {
            for (const std::string_view after : {"abcdefghij"sv, "\xC3\xA9" "bcdefgh"sv, ""sv}) {
                const std::string text = std::string(before, 'x') + std::string(sequence) + std::string(after);
                EXPECT_EQ(text_position::count_characters(text), one_at_a_time(text))
                    << testing::PrintToString(text);
            }
        }
    }
}

// Texts of every length around the sixteen and eight byte steps, with a
// line feed at each place in turn, and with nothing but line feeds: each
// place falls once in each step of the count and in the bytes left after.
TEST(LineOf, CountsLineFeedsAtEveryPlaceOfEveryLength) {
    for (std::size_t length = 0; length <= 40; ++length) {
        std::vector<std::string> texts{std::string(length, '\n')};
        for (std::size_t at = 0; at < length; ++at) {
            texts.push_back(std::string(length, 'a'));
            texts.back()[at] = '\n';
        }
        for (const std::string& text : texts) {
            const auto line_feeds = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
            EXPECT_EQ(text_position::line_of(text, text.size()).number, line_feeds + 1)
                << testing::PrintToString(text);
        }
    }
}

struct PositionCase {
    std::string_view text;
    std::size_t offset;
    std::size_t line;
    std::size_t column;
};

// Asked in increasing order, as a scan finds phrases, and each on its own:
// the counter must give the same line and column both ways.
TEST(LineColumnCounter, CountsLinesAtLineFeedsAndColumnsInCharacters) {
    constexpr std::string_view text =
        "ab\n"                                 // line 1: offsets 0 to 2
        "\n"                                   // line 2: 3
        "abcdefghij\xC3\xA3z\n"                // line 3: 4 to 17
        "\xFF\xFE" "12345678\xE2\x82" "hoje";  // line 4: from 18
    const PositionCase cases[] = {
        {text, 0, 1, 1},
        {text, 2, 1, 3},   // a line feed belongs to the line that it ends
        {text, 3, 2, 1},
        {text, 4, 3, 1},
        {text, 14, 3, 11},  // the two-byte character after ten ASCII bytes
        {text, 16, 3, 12},
        {text, 18, 4, 1},
        {text, 20, 4, 3},   // after two ill-formed bytes
        {text, 30, 4, 12},  // after eight ASCII bytes and a cut sequence
        {text, text.size(), 4, 16},
    };
    text_position::LineColumnCounter in_order(text);
    for (const PositionCase& c : cases) {
        const text_position::LineColumn got = in_order.at(c.offset);
        EXPECT_EQ(got.line, c.line) << "offset " << c.offset;
        EXPECT_EQ(got.column, c.column) << "offset " << c.offset;

        const text_position::LineColumn alone =
            text_position::LineColumnCounter(c.text).at(c.offset);
        EXPECT_EQ(alone.line, c.line) << "offset " << c.offset << " alone";
        EXPECT_EQ(alone.column, c.column) << "offset " << c.offset << " alone";

        const text_position::Line line = text_position::line_of(c.text, c.offset);
        EXPECT_EQ(line.number, c.line) << "offset " << c.offset;
        const std::string_view before = c.text.substr(line.start, c.offset - line.start);
        EXPECT_EQ(text_position::count_characters(before) + 1, c.column) << "offset " << c.offset;
    }
}

// Line feeds are counted sixteen bytes at a time in lanes that hold up to
// 255: runs of them longer than that, and of every length around the
// sixteen and eight byte steps, must count exactly.
TEST(LineColumnCounter, CountsLongRunsOfLineFeeds) {
    for (const std::size_t line_feeds : {1u, 7u, 8u, 15u, 16u, 17u, 255u, 256u, 4080u, 4081u, 10000u}) {
        for (const std::string_view between : {""sv, "a"sv, "abcdefghijklmno\xC3\xA3"sv}) {
            std::string text;
            for (std::size_t i = 0; i < line_feeds; ++i) (text += between) += '\n';
            text += "hoje";
            const text_position::LineColumn got = text_position::LineColumnCounter(text).at(text.size() - 2);
            EXPECT_EQ(got.line, line_feeds + 1) << line_feeds << " after " << testing::PrintToString(between);
            EXPECT_EQ(got.column, 3u);
            EXPECT_EQ(text_position::line_of(text, text.size()).number, line_feeds + 1);
        }
    }
}

// Positions a few words apart, as the command asks for them, are counted 64
// bytes at a time when those hold ASCII and two-byte characters: spans of
// every length around one block and a few, with each kind of character and
// ill-formed byte, line feeds and two-byte characters across the blocks'
// edges, must count as the whole text's line and characters do. Every
// position is an ASCII byte, where counting in parts and counting whole
// agree.
TEST(LineColumnCounter, CountsSpansBetweenNearPositionsAsTheWholeTextDoes) {
    // What the blocks count: ASCII, two-byte characters (in prose, and at
    // both ends of their range), and bytes that are one ill-formed character
    // each. And what they leave to the long way, now and then: longer
    // characters, continuations with no lead before them.
    const std::string_view counted[] = {
        "a", "hoje ", "\n", "\xC3\xA3", "\xC3\xA7\xC3\xA3o", "\xC2\x80\xDF\xBF", "\r\n", "\t",
        "\xFF", "\xC3", "\xC3\xC0", "\xC1",
    };
    const std::string_view left[] = {"\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xE2\x82", "\x80", "\xC1\xBF", "\xE0\x80"};
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        std::string text;
        while (text.size() < 3000) {
            text += random() % 64 != 0 ? counted[random() % std::size(counted)] : left[random() % std::size(left)];
        }
        text_position::LineColumnCounter counter(text);
        std::size_t pos = 0;
        while (true) {
            pos += random() % 4 != 0 ? random() % 72 : random() % 1100;
            while (pos < text.size() && static_cast<unsigned char>(text[pos]) >= 0x80) ++pos;
            if (pos > text.size()) break;
            const text_position::Line line = text_position::line_of(text, pos);
            const text_position::LineColumn got = counter.at(pos);
            ASSERT_EQ(got.line, line.number) << "round " << round << " offset " << pos;
            ASSERT_EQ(got.column, text_position::count_characters(text.substr(line.start, pos - line.start)) + 1)
                << "round " << round << " offset " << pos;
            if (pos == text.size()) break;
        }
    }
}

TEST(LeadingAscii, StopsAtTheFirstByteWithItsHighBitSet) {
    const std::string_view eights[] = {"abcdefgh", "\x80" "bcdefgh", "abc\xC3\xA3" "fgh",
                                       "abcdefg\xFF", "\0\0\0\0\0\0\0\0"sv};
    const std::size_t expected[] = {8, 0, 3, 7, 8};
    for (std::size_t i = 0; i < std::size(eights); ++i) {
        EXPECT_EQ(utf8::leading_ascii(utf8::load_eight(eights[i].data())), expected[i]) << i;
    }
}

struct EncodeCase {
    char32_t code_point;
    std::string_view utf8;
};

// The binding encodes str code points with write_scalar; the report writes
// expected characters with append_code_point, which also takes what is no
// scalar value.
TEST(Encode, WritesScalarValuesAndReplacesTheRest) {
    const EncodeCase scalars[] = {
        {U'\0', "\0"sv}, {0x7F, "\x7F"}, {0x80, "\xC2\x80"}, {0xE3, "\xC3\xA3"},
        {0x7FF, "\xDF\xBF"}, {0x800, "\xE0\xA0\x80"}, {0xD7FF, "\xED\x9F\xBF"},
        {0xE000, "\xEE\x80\x80"}, {0xFFFF, "\xEF\xBF\xBF"}, {0x10000, "\xF0\x90\x80\x80"},
        {0x1F600, "\xF0\x9F\x98\x80"}, {0x10FFFF, "\xF4\x8F\xBF\xBF"},
    };
    for (const EncodeCase& c : scalars) {
        char bytes[4];
        const char* const end = utf8::write_scalar(bytes, c.code_point);
        EXPECT_EQ(std::string_view(bytes, static_cast<std::size_t>(end - bytes)), c.utf8)
            << std::hex << static_cast<unsigned long>(c.code_point);
        std::string appended;
        utf8::append_code_point(appended, c.code_point);
        EXPECT_EQ(appended, c.utf8) << std::hex << static_cast<unsigned long>(c.code_point);
    }
    for (const char32_t not_scalar : {char32_t{0xD800}, char32_t{0xDFFF}, char32_t{0x110000}}) {
        std::string appended;
        utf8::append_code_point(appended, not_scalar);
        EXPECT_EQ(appended, utf8::replacement_character);
    }
}

}  // namespace
}  // namespace quandora
