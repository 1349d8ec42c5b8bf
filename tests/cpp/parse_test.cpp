// One phrase at the start of a text. The grammar entry tries its five
// alternatives in order from the same start; parse runs it once at byte 0 and
// then requires the end of the text. So one row, the entry's reply and where it
// left the position, also says what parse gives: the expression when the
// phrase is the whole text, otherwise an error at that position.
#include <string>
#include <string_view>

#include "locales/pt_br.hpp"
#include "test_support.hpp"

namespace quandora {
namespace {

using Case = testing::RuleCase<HumanDateExpr>;
using D = DayOfWeek;
using M = MonthOfYear;

const locales::pt_br::HumanDateParserBrazillianPortugueseParser grammar{};

Reply<HumanDateExpr> read_phrase(Input& in) { return grammar.read(in); }

class PhraseAtTheStart : public ::testing::TestWithParam<Case> {};

TEST_P(PhraseAtTheStart, IsReadByTheGrammarEntry) { testing::expect_rule(read_phrase, GetParam()); }

TEST_P(PhraseAtTheStart, IsParsedOnlyWhenItIsTheWholeText) {
    const Case& c = GetParam();
    const ParseResult result = parse(c.text, Locale::PtBr);
    if (c.expected && c.pos == c.text.size()) {
        EXPECT_EQ(result, ParseResult{*c.expected});
        return;
    }
    ASSERT_TRUE(std::holds_alternative<DateParseError>(result));
    const auto& error = std::get<DateParseError>(result);
    EXPECT_EQ(error.input_text, std::string(c.text));
    EXPECT_EQ(error.failure_offset, c.pos);
    EXPECT_TRUE(error.detail.empty());
}

TEST(GrammarEntry, IsUsableThroughTheGrammarInterface) {
    const DateGrammar& any_grammar = grammar;
    Input in{"amanh\xC3\xA3", 0};
    const auto reply = any_grammar.read(in);
    ASSERT_TRUE(reply);
    EXPECT_EQ(*reply, HumanDateExpr{RelativeDay{RelativeDayKind::Tomorrow}});
    EXPECT_EQ(in.pos, 7u);
}

INSTANTIATE_TEST_SUITE_P(
    EachKindOfPhrase, PhraseAtTheStart,
    ::testing::Values(
        Case{"hoje", RelativeDay{RelativeDayKind::Today}, 4},
        Case{"amanh\xC3\xA3", RelativeDay{RelativeDayKind::Tomorrow}, 7},
        Case{"depois de amanh\xC3\xA3", RelativeDay{RelativeDayKind::DayAfterTomorrow}, 17},
        Case{"daqui 3 dias", InNDays{3}, 12}, Case{"em dez dias", InNDays{10}, 11},
        Case{"daqui 18446744073709551615 dias", InNDays{18446744073709551615u}, 31},
        Case{"primeira segunda de mar\xC3\xA7o", OrdinalWeekdayOfMonth{0, D::Monday, M::March}, 26},
        Case{"esta sexta", ThisWeekWeekday{D::Friday}, 10},
        Case{"pr\xC3\xB3xima sexta", NextWeekWeekday{D::Friday}, 14},
        Case{"prox. dom.", NextWeekWeekday{D::Sunday}, 10}));

// Where readings overlap, the order of the alternatives decides.
INSTANTIATE_TEST_SUITE_P(
    OverlappingReadings, PhraseAtTheStart,
    ::testing::Values(
        Case{"quinta", ThisWeekWeekday{D::Thursday}, 6},
        Case{"quinta quinta-feira de dez", OrdinalWeekdayOfMonth{4, D::Thursday, M::December}, 26},
        Case{"quarta quinta de abril", OrdinalWeekdayOfMonth{3, D::Thursday, M::April}, 22},
        Case{"segunda segunda de mar\xC3\xA7o", OrdinalWeekdayOfMonth{1, D::Monday, M::March}, 25},
        // The ordinal reading fails, and the first word alone is a weekday.
        Case{"segunda de mar\xC3\xA7o", ThisWeekWeekday{D::Monday}, 7},
        Case{"sexta segunda de mar\xC3\xA7o", ThisWeekWeekday{D::Friday}, 5},
        Case{"quarta-feira", ThisWeekWeekday{D::Wednesday}, 12},
        Case{"segunda feira", ThisWeekWeekday{D::Monday}, 13},
        Case{"quinta semana", ThisWeekWeekday{D::Thursday}, 6},
        Case{"sexta pr\xC3\xB3xima", ThisWeekWeekday{D::Friday}, 5},
        Case{"segundo", ThisWeekWeekday{D::Monday}, 3},
        Case{"este segundo", ThisWeekWeekday{D::Monday}, 8},
        Case{"pr\xC3\xB3xima segundo", NextWeekWeekday{D::Monday}, 12}));

// Text left after a phrase: reading stops at the end of the phrase. Nothing is
// trimmed, and the grammar is not asked for a longer reading.
INSTANTIATE_TEST_SUITE_P(
    TextLeftOver, PhraseAtTheStart,
    ::testing::Values(
        Case{"hojex", RelativeDay{RelativeDayKind::Today}, 4},
        Case{"hoje ", RelativeDay{RelativeDayKind::Today}, 4},
        Case{"amanh\xC3\xA3!", RelativeDay{RelativeDayKind::Tomorrow}, 7},
        Case{"amanh\xC3\xA3s", RelativeDay{RelativeDayKind::Tomorrow}, 7},
        Case{"primeira segunda de mar\xC3\xA7o de 2025",
             OrdinalWeekdayOfMonth{0, D::Monday, M::March}, 26},
        Case{"em 3 diass", InNDays{3}, 9}, Case{"em 3 diario", InNDays{3}, 8},
        Case{"hoje\namanh\xC3\xA3", RelativeDay{RelativeDayKind::Today}, 4},
        Case{std::string_view("hoje\0", 5), RelativeDay{RelativeDayKind::Today}, 4}));

// All five fail: the failure and the position are those of the last
// alternative, the next-week rule, whatever an earlier one got through; not
// the furthest any alternative got.
INSTANTIATE_TEST_SUITE_P(
    NoPhrase, PhraseAtTheStart,
    ::testing::Values(Case{"", std::nullopt, 0}, Case{"xyz", std::nullopt, 0},
                      Case{"Hoje", std::nullopt, 0}, Case{" hoje", std::nullopt, 0},
                      Case{"daqui 3 semanas", std::nullopt, 0},
                      Case{"daqui 18446744073709551616 dias", std::nullopt, 0},
                      Case{"depois  de amanh\xC3\xA3", std::nullopt, 0},
                      Case{"primeira segunda demar\xC3\xA7o", std::nullopt, 0},
                      Case{"esta semana", std::nullopt, 0},
                      Case{"pr\xC3\xB3xima xyz", std::nullopt, 9},
                      Case{"pr\xC3\xB3xima", std::nullopt, 8},
                      Case{"pr\xC3\xB3ximasexta", std::nullopt, 8},
                      Case{"pr\xC3\xB3x.sexta", std::nullopt, 6},
                      Case{"pr\xC3\xB3xima semana", std::nullopt, 9},
                      Case{"pr\xC3\xB3xima\nsexta", std::nullopt, 8},
                      Case{"pr\xC3\xB3xima \xC3\xA7\xC3\xA3o", std::nullopt, 9},
                      Case{"proximamanh\xC3\xA3", std::nullopt, 7}));

}  // namespace
}  // namespace quandora
