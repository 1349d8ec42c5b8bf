// Weekday names, and the this-week and next-week rules built on them.
#include "locales/pt_br.hpp"
#include "test_support.hpp"

namespace quandora {
namespace {

using Case = testing::RuleCase<DayOfWeek>;
// Short names that keep each table row on little space. In a Case the first value is the input,
// the second the weekday expected, or nullopt where the rule must fail, and the third the position
// where reading stops, counted in bytes from the start of the input and not in characters.
constexpr auto mon = DayOfWeek::Monday;
constexpr auto tue = DayOfWeek::Tuesday;
constexpr auto wed = DayOfWeek::Wednesday;
constexpr auto thu = DayOfWeek::Thursday;
constexpr auto fri = DayOfWeek::Friday;
constexpr auto sat = DayOfWeek::Saturday;
constexpr auto sun = DayOfWeek::Sunday;

// ---- weekday_name -------------------------------------------------------------

class WeekdayName : public ::testing::TestWithParam<Case> {};

// Each row gives both the weekday and the stop position, because the weekday alone cannot show
// which spelling was read: "segunda feira" would still be Monday if the rule stopped after
// "segunda", at 7 instead of 13. Accented letters take two bytes, so "terça-feira" ends at 12 and
// "terca-feira" at 11.
TEST_P(WeekdayName, ReadsTheLongestSpelling) {
    testing::expect_rule(locales::pt_br::weekday_name, GetParam());
}

// All 37 spellings, each consumed whole.
INSTANTIATE_TEST_SUITE_P(
    EverySpelling, WeekdayName,
    ::testing::Values(
        Case{"segunda-feira", mon, 13}, Case{"segunda feira", mon, 13}, Case{"segunda", mon, 7},
        Case{"seg.", mon, 4}, Case{"seg", mon, 3},
        Case{"ter\xC3\xA7" "a-feira", tue, 12}, Case{"terca-feira", tue, 11},
        Case{"ter\xC3\xA7" "a feira", tue, 12}, Case{"terca feira", tue, 11},
        Case{"ter\xC3\xA7" "a", tue, 6}, Case{"terca", tue, 5}, Case{"ter.", tue, 4},
        Case{"ter", tue, 3},
        Case{"quarta-feira", wed, 12}, Case{"quarta feira", wed, 12}, Case{"quarta", wed, 6},
        Case{"qua.", wed, 4}, Case{"qua", wed, 3},
        Case{"quinta-feira", thu, 12}, Case{"quinta feira", thu, 12}, Case{"quinta", thu, 6},
        Case{"qui.", thu, 4}, Case{"qui", thu, 3},
        Case{"sexta-feira", fri, 11}, Case{"sexta feira", fri, 11}, Case{"sexta", fri, 5},
        Case{"sex.", fri, 4}, Case{"sex", fri, 3},
        Case{"s\xC3\xA1" "bado", sat, 7}, Case{"sabado", sat, 6}, Case{"s\xC3\xA1" "b.", sat, 5},
        Case{"sab.", sat, 4}, Case{"s\xC3\xA1" "b", sat, 4}, Case{"sab", sat, 3},
        Case{"domingo", sun, 7}, Case{"dom.", sun, 4}, Case{"dom", sun, 3}));

// What follows a spelling is left for the caller; the longer forms win only
// when complete.
INSTANTIATE_TEST_SUITE_P(
    FollowedByMore, WeekdayName,
    ::testing::Values(
        Case{"segundo", mon, 3}, Case{"segundas", mon, 7}, Case{"domingos", sun, 7},
        Case{"quase", wed, 3}, Case{"segunda  feira", mon, 7}, Case{"segunda\tfeira", mon, 7},
        Case{"segunda-Feira", mon, 7}, Case{"segunda-feir", mon, 7}, Case{"sexta,", fri, 5},
        Case{"seg.x", mon, 4}, Case{"s\xC3\xA1" "b.s", sat, 5}, Case{"s\xC3\xA1" "bados", sat, 7},
        // A c with a combining cedilla is not "ç": only "ter" matches.
        Case{"terc\xCC\xA7" "a-feira", tue, 3}, Case{"quinta feira de", thu, 12}));

// Spellings match in lower case only and exactly at the start position, so a leading blank is not
// skipped. "se" falls one letter short of both "seg" and "sex", and "sá" one short of "sáb". The
// position stays at 0 in these rows: a prefix that completes no spelling consumes nothing.
INSTANTIATE_TEST_SUITE_P(
    NoWeekday, WeekdayName,
    ::testing::Values(Case{"Segunda", std::nullopt, 0}, Case{"SEXTA", std::nullopt, 0},
                      Case{"S\xC3\xA1" "bado", std::nullopt, 0}, Case{"feira", std::nullopt, 0},
                      Case{"semana", std::nullopt, 0}, Case{" sexta", std::nullopt, 0},
                      Case{"se", std::nullopt, 0}, Case{"s\xC3\xA1", std::nullopt, 0},
                      Case{"de", std::nullopt, 0}, Case{"", std::nullopt, 0}));

// ---- this_week_weekday --------------------------------------------------------

class ThisWeekWeekdayRule : public ::testing::TestWithParam<Case> {};

// One test body serves both tables below and takes its branch from the row itself: a row with a
// weekday is held to value and position, a row with nullopt only to the failure.
TEST_P(ThisWeekWeekdayRule, ReadsAnOptionalDemonstrativeAndAWeekday) {
    const Case& c = GetParam();
    if (c.expected) {
        testing::expect_rule(locales::pt_br::this_week_weekday, c);
        // Without this return an accepted row would go on to the failure checks below and break on
        // them.
        return;
    }
    // Where a failure leaves the position is of no concern to anyone: the
    // grammar entry starts its next alternative from its own start.
    const auto got = testing::run_rule(locales::pt_br::this_week_weekday, c.text);
    // Only the value and the kind of failure are checked from here on, so the 0 that ends each
    // Rejected row is a filler and does not claim that the rule gives back what it read.
    EXPECT_EQ(got.value, std::nullopt);
    EXPECT_TRUE(got.plain_failure);
}

// The demonstrative need not agree in gender with the weekday, hence "esse sexta" and "este
// sexta". The blanks after it may be several or a tab: "esta", two spaces and "sexta" make 4 + 2 +
// 5 = 11. Text after the weekday is left unread, so "sexta próxima" stops at 5, and "este segundo"
// stops at 5 + 3 = 8 because only "seg" matches there.
INSTANTIATE_TEST_SUITE_P(
    Accepted, ThisWeekWeekdayRule,
    ::testing::Values(Case{"esta sexta", fri, 10}, Case{"essa sexta", fri, 10},
                      Case{"esse sexta", fri, 10}, Case{"este sexta", fri, 10},
                      Case{"sexta", fri, 5}, Case{"sexta-feira", fri, 11},
                      Case{"esta  sexta", fri, 11}, Case{"esta\tsexta", fri, 10},
                      Case{"este s\xC3\xA1" "bado", sat, 12}, Case{"quarta", wed, 6},
                      Case{"quinta-feira", thu, 12}, Case{"segunda feira", mon, 13},
                      Case{"sexta pr\xC3\xB3xima", fri, 5}, Case{"este segundo", mon, 8},
                      Case{"este domingo de manh\xC3\xA3", sun, 12}));

// A demonstrative needs at least one blank after it, and neither a line feed nor a no-break space
// counts as one. The weekday must then follow directly: "esta semana" and "esta próxima sexta"
// fail although they start well, and a demonstrative alone is not enough.
INSTANTIATE_TEST_SUITE_P(
    Rejected, ThisWeekWeekdayRule,
    ::testing::Values(Case{"estasexta", std::nullopt, 0}, Case{"esta\nsexta", std::nullopt, 0},
                      Case{"esta\xC2\xA0sexta", std::nullopt, 0},
                      Case{"Esta sexta", std::nullopt, 0}, Case{"esta semana", std::nullopt, 0},
                      Case{"esta pr\xC3\xB3xima sexta", std::nullopt, 0},
                      Case{"esta", std::nullopt, 0}, Case{"", std::nullopt, 0}));

// ---- next_week_weekday --------------------------------------------------------

class NextWeekWeekdayRule : public ::testing::TestWithParam<Case> {};

// Unlike the this-week test, this one passes its failing rows through the same check as the
// others, so the positions in its Rejected table do count. For example, "próxim sexta" matches
// only the short form "próx", 5 bytes, and then stops at the "i" where a blank is needed.
TEST_P(NextWeekWeekdayRule, ReadsANextWeekWordBlanksAndAWeekday) {
    testing::expect_rule(locales::pt_br::next_week_weekday, GetParam());
}

// The eight next-week forms, one row each: long forms in both genders and the short form with and
// without a full stop, all with and without the accent. "próx. dom" and "prox. dom." both end at
// 10, the first through the extra byte of "ó" (6 + 1 + 3), the second through its last full stop
// (5 + 1 + 4).
INSTANTIATE_TEST_SUITE_P(
    EveryNextWeekWord, NextWeekWeekdayRule,
    ::testing::Values(Case{"pr\xC3\xB3xima sexta", fri, 14}, Case{"proxima sexta", fri, 13},
                      Case{"pr\xC3\xB3ximo s\xC3\xA1" "bado", sat, 16},
                      Case{"proximo sabado", sat, 14}, Case{"pr\xC3\xB3x. dom", sun, 10},
                      Case{"prox. dom.", sun, 10}, Case{"pr\xC3\xB3x seg", mon, 9},
                      Case{"prox ter", tue, 8}));

// Any mix of spaces and tabs may separate the two words: "próximo", two spaces, a tab and "sexta"
// give 8 + 3 + 5 = 16. The weekday part keeps the longest-spelling behaviour of weekday_name, so
// "próxima segundo" ends after "seg" at 9 + 3 = 12, and "que vem" after "terça" is left unread.
INSTANTIATE_TEST_SUITE_P(
    Accepted, NextWeekWeekdayRule,
    ::testing::Values(Case{"pr\xC3\xB3xima segunda-feira", mon, 22},
                      Case{"pr\xC3\xB3xima\tsexta", fri, 14},
                      Case{"pr\xC3\xB3ximo  \tsexta", fri, 16},
                      Case{"pr\xC3\xB3xima segundo", mon, 12},
                      Case{"pr\xC3\xB3xima ter\xC3\xA7" "a que vem", tue, 15}));

// Once a next-week word has matched nothing is given back: the position stays
// after the word, or after the word and its blanks.
INSTANTIATE_TEST_SUITE_P(
    Rejected, NextWeekWeekdayRule,
    ::testing::Values(Case{"pr\xC3\xB3xima", std::nullopt, 8},
                      Case{"pr\xC3\xB3ximasexta", std::nullopt, 8},
                      Case{"pr\xC3\xB3x.sexta", std::nullopt, 6},
                      Case{"prox.sexta", std::nullopt, 5}, Case{"proxsexta", std::nullopt, 4},
                      Case{"pr\xC3\xB3xim sexta", std::nullopt, 5},
                      Case{"pr\xC3\xB3xima semana", std::nullopt, 9},
                      Case{"pr\xC3\xB3xima xyz", std::nullopt, 9},
                      Case{"pr\xC3\xB3xima\nsexta", std::nullopt, 8},
                      Case{"pr\xC3\xB3xima \nsexta", std::nullopt, 9},
                      Case{"Pr\xC3\xB3xima sexta", std::nullopt, 0},
                      Case{"pro\xCC\x81xima sexta", std::nullopt, 0},
                      Case{"esta semana", std::nullopt, 0}, Case{"xyz", std::nullopt, 0},
                      Case{"", std::nullopt, 0}));

}  // namespace
}  // namespace quandora
