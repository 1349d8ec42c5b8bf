// Resolution of every kind of expression against a reference date, and the
// value equality of expressions.
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "test_support.hpp"

namespace quandora {
namespace {

using testing::ymd;

// Resolves expressions against a reference date through two overloads of relative_to, one taking a
// CalendarDate and one taking year, month and day parts. Each table row states the outcome for the
// first overload, and as_civil translates it into the one the second must give, so a single row
// checks both. Further tests compare the two overloads over long runs of days and feed the second
// one parts that are no date. An outcome is a date, Absent when the month has no such weekday, or
// RangeFailure when the result leaves the supported years. The last table checks equality of
// expressions without resolving them.
struct ResolveCase {
    const char* what;
    HumanDateExpr expr;
    CalendarDate now;
    Resolution expected;
};

// The short name identifies the row in googletest's messages; the expression and dates are not
// printed with it.
void PrintTo(const ResolveCase& c, std::ostream* os) { *os << c.what; }

class Resolve : public ::testing::TestWithParam<ResolveCase> {};

// The outcome a resolution on civil parts must give where the day-count
// resolution gives `outcome`.
CivilResolution as_civil(const Resolution& outcome) {
    // Only a date changes its form here. Absent and RangeFailure keep their meaning, so an
    // overload that mixed up the two would fail the comparison.
    if (const auto* date = std::get_if<CalendarDate>(&outcome)) return date->ymd();
    if (std::holds_alternative<Absent>(outcome)) return Absent{};
    return RangeFailure{};
}

TEST_P(Resolve, GivesTheExpectedOutcome) {
    // The reference day is a valid CalendarDate, so its parts are valid as well; parts that are no
    // date need the separate test further down.
    const ResolveCase& c = GetParam();
    EXPECT_EQ(relative_to(c.expr, c.now), c.expected);
    EXPECT_EQ(relative_to(c.expr, c.now.ymd()), as_civil(c.expected)) << "on civil parts";
}

// Wednesday, the reference day of the worked examples.
const CalendarDate wednesday = ymd(2024, 5, 15);
// The weekday matters to the rows at the end of the range: this week's Monday is the day itself,
// while Tuesday would already be one day outside. The last day is also the fifth Monday of its
// December.
const CalendarDate last_day = ymd(CalendarDate::max_year, 12, 31);  // a Monday
const CalendarDate first_day = ymd(CalendarDate::min_year, 1, 1);   // a Thursday

// These three are plain RelativeDay values and turn into a HumanDateExpr where a row or a list is
// built from them.
constexpr auto today = RelativeDay{RelativeDayKind::Today};
constexpr auto tomorrow = RelativeDay{RelativeDayKind::Tomorrow};
constexpr auto day_after_tomorrow = RelativeDay{RelativeDayKind::DayAfterTomorrow};

// The offsets are 0, 1 and 2 days. From 28 February 2024 they separate the leap day from the month
// end: one day gives 29 February, two give 1 March.
INSTANTIATE_TEST_SUITE_P(
    RelativeDays, Resolve,
    ::testing::Values(
        ResolveCase{"today", today, wednesday, wednesday},
        ResolveCase{"tomorrow", tomorrow, wednesday, ymd(2024, 5, 16)},
        ResolveCase{"day after tomorrow", day_after_tomorrow, wednesday, ymd(2024, 5, 17)},
        ResolveCase{"tomorrow is a leap day", tomorrow, ymd(2024, 2, 28), ymd(2024, 2, 29)},
        ResolveCase{"tomorrow is new year", tomorrow, ymd(2023, 12, 31), ymd(2024, 1, 1)},
        ResolveCase{"day after tomorrow over a leap day", day_after_tomorrow,
                    ymd(2024, 2, 28), ymd(2024, 3, 1)}));

// From 15 May 2024, 365 days lead to 15 May 2025, since the leap day is already past, and 366 to
// the 16th. The large counts guard against narrowing: 4294967297 cut to 32 bits would be 1 and
// give tomorrow, and UINT64_MAX read as signed would be -1 and give yesterday. Both must end as
// RangeFailure.
INSTANTIATE_TEST_SUITE_P(
    DayCounts, Resolve,
    ::testing::Values(
        ResolveCase{"zero days", InNDays{0}, wednesday, wednesday},
        ResolveCase{"366 days", InNDays{366}, wednesday, ymd(2025, 5, 16)},
        ResolveCase{"up to the last day", InNDays{95006378}, wednesday, last_day},
        ResolveCase{"one past the last day", InNDays{95006379}, wednesday, RangeFailure{}},
        ResolveCase{"2^31", InNDays{2147483648u}, wednesday, RangeFailure{}},
        ResolveCase{"2^32 + 1", InNDays{4294967297u}, wednesday, RangeFailure{}},
        ResolveCase{"UINT64_MAX", InNDays{std::numeric_limits<std::uint64_t>::max()},
                    wednesday, RangeFailure{}}));

// The worked table: from a Wednesday, this week's day is 0 to 6 days ahead and
// next week's exactly seven more.
INSTANTIATE_TEST_SUITE_P(
    WeekdaysFromAWednesday, Resolve,
    ::testing::Values(
        ResolveCase{"this Monday", ThisWeekWeekday{DayOfWeek::Monday}, wednesday, ymd(2024, 5, 20)},
        ResolveCase{"this Tuesday", ThisWeekWeekday{DayOfWeek::Tuesday}, wednesday, ymd(2024, 5, 21)},
        ResolveCase{"this Wednesday", ThisWeekWeekday{DayOfWeek::Wednesday}, wednesday, wednesday},
        ResolveCase{"this Thursday", ThisWeekWeekday{DayOfWeek::Thursday}, wednesday, ymd(2024, 5, 16)},
        ResolveCase{"this Friday", ThisWeekWeekday{DayOfWeek::Friday}, wednesday, ymd(2024, 5, 17)},
        ResolveCase{"this Saturday", ThisWeekWeekday{DayOfWeek::Saturday}, wednesday, ymd(2024, 5, 18)},
        ResolveCase{"this Sunday", ThisWeekWeekday{DayOfWeek::Sunday}, wednesday, ymd(2024, 5, 19)},
        ResolveCase{"next Monday", NextWeekWeekday{DayOfWeek::Monday}, wednesday, ymd(2024, 5, 27)},
        ResolveCase{"next Tuesday", NextWeekWeekday{DayOfWeek::Tuesday}, wednesday, ymd(2024, 5, 28)},
        ResolveCase{"next Wednesday", NextWeekWeekday{DayOfWeek::Wednesday}, wednesday, ymd(2024, 5, 22)},
        ResolveCase{"next Thursday", NextWeekWeekday{DayOfWeek::Thursday}, wednesday, ymd(2024, 5, 23)},
        ResolveCase{"next Friday", NextWeekWeekday{DayOfWeek::Friday}, wednesday, ymd(2024, 5, 24)},
        ResolveCase{"next Saturday", NextWeekWeekday{DayOfWeek::Saturday}, wednesday, ymd(2024, 5, 25)},
        ResolveCase{"next Sunday", NextWeekWeekday{DayOfWeek::Sunday}, wednesday, ymd(2024, 5, 26)}));

// From a Sunday the difference wraps: Saturday is six days ahead.
INSTANTIATE_TEST_SUITE_P(
    WeekdaysFromASunday, Resolve,
    ::testing::Values(
        ResolveCase{"this Saturday", ThisWeekWeekday{DayOfWeek::Saturday}, ymd(2024, 5, 19),
                    ymd(2024, 5, 25)},
        ResolveCase{"this Sunday", ThisWeekWeekday{DayOfWeek::Sunday}, ymd(2024, 5, 19),
                    ymd(2024, 5, 19)},
        ResolveCase{"next Monday", NextWeekWeekday{DayOfWeek::Monday}, ymd(2024, 5, 19),
                    ymd(2024, 5, 27)},
        ResolveCase{"next Sunday", NextWeekWeekday{DayOfWeek::Sunday}, ymd(2024, 5, 19),
                    ymd(2024, 5, 26)}));

// The ordinal counts from 0, so 0 is the first occurrence and 4 the fifth. Nothing is checked
// here, which lets the tables pass 5, 255 or a month value outside the enum.
OrdinalWeekdayOfMonth nth(std::uint8_t ordinal, DayOfWeek weekday, MonthOfYear month) {
    return OrdinalWeekdayOfMonth{ordinal, weekday, month};
}

// A fifth occurrence lies 28 days after the first: the first Thursday of February 2024 is the 1st,
// so the fifth is the 29th. The first Monday is the 5th, and 33 is past the month's end, hence
// Absent. Ordinals and month values that are out of bounds also give Absent, not RangeFailure.
INSTANTIATE_TEST_SUITE_P(
    OrdinalWeekdaysOfMonths, Resolve,
    ::testing::Values(
        ResolveCase{"first Monday of March", nth(0, DayOfWeek::Monday, MonthOfYear::March),
                    wednesday, ymd(2024, 3, 4)},
        ResolveCase{"fifth Friday of May", nth(4, DayOfWeek::Friday, MonthOfYear::May),
                    wednesday, ymd(2024, 5, 31)},
        ResolveCase{"fifth Tuesday of December", nth(4, DayOfWeek::Tuesday, MonthOfYear::December),
                    wednesday, ymd(2024, 12, 31)},
        ResolveCase{"fifth Thursday of February", nth(4, DayOfWeek::Thursday, MonthOfYear::February),
                    wednesday, ymd(2024, 2, 29)},
        ResolveCase{"fifth Monday of February", nth(4, DayOfWeek::Monday, MonthOfYear::February),
                    wednesday, Absent{}},
        ResolveCase{"fifth Thursday of February 2023", nth(4, DayOfWeek::Thursday, MonthOfYear::February),
                    ymd(2023, 7, 1), Absent{}},
        // The month is looked up in the reference year even when it is past.
        ResolveCase{"first Monday of January, seen from December",
                    nth(0, DayOfWeek::Monday, MonthOfYear::January), ymd(2024, 12, 20),
                    ymd(2024, 1, 1)},
        ResolveCase{"ordinal 5 is a sixth occurrence", nth(5, DayOfWeek::Monday, MonthOfYear::May),
                    wednesday, Absent{}},
        // ordinal + 1 is taken in eight bits: 255 becomes n = 0.
        ResolveCase{"ordinal 255", nth(255, DayOfWeek::Monday, MonthOfYear::May), wednesday,
                    Absent{}},
        ResolveCase{"month value 12", nth(0, DayOfWeek::Monday, static_cast<MonthOfYear>(12)),
                    wednesday, Absent{}},
        ResolveCase{"month value 255", nth(0, DayOfWeek::Monday, static_cast<MonthOfYear>(255)),
                    wednesday, Absent{}}));

// At the ends of the range only what stays inside resolves.
INSTANTIATE_TEST_SUITE_P(
    AtTheEndsOfTheRange, Resolve,
    ::testing::Values(
        ResolveCase{"today on the last day", today, last_day, last_day},
        ResolveCase{"tomorrow after the last day", tomorrow, last_day, RangeFailure{}},
        ResolveCase{"day after tomorrow after the last day", day_after_tomorrow, last_day,
                    RangeFailure{}},
        ResolveCase{"zero days on the last day", InNDays{0}, last_day, last_day},
        ResolveCase{"one day after the last day", InNDays{1}, last_day, RangeFailure{}},
        ResolveCase{"this week's own weekday on the last day", ThisWeekWeekday{DayOfWeek::Monday},
                    last_day, last_day},
        ResolveCase{"this week's Tuesday after the last day", ThisWeekWeekday{DayOfWeek::Tuesday},
                    last_day, RangeFailure{}},
        ResolveCase{"next week after the last day", NextWeekWeekday{DayOfWeek::Monday}, last_day,
                    RangeFailure{}},
        ResolveCase{"fifth Monday of December on the last day",
                    nth(4, DayOfWeek::Monday, MonthOfYear::December), last_day, last_day},
        ResolveCase{"first Monday of January of the last year",
                    nth(0, DayOfWeek::Monday, MonthOfYear::January), last_day,
                    ymd(CalendarDate::max_year, 1, 1)},
        ResolveCase{"today on the first day", today, first_day, first_day},
        ResolveCase{"tomorrow after the first day", tomorrow, first_day,
                    ymd(CalendarDate::min_year, 1, 2)},
        ResolveCase{"this week's own weekday on the first day",
                    ThisWeekWeekday{DayOfWeek::Thursday}, first_day, first_day}));

// ---- on civil parts ---------------------------------------------------------

// The civil road finds an offset inside the reference month, and an ordinal,
// without a day count, so it must agree with the day-count road on every day
// where a month, a leap day, a year or the range ends. Each kind is tried with
// the steps that reach those edges.
TEST(ResolveOnCivilParts, AgreesWithTheDayCountEveryDay) {
    std::vector<HumanDateExpr> exprs = {today, tomorrow, day_after_tomorrow};
    // Counts of 27 to 31 step over the end of months of each length, and 365 and 366 over a year.
    // 95006379 reaches exactly the last day from 14 May 2024 and fails from the 15th on, so the
    // 2023 stretch sees both outcomes. The last two lie on either side of the signed 32-bit limit.
    for (const std::uint64_t n : {0ull, 1ull, 13ull, 27ull, 28ull, 29ull, 30ull, 31ull, 365ull,
                                  366ull, 95006379ull, 2147483647ull, 2147483648ull}) {
        exprs.push_back(InNDays{n});
    }
    for (unsigned w = 0; w < 7; ++w) {
        const auto weekday = static_cast<DayOfWeek>(w);
        exprs.push_back(ThisWeekWeekday{weekday});
        exprs.push_back(NextWeekWeekday{weekday});
        // Ordinal 4 exists in some months only, and 5 in none, since a sixth occurrence would fall
        // on day 36 or later. The four months cover lengths of 28 or 29, 30 and 31 days.
        for (std::uint8_t ordinal = 0; ordinal < 6; ++ordinal) {
            for (const MonthOfYear month : {MonthOfYear::January, MonthOfYear::February,
                                            MonthOfYear::April, MonthOfYear::December}) {
                exprs.push_back(nth(ordinal, weekday, month));
            }
        }
    }
    // The number is how many days are tried, the start included. The last stretch has 30 days of
    // November and 31 of December, so it ends exactly on the last supported day. One more would
    // leave the range, and the result of add_days is dereferenced below without a check.
    const std::pair<CalendarDate, int> stretches[] = {
        {first_day, 62},
        {ymd(2023, 1, 1), 800},  // through the leap day of 2024
        {ymd(2100, 2, 1), 60},   // a century year that is not a leap year
        {ymd(CalendarDate::max_year, 11, 1), 61},
    };
    for (const auto& [start, days] : stretches) {
        for (int i = 0; i < days; ++i) {
            const CalendarDate now = *start.add_days(i);
            const YearMonthDay parts = now.ymd();
            for (const HumanDateExpr& expr : exprs) {
                // The day-count result serves as the expected value, so this proves agreement, not
                // correctness; the tables above pin down the dates. ASSERT stops at the first
                // mismatch because one mistake could otherwise repeat over thousands of pairs. The
                // message names the day and the expression, which the loops would otherwise hide.
                ASSERT_EQ(relative_to(expr, parts), as_civil(relative_to(expr, now)))
                    << ::testing::PrintToString(parts) << " " << ::testing::PrintToString(expr);
            }
        }
    }
}

// Parts that name no day of the calendar are refused whatever the expression,
// the ordinal too, though it needs only the reference year.
TEST(ResolveOnCivilParts, RefusesPartsThatAreNoDate) {
    // The first six break the calendar itself, through the day or the month. The last two are
    // well-formed but lie one day after and one day before the supported range.
    const YearMonthDay no_dates[] = {
        {2023, 2, 29}, {2024, 2, 30}, {2024, 4, 31}, {2024, 1, 0},  {2024, 0, 10},
        {2024, 13, 1}, {CalendarDate::max_year + 1, 1, 1},          {CalendarDate::min_year - 1, 12, 31},
    };
    for (const YearMonthDay& parts : no_dates) {
        // Each item is wrapped in HumanDateExpr because a braced list in a range-based for needs
        // one common type. Today adds nothing, yet must not hand the parts back unchecked. The
        // ordinal would find 6 March 2023 for the parts 2023-02-29 if it looked at the year alone.
        for (const HumanDateExpr& expr :
             {HumanDateExpr{today}, HumanDateExpr{InNDays{1}}, HumanDateExpr{ThisWeekWeekday{DayOfWeek::Friday}},
              HumanDateExpr{nth(0, DayOfWeek::Monday, MonthOfYear::March)}}) {
            EXPECT_EQ(relative_to(expr, parts), CivilResolution(RangeFailure{}))
                << ::testing::PrintToString(parts) << " " << ::testing::PrintToString(expr);
        }
    }
}

// ---- equality ---------------------------------------------------------------

struct EqualityCase {
    const char* what;
    HumanDateExpr a;
    HumanDateExpr b;
    // The expected result of ==; != must give the opposite.
    bool equal;
};

void PrintTo(const EqualityCase& c, std::ostream* os) { *os << c.what; }

class ExprEquality : public ::testing::TestWithParam<EqualityCase> {};

// Both orders are compared, so an equality that depends on which side comes first fails, as does a
// != that is not the negation of ==.
TEST_P(ExprEquality, ComparesVariantAndEveryField) {
    const EqualityCase& c = GetParam();
    EXPECT_EQ(c.a == c.b, c.equal);
    EXPECT_EQ(c.b == c.a, c.equal);
    EXPECT_EQ(c.a != c.b, !c.equal);
}

// Equality is about the expression, not the day it leads to: InNDays{1} and tomorrow resolve to
// the same date but are different. The two Friday rows hold the same weekday, so only the
// variant's alternative tells them apart. The last three pairs change one field each, so a field
// left out of the comparison makes exactly its own row fail.
INSTANTIATE_TEST_SUITE_P(
    Pairs, ExprEquality,
    ::testing::Values(
        EqualityCase{"same relative day", tomorrow, tomorrow, true},
        EqualityCase{"in one day is not tomorrow", InNDays{1}, tomorrow, false},
        EqualityCase{"in two days is not the day after tomorrow", InNDays{2}, day_after_tomorrow,
                     false},
        EqualityCase{"this week and next week differ", ThisWeekWeekday{DayOfWeek::Friday},
                     NextWeekWeekday{DayOfWeek::Friday}, false},
        EqualityCase{"same ordinal weekday of month",
                     nth(2, DayOfWeek::Sunday, MonthOfYear::October),
                     nth(2, DayOfWeek::Sunday, MonthOfYear::October), true},
        EqualityCase{"ordinal differs", nth(2, DayOfWeek::Sunday, MonthOfYear::October),
                     nth(3, DayOfWeek::Sunday, MonthOfYear::October), false},
        EqualityCase{"weekday differs", nth(2, DayOfWeek::Sunday, MonthOfYear::October),
                     nth(2, DayOfWeek::Monday, MonthOfYear::October), false},
        EqualityCase{"month differs", nth(2, DayOfWeek::Sunday, MonthOfYear::October),
                     nth(2, DayOfWeek::Sunday, MonthOfYear::November), false}));

}  // namespace
}  // namespace quandora
