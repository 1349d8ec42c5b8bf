// parse: the whole input as exactly one phrase, or where reading stopped.
#include <string>
#include <string_view>

#include "test_support.hpp"

namespace quandora {
namespace {

using D = DayOfWeek;
using M = MonthOfYear;

struct ParsesCase {
    std::string_view text;
    HumanDateExpr expected;
};

void PrintTo(const ParsesCase& c, std::ostream* os) {
    *os << ::testing::PrintToString(std::string(c.text));
}

class ParseSucceeds : public ::testing::TestWithParam<ParsesCase> {};

TEST_P(ParseSucceeds, ReturnsTheExpression) {
    const ParsesCase& c = GetParam();
    EXPECT_EQ(parse(c.text, Locale::PtBr), ParseResult{c.expected});
}

INSTANTIATE_TEST_SUITE_P(
    WholePhrases, ParseSucceeds,
    ::testing::Values(
        ParsesCase{"hoje", RelativeDay{RelativeDayKind::Today}},
        ParsesCase{"depois de amanh\xC3\xA3", RelativeDay{RelativeDayKind::DayAfterTomorrow}},
        ParsesCase{"daqui 3 dias", InNDays{3}}, ParsesCase{"em dez dias", InNDays{10}},
        ParsesCase{"daqui 18446744073709551615 dias", InNDays{18446744073709551615u}},
        ParsesCase{"esta sexta", ThisWeekWeekday{D::Friday}},
        ParsesCase{"quinta", ThisWeekWeekday{D::Thursday}},
        ParsesCase{"pr\xC3\xB3xima sexta", NextWeekWeekday{D::Friday}},
        ParsesCase{"prox. dom.", NextWeekWeekday{D::Sunday}},
        ParsesCase{"primeira segunda de mar\xC3\xA7o", OrdinalWeekdayOfMonth{0, D::Monday, M::March}},
        ParsesCase{"quinta quinta-feira de dez", OrdinalWeekdayOfMonth{4, D::Thursday, M::December}}));

struct FailsCase {
    std::string_view text;
    std::size_t offset;
};

void PrintTo(const FailsCase& c, std::ostream* os) {
    *os << ::testing::PrintToString(std::string(c.text)) << " at " << c.offset;
}

class ParseFails : public ::testing::TestWithParam<FailsCase> {};

TEST_P(ParseFails, ReportsTheWholeInputAndWhereReadingStopped) {
    const FailsCase& c = GetParam();
    const ParseResult result = parse(c.text, Locale::PtBr);
    ASSERT_TRUE(std::holds_alternative<DateParseError>(result));
    const auto& error = std::get<DateParseError>(result);
    EXPECT_EQ(error.input_text, std::string(c.text));
    EXPECT_EQ(error.failure_offset, c.offset);
    EXPECT_TRUE(error.detail.empty());
}

// Text left after a phrase: the offset is the end of the phrase. Nothing is
// trimmed, and the grammar is not asked for a longer reading.
INSTANTIATE_TEST_SUITE_P(
    TextLeftOver, ParseFails,
    ::testing::Values(FailsCase{"hoje ", 4}, FailsCase{"amanh\xC3\xA3!", 7},
                      FailsCase{"amanh\xC3\xA3s", 7}, FailsCase{"sexta pr\xC3\xB3xima", 5},
                      FailsCase{"segunda de mar\xC3\xA7o", 7},
                      FailsCase{"primeira segunda de mar\xC3\xA7o de 2025", 26},
                      FailsCase{"em 3 diass", 9}, FailsCase{"em 3 diario", 8},
                      FailsCase{"hoje\namanh\xC3\xA3", 4},
                      FailsCase{std::string_view("hoje\0", 5), 4}));

// No phrase: the offset is where the next-week rule, tried last, stopped;
// not the furthest any alternative got.
INSTANTIATE_TEST_SUITE_P(
    NoPhrase, ParseFails,
    ::testing::Values(FailsCase{"", 0}, FailsCase{"xyz", 0}, FailsCase{" hoje", 0},
                      FailsCase{"Hoje", 0}, FailsCase{"daqui 3 semanas", 0},
                      FailsCase{"daqui 18446744073709551616 dias", 0},
                      FailsCase{"depois  de amanh\xC3\xA3", 0},
                      FailsCase{"esta semana", 0},
                      FailsCase{"pr\xC3\xB3xima xyz", 9}, FailsCase{"pr\xC3\xB3xima", 8},
                      FailsCase{"pr\xC3\xB3ximasexta", 8}, FailsCase{"pr\xC3\xB3x.sexta", 6},
                      FailsCase{"pr\xC3\xB3xima semana", 9},
                      FailsCase{"pr\xC3\xB3xima\nsexta", 8},
                      FailsCase{"pr\xC3\xB3xima \xC3\xA7\xC3\xA3o", 9}));

}  // namespace
}  // namespace quandora
