// CalendarDate: the proleptic Gregorian calendar over years -262143..262142.
#include <cstdint>
#include <limits>
#include <optional>

#include "test_support.hpp"

namespace quandora {
namespace {

using testing::ymd;

// ---- from_ymd and the parts of a date -------------------------------------

struct YmdCase {
    // Signed, as the calendar has a year 0 and negative years before it.
    std::int32_t year;
    unsigned month;
    unsigned day;
    // The expected outcome: whether from_ymd should give a date for these parts.
    bool exists;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of YmdCase.
// Without it a failing case would be shown as raw bytes.
void PrintTo(const YmdCase& c, std::ostream* os) {
    *os << c.year << "-" << c.month << "-" << c.day << (c.exists ? " (exists)" : " (no such day)");
}

class FromYmd : public ::testing::TestWithParam<YmdCase> {};

// Each case is tested in both directions: the parts must be accepted or refused as expected, and
// an accepted date must give the same parts back, both together through ymd() and one by one
// through the accessors.
TEST_P(FromYmd, AcceptsExactlyTheExistingDaysAndGivesThemBack) {
    const YmdCase& c = GetParam();
    const std::optional<CalendarDate> date = CalendarDate::from_ymd(c.year, c.month, c.day);
    // An assertion rather than an expectation: when acceptance itself is wrong, the parts are not
    // compared.
    ASSERT_EQ(date.has_value(), c.exists);
    if (date) {
        EXPECT_EQ(date->ymd(), (YearMonthDay{c.year, c.month, c.day}));
        EXPECT_EQ(date->year(), c.year);
        EXPECT_EQ(date->month(), c.month);
        EXPECT_EQ(date->day(), c.day);
    }
}

// The extreme values an argument can take, far outside the calendar. Arithmetic done on them ahead
// of a range check could overflow or wrap into a valid date.
constexpr std::int32_t int32_min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t int32_max = std::numeric_limits<std::int32_t>::max();
constexpr unsigned unsigned_max = std::numeric_limits<unsigned>::max();

// The 4, 100 and 400 rules on both sides of year 0. Year 0 is itself a leap year, as 400 divides
// it; -100 is none, being divisible by 100 but not by 400, while -400 is one again. A February 30
// is refused even in a leap year.
INSTANTIATE_TEST_SUITE_P(
    LeapYears, FromYmd,
    ::testing::Values(YmdCase{2024, 2, 29, true}, YmdCase{2023, 2, 29, false},
                      YmdCase{2000, 2, 29, true},  // divisible by 400
                      YmdCase{1900, 2, 29, false},  // divisible by 100 only
                      YmdCase{2100, 2, 29, false}, YmdCase{0, 2, 29, true},
                      YmdCase{-4, 2, 29, true}, YmdCase{-1, 2, 29, false},
                      YmdCase{-100, 2, 29, false}, YmdCase{-400, 2, 29, true},
                      YmdCase{2023, 2, 28, true}, YmdCase{2024, 2, 30, false}));

// Zero and one past the end for both month and day, with the last day of months of 30 and 31 days.
// The largest unsigned value would be -1 if it were read as signed, so it must be refused as too
// large.
INSTANTIATE_TEST_SUITE_P(
    MonthAndDayBounds, FromYmd,
    ::testing::Values(YmdCase{2024, 0, 1, false}, YmdCase{2024, 13, 1, false},
                      YmdCase{2024, unsigned_max, 1, false}, YmdCase{2024, 1, 0, false},
                      YmdCase{2024, 1, 31, true}, YmdCase{2024, 1, 32, false},
                      YmdCase{2024, 4, 30, true}, YmdCase{2024, 4, 31, false},
                      YmdCase{2024, 6, 31, false}, YmdCase{2024, 9, 31, false},
                      YmdCase{2024, 11, 31, false}, YmdCase{2024, 12, 31, true},
                      YmdCase{2024, 12, unsigned_max, false}));

// The first and last day of the range are accepted, and the day just outside each is refused
// although its month and day are valid. The epoch and the turns of years -1, 0 and 1 lie inside,
// where a count of days or a year changes sign.
INSTANTIATE_TEST_SUITE_P(
    YearRange, FromYmd,
    ::testing::Values(YmdCase{-262143, 1, 1, true},
                      YmdCase{-262144, 12, 31, false},
                      YmdCase{262142, 12, 31, true},
                      YmdCase{262143, 1, 1, false},
                      YmdCase{int32_min, 1, 1, false}, YmdCase{int32_max, 1, 1, false},
                      YmdCase{1970, 1, 1, true}, YmdCase{1969, 12, 31, true},
                      YmdCase{0, 1, 1, true}, YmdCase{-1, 12, 31, true},
                      YmdCase{9999, 12, 31, true}, YmdCase{1, 1, 1, true}));

// ---- weekday --------------------------------------------------------------

struct WeekdayCase {
    std::int32_t year;
    unsigned month;
    unsigned day;
    DayOfWeek weekday;
};

// Prints the date alone; a failing EXPECT_EQ shows the expected weekday itself.
void PrintTo(const WeekdayCase& c, std::ostream* os) {
    *os << c.year << "-" << c.month << "-" << c.day;
}

class Weekday : public ::testing::TestWithParam<WeekdayCase> {};

TEST_P(Weekday, OfKnownDates) {
    const WeekdayCase& c = GetParam();
    EXPECT_EQ(ymd(c.year, c.month, c.day).weekday(), c.weekday);
}

// Day 0 of the count, 1970-01-01, is a Thursday, so the day before, at -1, must come out as
// Wednesday: a remainder that keeps the sign would go wrong there. The same holds around year 0,
// where Friday -1-12-31 is followed by Saturday 0-01-01. The last year begins and ends on a Monday
// because it has 365 days, 52 weeks and one day.
INSTANTIATE_TEST_SUITE_P(
    AroundTheEpochAndYearZero, Weekday,
    ::testing::Values(WeekdayCase{2024, 5, 15, DayOfWeek::Wednesday},
                      WeekdayCase{1970, 1, 1, DayOfWeek::Thursday},
                      WeekdayCase{1969, 12, 31, DayOfWeek::Wednesday},
                      WeekdayCase{2000, 2, 29, DayOfWeek::Tuesday},
                      WeekdayCase{1900, 3, 1, DayOfWeek::Thursday},
                      WeekdayCase{1, 1, 1, DayOfWeek::Monday},
                      WeekdayCase{0, 3, 1, DayOfWeek::Wednesday},
                      WeekdayCase{0, 1, 1, DayOfWeek::Saturday},
                      WeekdayCase{-1, 12, 31, DayOfWeek::Friday},
                      WeekdayCase{CalendarDate::min_year, 1, 1, DayOfWeek::Thursday},
                      WeekdayCase{CalendarDate::max_year, 12, 31, DayOfWeek::Monday},
                      WeekdayCase{CalendarDate::max_year, 1, 1, DayOfWeek::Monday}));

// ---- days_until_weekday ------------------------------------------------------

// The distance agrees with the calendar: from a day of each weekday, stepping
// that many days lands on the first day of the target weekday.
TEST(DaysUntilWeekday, IsTheStepToTheFirstDayOfTheTargetWeekday) {
    // Starting on a Monday, the offsets 0 to 6 give one day of each weekday, so the two loops
    // cover all 49 pairs.
    const CalendarDate monday = ymd(2024, 5, 13);
    for (unsigned f = 0; f < 7; ++f) {
        const CalendarDate from = *monday.add_days(f);
        for (unsigned t = 0; t < 7; ++t) {
            const auto to = static_cast<DayOfWeek>(t);
            // Stays 0 when both weekdays are the same: the distance is then none, not a whole
            // week. Otherwise the target comes up within six steps.
            unsigned walked = 0;
            while (from.add_days(walked)->weekday() != to) ++walked;
            EXPECT_EQ(days_until_weekday(from.weekday(), to), walked) << f << " to " << t;
        }
    }
}

// Bytes outside the enum count modulo 7 rather than wrapping around zero.
TEST(DaysUntilWeekday, TakesValuesOutsideTheEnumModuloSeven) {
    // The enum runs from Monday, 0, to Sunday, 6. 255 modulo 7 is 3, a Thursday, which is four
    // days after a Sunday.
    EXPECT_EQ(days_until_weekday(DayOfWeek::Sunday, static_cast<DayOfWeek>(255)), 4u);
    // 13 modulo 7 is 6, a Sunday, so Monday is one day on.
    EXPECT_EQ(days_until_weekday(static_cast<DayOfWeek>(13), DayOfWeek::Monday), 1u);
}

// ---- add_days ---------------------------------------------------------------

struct AddDaysCase {
    // Names the case in the test output, in place of its values.
    const char* what;
    CalendarDate from;
    // Unsigned and 64 bits wide, so a case can hold counts far beyond the length of the calendar.
    std::uint64_t count;
    // Empty where the step would leave the calendar's range.
    std::optional<CalendarDate> expected;
};

void PrintTo(const AddDaysCase& c, std::ostream* os) { *os << c.what; }

class AddDays : public ::testing::TestWithParam<AddDaysCase> {};

// Comparing the optionals checks both things at once: an empty result equals only an empty
// expectation, and two dates must be the same day.
TEST_P(AddDays, GivesTheDayCountDaysLaterOrNothing) {
    const AddDaysCase& c = GetParam();
    EXPECT_EQ(c.from.add_days(c.count), c.expected);
}

constexpr std::uint64_t uint64_max = std::numeric_limits<std::uint64_t>::max();
// Days from the first to the last day of the range.
constexpr std::uint64_t whole_range = 191491528;

// The limits are tested from the middle of the range and from both ends, each with the last count
// that fits and the first that does not. Cut to 32 bits, 2^32 + 1 would be 1 and give 2024-05-16;
// read as signed, UINT64_MAX would be -1 and give 2024-05-14. Both must give nothing.
INSTANTIATE_TEST_SUITE_P(
    Counts, AddDays,
    ::testing::Values(
        AddDaysCase{"zero", ymd(2024, 5, 15), 0, ymd(2024, 5, 15)},
        AddDaysCase{"a year and a day", ymd(2024, 5, 15), 366, ymd(2025, 5, 16)},
        AddDaysCase{"to the last day", ymd(2024, 5, 15), 95006378, ymd(262142, 12, 31)},
        AddDaysCase{"one past the last day", ymd(2024, 5, 15), 95006379, std::nullopt},
        AddDaysCase{"max_day_count", ymd(2024, 5, 15), 2147483647, std::nullopt},
        AddDaysCase{"max_day_count + 1", ymd(2024, 5, 15), 2147483648, std::nullopt},
        // Counts whose low 32 bits are small, and counts that are negative
        // as signed 64-bit numbers, must not wrap into a near date.
        AddDaysCase{"2^32 + 1", ymd(2024, 5, 15), 4294967297, std::nullopt},
        AddDaysCase{"2^63", ymd(2024, 5, 15), 9223372036854775808u, std::nullopt},
        AddDaysCase{"UINT64_MAX", ymd(2024, 5, 15), uint64_max, std::nullopt},
        AddDaysCase{"the whole range", ymd(CalendarDate::min_year, 1, 1), whole_range,
                    ymd(CalendarDate::max_year, 12, 31)},
        AddDaysCase{"more than the whole range", ymd(CalendarDate::min_year, 1, 1),
                    whole_range + 1, std::nullopt},
        AddDaysCase{"zero at the last day", ymd(CalendarDate::max_year, 12, 31), 0,
                    ymd(CalendarDate::max_year, 12, 31)},
        AddDaysCase{"one at the last day", ymd(CalendarDate::max_year, 12, 31), 1,
                    std::nullopt}));

// Single steps over the places where a month or year ends, then whole cycles: 400 years hold 400 *
// 365 + 97 = 146097 days, wherever the cycle starts, and also across negative years.
INSTANTIATE_TEST_SUITE_P(
    MonthAndYearBoundaries, AddDays,
    ::testing::Values(
        AddDaysCase{"into a leap day", ymd(2024, 2, 28), 1, ymd(2024, 2, 29)},
        AddDaysCase{"over a missing leap day", ymd(2023, 2, 28), 1, ymd(2023, 3, 1)},
        AddDaysCase{"1900 is no leap year", ymd(1900, 2, 28), 1, ymd(1900, 3, 1)},
        AddDaysCase{"2000 is a leap year", ymd(2000, 2, 28), 1, ymd(2000, 2, 29)},
        AddDaysCase{"into year 0", ymd(-1, 12, 31), 1, ymd(0, 1, 1)},
        AddDaysCase{"year 0 is a leap year", ymd(0, 2, 28), 1, ymd(0, 2, 29)},
        AddDaysCase{"into the epoch", ymd(1969, 12, 31), 1, ymd(1970, 1, 1)},
        AddDaysCase{"new year", ymd(2023, 12, 31), 1, ymd(2024, 1, 1)},
        AddDaysCase{"a leap year in days", ymd(2024, 1, 1), 366, ymd(2025, 1, 1)},
        AddDaysCase{"400 years", ymd(1600, 3, 1), 146097, ymd(2000, 3, 1)},
        AddDaysCase{"across negative centuries", ymd(-401, 12, 31), 146097,
                    ymd(-1, 12, 31)}));

// ---- nth_weekday_of_month ---------------------------------------------------

struct NthCase {
    const char* what;
    std::int32_t year;
    unsigned month;
    DayOfWeek weekday;
    // Counts occurrences from 1. It has only eight bits, so 255 is the largest value a case can
    // pass.
    std::uint8_t n;
    std::optional<CalendarDate> expected;
};

void PrintTo(const NthCase& c, std::ostream* os) { *os << c.what; }

class NthWeekdayOfMonth : public ::testing::TestWithParam<NthCase> {};

// Invalid arguments and occurrences the month doesn't have are expected to end alike, in an empty
// optional.
TEST_P(NthWeekdayOfMonth, FindsTheOccurrenceOrNothing) {
    const NthCase& c = GetParam();
    EXPECT_EQ(CalendarDate::nth_weekday_of_month(c.year, c.month, c.weekday, c.n), c.expected);
}

// The nth occurrence lies 7 * (n - 1) days after the first. May 2024 begins on a Wednesday, so its
// first Friday is the 3rd and its fifth 3 + 28 = 31, the last day of the month. The first Tuesday,
// the 7th, is the latest day a first occurrence can fall on. The last two cases touch the ends of
// the calendar, where looking one day further would leave it.
INSTANTIATE_TEST_SUITE_P(
    Occurrences, NthWeekdayOfMonth,
    ::testing::Values(
        NthCase{"first Monday of March 2024", 2024, 3, DayOfWeek::Monday, 1, ymd(2024, 3, 4)},
        NthCase{"fifth Friday of May 2024", 2024, 5, DayOfWeek::Friday, 5, ymd(2024, 5, 31)},
        NthCase{"fifth Tuesday of December 2024", 2024, 12, DayOfWeek::Tuesday, 5,
                ymd(2024, 12, 31)},
        NthCase{"fifth Thursday of February 2024", 2024, 2, DayOfWeek::Thursday, 5,
                ymd(2024, 2, 29)},
        NthCase{"first day of the month is the weekday", 2024, 5, DayOfWeek::Wednesday, 1,
                ymd(2024, 5, 1)},
        NthCase{"six days into the month", 2024, 5, DayOfWeek::Tuesday, 1, ymd(2024, 5, 7)},
        NthCase{"first Monday of January 2024", 2024, 1, DayOfWeek::Monday, 1,
                ymd(2024, 1, 1)},
        NthCase{"fifth Tuesday of April 2024, the last day of a 30-day month", 2024, 4,
                DayOfWeek::Tuesday, 5, ymd(2024, 4, 30)},
        NthCase{"last day of the range", CalendarDate::max_year, 12, DayOfWeek::Monday, 5,
                ymd(CalendarDate::max_year, 12, 31)},
        NthCase{"first day of the range", CalendarDate::min_year, 1, DayOfWeek::Thursday, 1,
                ymd(CalendarDate::min_year, 1, 1)}));

// A result past the end of the month must be refused, not carried into the next: February 2024 has
// its first Monday on the 5th, so a fifth would be day 33. With n = 0 the Wednesday of May would
// land on day 1 - 7 = -6, and with n = 6 on day 36. Months and years outside the calendar give
// nothing either.
INSTANTIATE_TEST_SUITE_P(
    NoSuchDay, NthWeekdayOfMonth,
    ::testing::Values(
        NthCase{"fifth Monday of February 2024", 2024, 2, DayOfWeek::Monday, 5, std::nullopt},
        // Day 29 exists in some month, not in February 2023.
        NthCase{"fifth Wednesday of February 2023", 2023, 2, DayOfWeek::Wednesday, 5,
                std::nullopt},
        NthCase{"fifth Wednesday of April 2024 would be day 31", 2024, 4, DayOfWeek::Wednesday,
                5, std::nullopt},
        NthCase{"n = 0", 2024, 5, DayOfWeek::Wednesday, 0, std::nullopt},
        NthCase{"n = 6", 2024, 5, DayOfWeek::Wednesday, 6, std::nullopt},
        // 7 * 37 wraps to 3 in eight bits: the day must not come out as a date.
        NthCase{"n = 38", 2024, 5, DayOfWeek::Wednesday, 38, std::nullopt},
        NthCase{"n = 255", 2024, 5, DayOfWeek::Wednesday, 255, std::nullopt},
        NthCase{"month 0", 2024, 0, DayOfWeek::Monday, 1, std::nullopt},
        NthCase{"month 13", 2024, 13, DayOfWeek::Monday, 1, std::nullopt},
        NthCase{"year below the range", CalendarDate::min_year - 1, 1, DayOfWeek::Monday, 1,
                std::nullopt},
        NthCase{"year above the range", CalendarDate::max_year + 1, 1, DayOfWeek::Monday, 1,
                std::nullopt}));

}  // namespace
}  // namespace quandora
