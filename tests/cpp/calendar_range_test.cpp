// Every day of the calendar's range, from the first to the last, held to the
// rules of the calendar in their plainest form. The conversions run on a
// shifted, unsigned count with tuned constants; a slip would show at one
// date and nowhere near it, so no sample of dates would do. This file is
// built with optimisation even in a debug build (see CMakeLists.txt): the walk
// is some 191 million days.
#include <cstdint>
#include <optional>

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

// Stepping one day at a time, both ways of naming a day agree: the parts
// stepped by the plain rules make the date stepped by add_days, that date
// gives the parts back, and its weekday is the one after the day before's.
// After the last day of each month the next day number makes no date. The
// walk starts on the first day of the range, a Thursday, and must end on the
// last, after which add_days has no day to give.
TEST(CalendarWholeRange, EveryDayConvertsBothWaysAndFollowsTheOneBefore) {
    const YearMonthDay last{CalendarDate::max_year, 12, 31};
    YearMonthDay parts{CalendarDate::min_year, 1, 1};
    std::optional<CalendarDate> date = CalendarDate::from_ymd(parts.year, parts.month, parts.day);
    ASSERT_TRUE(date);
    unsigned weekday = static_cast<unsigned>(DayOfWeek::Thursday);
    // Plain comparisons in the loop, and an assertion only at a mismatch: the
    // test framework's checks on every day would cost more than the walk.
    for (;;) {
        const std::optional<CalendarDate> from_parts =
            CalendarDate::from_ymd(parts.year, parts.month, parts.day);
        if (date->ymd() != parts || from_parts != date ||
            static_cast<unsigned>(date->weekday()) != weekday) {
            FAIL() << "at " << ::testing::PrintToString(parts) << ", weekday " << weekday
                   << ": the date reads " << ::testing::PrintToString(date->ymd()) << ", weekday "
                   << static_cast<unsigned>(date->weekday()) << "; the parts make "
                   << (from_parts ? ::testing::PrintToString(from_parts->ymd()) : "no date");
        }
        const unsigned month_length = plain_month_length(parts.year, parts.month);
        if (parts.day == month_length &&
            CalendarDate::from_ymd(parts.year, parts.month, month_length + 1)) {
            FAIL() << "day " << month_length + 1 << " of " << parts.year << "-" << parts.month
                   << " makes a date";
        }
        if (parts == last) break;
        date = date->add_days(1);
        if (!date) FAIL() << "no day after " << ::testing::PrintToString(parts);
        parts = parts.day < month_length ? YearMonthDay{parts.year, parts.month, parts.day + 1}
                : parts.month < 12       ? YearMonthDay{parts.year, parts.month + 1, 1}
                                         : YearMonthDay{parts.year + 1, 1, 1};
        weekday = (weekday + 1) % 7;
    }
    EXPECT_FALSE(date->add_days(1));
}

}  // namespace
}  // namespace quandora
