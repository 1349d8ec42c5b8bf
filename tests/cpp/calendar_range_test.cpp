// Every day of the calendar's range, from the first to the last, held to the
// rules of the calendar in their plainest form. The conversions run on a
// shifted, unsigned count with tuned constants; a slip would show at one
// date and nowhere near it, so no sample of dates would do. This file is
// built with optimisation even in a debug build (see CMakeLists.txt): the walk
// is some 191 million days.
#include <cstdint>
#include <string>

#include "test_support.hpp"

namespace quandora {
namespace {

bool plain_leap_year(std::int32_t year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

unsigned plain_month_length(std::int32_t year, unsigned month) {
    switch (month) {
        case 2: return plain_leap_year(year) ? 29 : 28;
        case 4: case 6: case 9: case 11: return 30;
        default: return 31;
    }
}

// A failure of the walk, described out of line so that the loop holds
// nothing but plain values.
[[gnu::noinline]] std::string mismatch(YearMonthDay parts, std::int64_t days, unsigned weekday) {
    return "at " + ::testing::PrintToString(parts) + " (day " + std::to_string(days) +
           ", weekday " + std::to_string(weekday) + "): is_date " +
           std::to_string(detail::is_date(parts.year, parts.month, parts.day)) +
           ", days_from_civil " +
           std::to_string(detail::days_from_civil(parts.year, parts.month, parts.day)) +
           ", civil_from_days " + ::testing::PrintToString(detail::civil_from_days(days)) +
           ", weekday_of_days " + std::to_string(static_cast<unsigned>(detail::weekday_of_days(days)));
}

// Month by month, and day by day in each month by the plain rules, from the
// first day of the range, a Thursday, to the last: the parts and a count
// stepped by one name the same day both ways, with the weekday after the day
// before's, and the day after the last of each month is no date. The count is
// 0 on 1970-01-01, and it ends where CalendarDate's range does.
TEST(CalendarWholeRange, EveryDayConvertsBothWaysAndFollowsTheOneBefore) {
    // Plain scalars and comparisons in the loop, and an assertion only at a
    // mismatch: the test framework's checks, or a value whose address is
    // taken, on every day would cost more than the walk, and far more under
    // the sanitizers.
    std::int32_t year = CalendarDate::min_year;
    unsigned month = 1;
    std::int64_t days = detail::first_day;
    unsigned weekday = static_cast<unsigned>(DayOfWeek::Thursday);
    std::int64_t epoch = -1;
    for (;;) {
        if (year == 1970 && month == 1) epoch = days;
        const unsigned month_length = plain_month_length(year, month);
        for (unsigned day = 1; day <= month_length; ++day) {
            const YearMonthDay read = detail::civil_from_days(days);
            if (!detail::is_date(year, month, day) || detail::days_from_civil(year, month, day) != days ||
                read.year != year || read.month != month || read.day != day ||
                static_cast<unsigned>(detail::weekday_of_days(days)) != weekday) {
                FAIL() << mismatch({year, month, day}, days, weekday);
            }
            ++days;
            weekday = weekday == 6 ? 0 : weekday + 1;
        }
        if (detail::is_date(year, month, month_length + 1)) {
            FAIL() << "day " << month_length + 1 << " of " << year << "-" << month
                   << " is taken for a date";
        }
        if (year == CalendarDate::max_year && month == 12) break;
        if (month < 12) {
            ++month;
        } else {
            ++year;
            month = 1;
        }
    }
    EXPECT_EQ(epoch, 0);
    EXPECT_EQ(days - 1, detail::last_day);
}

}  // namespace
}  // namespace quandora
