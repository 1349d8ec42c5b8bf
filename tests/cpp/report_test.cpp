// report: the text of a failed parse, byte for byte.
#include <string>
#include <string_view>
#include <optional>
#include <variant>
#include <vector>

#include "test_support.hpp"

namespace quandora {
namespace {

// Pairs a hand-built failure with the full text that report() has to make of it. The rows come
// from error_at(), with detail() supplying the part below the caret and located() the expected
// text for input that contains a line feed. Because nothing is parsed here, a row can combine a
// text, offset and detail freely, which ReportOfParse cannot do.
struct ReportCase {
    // Names the row in GoogleTest output. It is streamed as a C string, so it must not be null.
    const char* what;
    DateParseError error;
    // Spelled out whole, with the line feed that ends the caret line. A hex escape takes in as
    // many hex digits as follow it, so a literal is split when the next letter is one of a to f,
    // as in "\xBD" "b".
    std::string expected;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// ReportCase.
void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.what; }

// The offset is a zero-based byte index into text, not a character index: in "próxima xyz" the "x"
// of "xyz" is at 9, since "ó" takes two bytes. It may equal the length of the text, for a failure
// at the end. With the default detail the expected report stops after the caret line.
DateParseError error_at(std::string_view text, std::size_t offset, FailureValue detail = {}) {
    return DateParseError{std::string(text), offset, std::move(detail)};
}

// Shared by the OneLine, Located and Detail tables, so a new case needs a row and no new test
// body.
class Report : public ::testing::TestWithParam<ReportCase> {};

TEST_P(Report, IsExactlyTheExpectedText) {
    const ReportCase& c = GetParam();
    // Compares the whole string, so a missing final line feed or one space too many before the
    // caret fails the row.
    EXPECT_EQ(report(c.error), c.expected);
}

// No line feed in the input: the input, then a caret after one space per byte.
INSTANTIATE_TEST_SUITE_P(
    OneLine, Report,
    ::testing::Values(
        ReportCase{"at the start", error_at("xyz", 0), "xyz\n^\n"},
        ReportCase{"empty input", error_at("", 0), "\n^\n"},
        ReportCase{"on a blank", error_at("hoje xyz", 4), "hoje xyz\n    ^\n"},
        // The caret counts bytes: the two-byte "ó" pushes it one column right.
        ReportCase{"after a two-byte character", error_at("pr\xC3\xB3xima xyz", 9),
                   "pr\xC3\xB3xima xyz\n         ^\n"},
        ReportCase{"at the very end", error_at("hoje ", 5), "hoje \n     ^\n"},
        ReportCase{"a carriage return is an ordinary character", error_at("hoje\r", 4),
                   "hoje\r\n    ^\n"},
        ReportCase{"a tab is written as it is", error_at("a\tb", 2), "a\tb\n  ^\n"},
        ReportCase{"an invalid byte is shown as U+FFFD", error_at("a\xFF" "b", 2),
                   "a\xEF\xBF\xBD" "b\n  ^\n"},
        ReportCase{"a cut sequence is one U+FFFD", error_at("x\xE2\x82y", 3),
                   "x\xEF\xBF\xBDy\n   ^\n"}));

// Builds the expected located report from literal pieces and computes nothing, so a wrong column
// in report() cannot be repeated here. The caller keeps the pieces consistent: gutter is as many
// spaces as the line number has digits, and caret_line has one space fewer than the column before
// its caret.
std::string located(std::string_view line, std::string_view column, std::string_view gutter,
                    std::string_view numbered_line, std::string_view caret_line) {
    return "parse error at line " + std::string(line) + ", column " + std::string(column) + "\n" +
           std::string(gutter) + " |\n" + std::string(numbered_line) + "\n" + std::string(gutter) +
           " | " + std::string(caret_line) + "\n";
}

// Gives the smallest line number with two digits. The nine lines "l1" to "l9" take three bytes
// each with their line feed, so line ten starts at byte 27 and its "x" is at 27 + 4 = 31, the
// offset used by the row for line ten.
std::string ten_lines() {
    std::string text;
    // Stops at 9 because "l10" would be a byte longer and move that offset.
    for (int i = 1; i <= 9; ++i) {
        text += 'l';
        text += std::to_string(i);
        text += '\n';
    }
    // The eleventh line puts a line feed after line ten, so the shown line has to be cut at both
    // ends.
    return text + "l10 xyz\nl11";
}

// A line feed in the input: a header with line and column, and the failing
// line behind a numbered gutter.
INSTANTIATE_TEST_SUITE_P(
    Located, Report,
    ::testing::Values(
        ReportCase{"on the line feed after the first line", error_at("hoje\namanh\xC3\xA3", 4),
                   located("1", "5", " ", "1 | hoje", "    ^")},
        // Columns count characters, so the caret sits right after the "a".
        ReportCase{"after a two-byte character", error_at("pr\xC3\xB3xima\nsexta", 8),
                   located("1", "8", " ", "1 | pr\xC3\xB3xima", "       ^")},
        ReportCase{"on a one-byte character after a two-byte one",
                   error_at("pr\xC3\xB3xima xyz\na", 9),
                   located("1", "9", " ", "1 | pr\xC3\xB3xima xyz", "        ^")},
        // On a character of several bytes the column counts bytes instead.
        ReportCase{"on a two-byte character", error_at("pr\xC3\xB3xima \xC3\xA7\xC3\xA3o\nx", 9),
                   located("1", "10", " ", "1 | pr\xC3\xB3xima \xC3\xA7\xC3\xA3o", "         ^")},
        ReportCase{"a carriage return stays in the shown line", error_at("hoje\r\namanh\xC3\xA3", 4),
                   located("1", "5", " ", "1 | hoje\r", "    ^")},
        ReportCase{"after a carriage return", error_at("ab\rcd\nx", 3),
                   located("1", "4", " ", "1 | ab\rcd", "   ^")},
        ReportCase{"line ten widens the gutter", error_at(ten_lines(), 31),
                   located("10", "5", "  ", "10 | l10 xyz", "    ^")},
        ReportCase{"the third line", error_at("a\nbb\nccc", 6),
                   located("3", "2", " ", "3 | ccc", " ^")},
        ReportCase{"right after a line feed", error_at("ab\ncd", 3),
                   located("2", "1", " ", "2 | cd", "^")},
        ReportCase{"on a line feed in the middle", error_at("ab\ncd", 2),
                   located("1", "3", " ", "1 | ab", "  ^")},
        ReportCase{"at the very end", error_at("a\nbc", 4), located("2", "3", " ", "2 | bc", "  ^")},
        // The final line feed is not a line of its own here: the failure is
        // placed after it on the line it ends.
        ReportCase{"at the end, after a final line feed", error_at("ab\n", 3),
                   located("1", "4", " ", "1 | ab", "   ^")},
        ReportCase{"at the end, after multi-byte characters", error_at("x\n\xC3\xA3\xC3\xA9", 6),
                   located("2", "3", " ", "2 | \xC3\xA3\xC3\xA9", "  ^")},
        ReportCase{"on the first of two two-byte characters", error_at("\xC3\xA7\xC3\xA3o\nx", 0),
                   located("1", "1", " ", "1 | \xC3\xA7\xC3\xA3o", "^")},
        ReportCase{"on the second of two two-byte characters", error_at("\xC3\xA7\xC3\xA3o\nx", 2),
                   located("1", "3", " ", "1 | \xC3\xA7\xC3\xA3o", "  ^")},
        ReportCase{"on a one-byte character after two two-byte ones",
                   error_at("\xC3\xA7\xC3\xA3o\nx", 4),
                   located("1", "3", " ", "1 | \xC3\xA7\xC3\xA3o", "  ^")},
        ReportCase{"on a four-byte character", error_at("x\xF0\x9F\x98\x80y\nz", 1),
                   located("1", "2", " ", "1 | x\xF0\x9F\x98\x80y", " ^")},
        ReportCase{"after a four-byte character", error_at("x\xF0\x9F\x98\x80y\nz", 5),
                   located("1", "3", " ", "1 | x\xF0\x9F\x98\x80y", "  ^")},
        ReportCase{"after an invalid byte", error_at("a\xFF" "b\nc", 2),
                   located("1", "3", " ", "1 | a\xEF\xBF\xBD" "b", "  ^")},
        // Invalid bytes before the failure make the column a count of bytes.
        ReportCase{"after a cut sequence", error_at("\xE2\x82" "ab\nc", 3),
                   located("1", "4", " ", "1 | \xEF\xBF\xBD" "ab", "   ^")}));

// The order of context matters for expected items, which are listed as given, but not for a label,
// which is printed ahead of them. An empty context with a cause leaves just the cause line, and
// nullopt leaves the cause line out.
FailureValue detail(std::vector<ContextEntry> context,
                    std::optional<std::string> cause = std::nullopt) {
    return FailureValue{std::move(context), std::move(cause)};
}

// The detail section follows the caret line and ends without a line feed.
INSTANTIATE_TEST_SUITE_P(
    Detail, Report,
    ::testing::Values(
        ReportCase{"a label and two expected items",
                   error_at("xyz", 0,
                            detail({Label{"date"}, ExpectedChar{U'a'}, ExpectedLiteral{"de"}})),
                   "xyz\n^\ninvalid date\nexpected `a`, `de`"},
        ReportCase{"a cause alone", error_at("xyz", 0, detail({}, "boom")), "xyz\n^\nboom"},
        ReportCase{"a label and a cause", error_at("xyz", 0, detail({Label{"date"}}, "boom")),
                   "xyz\n^\ninvalid date\nboom"},
        ReportCase{"expected items and a cause",
                   error_at("xyz", 0, detail({ExpectedLiteral{"de"}}, "boom")),
                   "xyz\n^\nexpected `de`\nboom"},
        ReportCase{"only the first label, and always before the expected items",
                   error_at("xyz", 0,
                            detail({ExpectedChar{U'a'}, Label{"first"}, Label{"second"}})),
                   "xyz\n^\ninvalid first\nexpected `a`"},
        ReportCase{"a description is written as it is",
                   error_at("xyz", 0, detail({ExpectedDescription{"a weekday name"}})),
                   "xyz\n^\nexpected a weekday name"},
        ReportCase{"after the located form",
                   error_at("hoje\nx", 4, detail({Label{"date"}}, "boom")),
                   located("1", "5", " ", "1 | hoje", "    ^") + "invalid date\nboom"}));

// One list holds all the items, so the ", " between them is checked along with each spelling.
TEST(ReportDetail, RendersEveryKindOfExpectedCharacter) {
    const FailureValue items = detail({
        ExpectedChar{U'\n'}, ExpectedChar{U'`'}, ExpectedChar{U'\0'}, ExpectedChar{U'\t'},
        ExpectedChar{U'\r'}, ExpectedChar{U'\x1b'}, ExpectedChar{U'\x1f'}, ExpectedChar{U'\x7f'},
        ExpectedChar{U'\x01'}, ExpectedChar{U' '}, ExpectedChar{U'\x80'}, ExpectedChar{U'\u00e7'},
        ExpectedChar{U'\U0001F600'}, ExpectedLiteral{"pr\xC3\xB3xima"},
        ExpectedDescription{"a weekday"}});
    EXPECT_EQ(report(error_at("xyz", 0, items)),
              "xyz\n^\nexpected newline, '`', `\\0`, `\\t`, `\\r`, `\\u{1b}`, `\\u{1f}`, "
              "`\\u{7f}`, `\\u{1}`, ` `, `\xC2\x80`, `\xC3\xA7`, `\xF0\x9F\x98\x80`, "
              "`pr\xC3\xB3xima`, a weekday");
}

// The reports a user actually sees, straight from parse.
struct ParsedReportCase {
    // A view that owns nothing, so rows should use string literals, which outlive the tests.
    std::string_view text;
    // An owning string, because located() returns a temporary that a view would outlive.
    std::string expected;
};

// Printing through std::string gives a quoted, escaped form: empty input shows as a pair of quotes
// and a line feed as \n.
void PrintTo(const ParsedReportCase& c, std::ostream* os) {
    *os << ::testing::PrintToString(std::string(c.text));
}

class ReportOfParse : public ::testing::TestWithParam<ParsedReportCase> {};

// Joins the two halves: the offset chosen by parse() must be one that report() turns into the
// expected caret.
TEST_P(ReportOfParse, PutsTheCaretWhereParsingStopped) {
    const ParsedReportCase& c = GetParam();
    const ParseResult result = parse(c.text, Locale::PtBr);
    // Has to be an ASSERT, which leaves the test when parsing succeeded; std::get below would
    // throw on a variant holding something else.
    ASSERT_TRUE(std::holds_alternative<DateParseError>(result));
    EXPECT_EQ(report(std::get<DateParseError>(result)), c.expected);
}

// These rows also fix where parse() stops. "hoje " fails at byte 4, on the blank, not at the end,
// while "próxima xyz" fails past the blank, at byte 9. With a line feed after "próxima" the
// failure is on the line feed itself, byte 8, shown as column 8 because seven characters precede
// it. No row expects text below the caret.
INSTANTIATE_TEST_SUITE_P(
    Inputs, ReportOfParse,
    ::testing::Values(
        ParsedReportCase{"", "\n^\n"}, ParsedReportCase{"xyz", "xyz\n^\n"},
        ParsedReportCase{"hoje ", "hoje \n    ^\n"},
        ParsedReportCase{"pr\xC3\xB3xima xyz", "pr\xC3\xB3xima xyz\n         ^\n"},
        ParsedReportCase{"hoje\namanh\xC3\xA3", located("1", "5", " ", "1 | hoje", "    ^")},
        ParsedReportCase{"pr\xC3\xB3xima\nsexta",
                         located("1", "8", " ", "1 | pr\xC3\xB3xima", "       ^")}));

}  // namespace
}  // namespace quandora
