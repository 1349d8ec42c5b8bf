// The grammar entry: five alternatives tried in order from the same start.
#include "locales/pt_br.hpp"
#include "test_support.hpp"

namespace quandora {
namespace {

using Case = testing::RuleCase<HumanDateExpr>;
using D = DayOfWeek;
using M = MonthOfYear;

// Rows of Portuguese text go through one grammar object, and both the reply and the place where
// reading stopped are compared. Each row holds a text, the expected expression or std::nullopt,
// and a position. The parameterized test hands every row to the small wrapper below, which calls
// this shared const object. Positions count bytes, not letters, so text with accents ends further
// on than it looks.
const locales::pt_br::HumanDateParserBrazillianPortugueseParser grammar{};

// The rule check takes something it can call with an Input, but read is a member and needs an
// object, so this function supplies one. The Input is passed by reference because the position
// that read leaves in it is half of what a row checks.
Reply<HumanDateExpr> read_phrase(Input& in) { return grammar.read(in); }

// Holds no state, so rows cannot affect one another. The three tables below attach to this class
// by name and run through the same test body.
class GrammarEntry : public ::testing::TestWithParam<Case> {};

// A row with std::nullopt still has a meaningful position: "próxima xyz" must fail at 9, after the
// 8 bytes of "próxima" and one blank.
TEST_P(GrammarEntry, ReadsOnePhrase) { testing::expect_rule(read_phrase, GetParam()); }

// Reads through a base class reference, as code that knows only DateGrammar would, and expects the
// same reply and position as the direct call on the same text in the table below.
TEST(GrammarEntry, IsUsableThroughTheGrammarInterface) {
    const DateGrammar& any_grammar = grammar;
    Input in{"amanh\xC3\xA3", 0};
    const auto reply = any_grammar.read(in);
    // Stops the test here when the reply is empty, since the next check dereferences it.
    ASSERT_TRUE(reply);
    EXPECT_EQ(*reply, HumanDateExpr{RelativeDay{RelativeDayKind::Tomorrow}});
    // Five ASCII letters plus the two UTF-8 bytes of "ã" make 7.
    EXPECT_EQ(in.pos, 7u);
}

// At least one row for each kind of expression. The ordinal is stored from zero, so "primeira"
// gives 0. "hojex" shows that no word end is required: reading stops at 4 and leaves the "x" to
// the caller.
INSTANTIATE_TEST_SUITE_P(
    EachKindOfPhrase, GrammarEntry,
    ::testing::Values(
        Case{"hoje", RelativeDay{RelativeDayKind::Today}, 4},
        Case{"amanh\xC3\xA3", RelativeDay{RelativeDayKind::Tomorrow}, 7},
        Case{"depois de amanh\xC3\xA3", RelativeDay{RelativeDayKind::DayAfterTomorrow}, 17},
        Case{"hojex", RelativeDay{RelativeDayKind::Today}, 4},
        Case{"daqui 3 dias", InNDays{3}, 12}, Case{"em dez dias", InNDays{10}, 11},
        Case{"primeira segunda de mar\xC3\xA7o", OrdinalWeekdayOfMonth{0, D::Monday, M::March}, 26},
        Case{"esta sexta", ThisWeekWeekday{D::Friday}, 10},
        Case{"pr\xC3\xB3xima sexta", NextWeekWeekday{D::Friday}, 14}));

// Where readings overlap, the order of the alternatives decides.
INSTANTIATE_TEST_SUITE_P(
    OverlappingReadings, GrammarEntry,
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

// All five fail: the failure and the position are those of the last
// alternative, the next-week rule, whatever an earlier one got through.
INSTANTIATE_TEST_SUITE_P(
    NoPhrase, GrammarEntry,
    ::testing::Values(Case{"", std::nullopt, 0}, Case{"xyz", std::nullopt, 0},
                      Case{"Hoje", std::nullopt, 0}, Case{" hoje", std::nullopt, 0},
                      Case{"daqui 3 semanas", std::nullopt, 0},
                      Case{"primeira segunda demar\xC3\xA7o", std::nullopt, 0},
                      Case{"esta semana", std::nullopt, 0},
                      Case{"pr\xC3\xB3xima xyz", std::nullopt, 9},
                      Case{"pr\xC3\xB3xima", std::nullopt, 8},
                      Case{"pr\xC3\xB3ximasexta", std::nullopt, 8},
                      Case{"pr\xC3\xB3x.sexta", std::nullopt, 6},
                      Case{"pr\xC3\xB3xima semana", std::nullopt, 9},
                      Case{"proximamanh\xC3\xA3", std::nullopt, 7}));

}  // namespace
}  // namespace quandora
