// Days of the proleptic Gregorian calendar, years -262143 to 262142.
//
// Stable API: everything declared here.
#pragma once

#include <cstdint>
#include <optional>

#include "quandora/expr.hpp"

namespace quandora {

// Days from a day that falls on `from` to the first day on or after it that
// falls on `to`: (to - from) mod 7, from 0 to 6. Values outside the enum are
// taken modulo 7, so any byte gives a weekday distance.
constexpr unsigned days_until_weekday(DayOfWeek from, DayOfWeek to) {
    return (static_cast<unsigned>(to) % 7 + 7 - static_cast<unsigned>(from) % 7) % 7;
}

// The civil parts of a date; month 1-12, day 1-31.
struct YearMonthDay {
    std::int32_t year;
    unsigned month;
    unsigned day;
    friend bool operator==(const YearMonthDay&, const YearMonthDay&) = default;
};

class CalendarDate {
public:
    static constexpr std::int32_t min_year = -262143;
    static constexpr std::int32_t max_year = 262142;
    // add_days refuses larger counts even when the result would fit.
    static constexpr std::uint64_t max_day_count = 2147483647;

    // Absent when the month is outside 1-12, the day does not exist in that
    // month, or the year is outside the range.
    static std::optional<CalendarDate> from_ymd(std::int32_t year, unsigned month, unsigned day);

    // The n-th (1-based) given weekday of a month; absent when n is 0, the
    // month or year is out of range, or the month has no such occurrence.
    static std::optional<CalendarDate> nth_weekday_of_month(std::int32_t year, unsigned month,
                                                            DayOfWeek weekday, std::uint8_t n);

    // A date is kept as a day count; ymd() decodes it once, where each of
    // year(), month() and day() decodes it again.
    YearMonthDay ymd() const;
    std::int32_t year() const { return ymd().year; }
    unsigned month() const { return ymd().month; }
    unsigned day() const { return ymd().day; }
    DayOfWeek weekday() const;

    // The date count days later; absent when count exceeds max_day_count or
    // the result leaves the range.
    std::optional<CalendarDate> add_days(std::uint64_t count) const;

    friend bool operator==(const CalendarDate&, const CalendarDate&) = default;

private:
    explicit CalendarDate(std::int64_t days_since_epoch) : days_(days_since_epoch) {}
    static std::optional<CalendarDate> from_days(std::int64_t days_since_epoch);

    // Days since 1970-01-01; arithmetic on a single count keeps add_days exact.
    std::int64_t days_;
};

}  // namespace quandora
