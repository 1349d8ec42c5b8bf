// The command's JSON strings take eight plain bytes at a time and accented
// letters without the general decoder: whatever stands where in a string,
// each character must come out as the one-by-one rule has it, and nothing
// past the room the string is given may be written.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "text_escape.hpp"

namespace quandora::cli {
namespace {

struct Character {
    std::string_view raw;
    std::string_view json;
};

// One of each kind of character, as written and as the JSON string holds it.
constexpr Character characters[] = {
    {"a", "a"},
    {" ", " "},
    {"~", "~"},
    {"\"", "\\\""},
    {"\\", "\\\\"},
    {"\n", "\\n"},
    {"\r", "\\r"},
    {"\t", "\\t"},
    {std::string_view("\0", 1), "\\u0000"},
    {"\x1f", "\\u001f"},
    {"\x7f", "\x7f"},
    {"\xc3\xa9", "\xc3\xa9"},              // é
    {"\xc2\x85", "\xc2\x85"},              // a C1 control, which JSON need not escape
    {"\xe2\x82\xac", "\xe2\x82\xac"},      // €
    {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},  // 😀
    {"\xc3", "\xef\xbf\xbd"},              // a lead with nothing after it
    {"\xc0\xaf", "\xef\xbf\xbd\xef\xbf\xbd"},  // an overlong form: two bytes no sequence begins
    {"\xff", "\xef\xbf\xbd"},
    {"\x80", "\xef\xbf\xbd"},
    {"\xe2\x82", "\xef\xbf\xbd"},          // a three-byte sequence cut short
};

// Plain runs around each character, of ASCII and of accented letters, at
// every length from none to past two steps of eight bytes.
TEST(JsonString, EachCharacterComesOutAsItsRuleHasItWhereverItStands) {
    for (const std::string_view filler : {std::string_view("x"), std::string_view("\xc3\xa3")}) {
        for (std::size_t before = 0; before <= 18; ++before) {
            for (std::size_t after = 0; after <= 18; ++after) {
                for (const Character& c : characters) {
                    std::string raw, expected = "\"";
                    for (std::size_t i = 0; i < before; ++i) raw += filler;
                    raw += c.raw;
                    for (std::size_t i = 0; i < after; ++i) raw += filler;
                    for (std::size_t i = 0; i < before; ++i) expected += filler;
                    expected += c.json;
                    for (std::size_t i = 0; i < after; ++i) expected += filler;
                    expected += '"';

                    // The bytes alone on the heap, so that a sanitizer sees a
                    // read past them; guard bytes after the room show a write
                    // past it.
                    const std::vector<char> input(raw.begin(), raw.end());
                    std::vector<char> out(json_string_room(raw.size()) + 16, '#');
                    const char* end = put_json_string(out.data(), {input.data(), input.size()});
                    ASSERT_EQ(std::string_view(out.data(), static_cast<std::size_t>(end - out.data())), expected)
                        << "before " << before << ", after " << after;
                    for (std::size_t i = json_string_room(raw.size()); i < out.size(); ++i) ASSERT_EQ(out[i], '#');
                }
            }
        }
    }
}

// A text that is nothing but specials, and the empty one.
TEST(JsonString, WritesStringsOfSpecialsAlone) {
    std::string escaped;
    append_json_string(escaped, "\"\\\"\\\"\\\"\\\"\\");
    EXPECT_EQ(escaped, R"("\"\\\"\\\"\\\"\\\"\\")");
    escaped.clear();
    append_json_string(escaped, "");
    EXPECT_EQ(escaped, "\"\"");
}

}  // namespace
}  // namespace quandora::cli
