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
    // A comparison rather than a third remainder: this sits at the end of a
    // chain of dependent multiplications when the weekday was just computed.
    const unsigned target = static_cast<unsigned>(to) % 7;
    const unsigned start = static_cast<unsigned>(from) % 7;
    return target >= start ? target - start : target + 7 - start;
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
    static constexpr std::optional<CalendarDate> from_ymd(std::int32_t year, unsigned month,
                                                          unsigned day);

    // The n-th (1-based) given weekday of a month; absent when n is 0, the
    // month or year is out of range, or the month has no such occurrence.
    static constexpr std::optional<CalendarDate> nth_weekday_of_month(std::int32_t year,
                                                                      unsigned month,
                                                                      DayOfWeek weekday,
                                                                      std::uint8_t n);

    // A date is kept as a day count; ymd() decodes it once, where each of
    // year(), month() and day() decodes it again.
    constexpr YearMonthDay ymd() const;
    constexpr std::int32_t year() const { return ymd().year; }
    constexpr unsigned month() const { return ymd().month; }
    constexpr unsigned day() const { return ymd().day; }
    constexpr DayOfWeek weekday() const;

    // The date count days later; absent when count exceeds max_day_count or
    // the result leaves the range.
    constexpr std::optional<CalendarDate> add_days(std::uint64_t count) const;

    friend bool operator==(const CalendarDate&, const CalendarDate&) = default;

private:
    constexpr explicit CalendarDate(std::int64_t days_since_epoch) : days_(days_since_epoch) {}
    static constexpr std::optional<CalendarDate> from_days(std::int64_t days_since_epoch);

    // Days since 1970-01-01; arithmetic on a single count keeps add_days exact.
    std::int64_t days_;
};

// The conversions are defined here, inline, because they sit on every
// resolution: a call per conversion, with its small result handed back
// through memory, would cost more than the arithmetic. Not part of the API.
namespace calendar_detail {

// The proleptic Gregorian calendar on a plain count of days since 1970-01-01.
// std::chrono::year stops at +-32767, short of the range needed here, so the
// conversion between a civil date and a day count is done by hand. Years are
// counted from March, which puts the leap day at the end of the year.
//
// Every date of the range is first moved forward by a whole number of 400-year
// eras, which changes neither the month, the day nor the weekday, so that it
// falls after 0000-03-01. From there every quantity is unsigned and fits in 32
// bits, and every division is by a constant: one multiplication each, with no
// corrections for signs. The year, month and day are then linear functions of
// the day count, rounded down, and the month and day come out of one product:
// its high half is the month, its low half the day. Both conversions require a
// date of the range, which every CalendarDate is. (Both were checked against
// the era-by-era form on every day of the range; a test walks days across era
// boundaries and holds them to the rules of the calendar.)
struct Civil {
    std::int32_t year;
    unsigned month;
    unsigned day;
};

constexpr std::uint32_t days_per_era = 146097;
constexpr std::uint32_t shift_eras = 656;
constexpr std::int32_t shift_years = static_cast<std::int32_t>(shift_eras * 400);
// Days from the shifted 0000-03-01 to 1970-01-01.
constexpr std::int64_t shift_days = std::int64_t{shift_eras} * days_per_era + 719468;
static_assert(CalendarDate::min_year - 1 + shift_years >= 0,
              "every year of the range, less the one of a January or February, shifts to >= 0");
static_assert(4 * ((CalendarDate::max_year + 1 + std::int64_t{shift_years}) / 400 + 1) * days_per_era +
                      3 <= UINT32_MAX,
              "four times every shifted day count, plus 3, fits in 32 bits");

constexpr std::int64_t days_from_civil(std::int32_t year, unsigned month, unsigned day) {
    // January and February are months 13 and 14 of the year before.
    const std::uint32_t early = month <= 2;
    const auto y = static_cast<std::uint32_t>(year + shift_years) - early;
    const std::uint32_t m = early ? month + 12 : month;
    const std::uint32_t centuries = y / 100;
    // 365.25 days a year, less the century years that are not leap years.
    const std::uint32_t days_before_year = 1461 * y / 4 - centuries + centuries / 4;
    // Months from March alternate 31 and 30 days (with two 31s in a row twice).
    const std::uint32_t days_before_month = (979 * m - 2919) / 32;
    return std::int64_t{days_before_year + days_before_month + day - 1} - shift_days;
}

constexpr Civil civil_from_days(std::int64_t days) {
    const auto n = static_cast<std::uint32_t>(days + shift_days);
    // Centuries of 36524.25 days on average, then years of 365.25.
    const std::uint32_t century = (4 * n + 3) / days_per_era;
    const std::uint32_t day_of_century = (4 * n + 3) % days_per_era / 4;
    const std::uint64_t years_and_fraction = std::uint64_t{2939745} * (4 * day_of_century + 3);
    const auto year_of_century = static_cast<std::uint32_t>(years_and_fraction >> 32);
    const std::uint32_t day_of_year = static_cast<std::uint32_t>(years_and_fraction) / 2939745 / 4;
    // High half: the month from March as 3..14; low half: the day in it.
    const std::uint32_t month_and_day = 2141 * day_of_year + 197913;
    const std::uint32_t month = month_and_day >> 16;
    const std::uint32_t day = (month_and_day & 0xFFFF) / 2141 + 1;
    const std::uint32_t early = day_of_year >= 306;  // January or February of the next year
    const auto year = static_cast<std::int32_t>(100 * century + year_of_century + early) - shift_years;
    return {year, early ? month - 12 : month, day};
}

// Every fourth year, except century years not divisible by 400. A century
// year is a multiple of 4 and of 25, and it is then a multiple of 400 exactly
// when it is one of 16, so only one test needs a division. Exact for negative
// years too: the low bits of a two's-complement number give its remainders by
// 4 and 16, and a remainder by 25 is zero whatever its sign.
constexpr bool is_leap_year(std::int32_t year) {
    return (year & 3) == 0 && (year % 25 != 0 || (year & 15) == 0);
}

constexpr unsigned month_lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

constexpr unsigned days_in_month(std::int32_t year, unsigned month) {
    return month == 2 && is_leap_year(year) ? 29 : month_lengths[month - 1];
}

// 1970-01-01 was a Thursday; a whole era is a whole number of weeks, so the
// shifted count gives the weekday as well as the plain one.
static_assert(days_per_era % 7 == 0);
constexpr unsigned epoch_weekday = static_cast<unsigned>(DayOfWeek::Thursday);
constexpr unsigned shifted_weekday_offset =
    static_cast<unsigned>((epoch_weekday + 7 - shift_days % 7) % 7);

constexpr DayOfWeek weekday_of_days(std::int64_t days) {
    return static_cast<DayOfWeek>((static_cast<std::uint32_t>(days + shift_days) + shifted_weekday_offset) % 7);
}

// Whether the parts name a day of the calendar's range.
constexpr bool is_date(std::int32_t year, unsigned month, unsigned day) {
    return year >= CalendarDate::min_year && year <= CalendarDate::max_year && month >= 1 &&
           month <= 12 && day >= 1 && day <= days_in_month(year, month);
}

// The day of the month (1-31) of the n-th (1-based) given weekday of a month of
// a year of the range; 0 when n is 0, the month is outside 1-12, or the month
// has no such occurrence. A plain day number lets a caller that holds civil
// parts stay in them, with no day count to decode.
constexpr unsigned nth_weekday_day(std::int32_t year, unsigned month, DayOfWeek weekday,
                                   std::uint8_t n) {
    if (n == 0 || month < 1 || month > 12) return 0;
    const DayOfWeek first = weekday_of_days(days_from_civil(year, month, 1));
    const unsigned day = 7 * (n - 1u) + days_until_weekday(first, weekday) + 1;
    return day <= days_in_month(year, month) ? day : 0;
}

constexpr std::int64_t first_day = days_from_civil(CalendarDate::min_year, 1, 1);
constexpr std::int64_t last_day = days_from_civil(CalendarDate::max_year, 12, 31);

}  // namespace calendar_detail

constexpr std::optional<CalendarDate> CalendarDate::from_days(std::int64_t days_since_epoch) {
    if (days_since_epoch < calendar_detail::first_day || days_since_epoch > calendar_detail::last_day)
        return std::nullopt;
    return CalendarDate(days_since_epoch);
}

constexpr std::optional<CalendarDate> CalendarDate::from_ymd(std::int32_t year, unsigned month,
                                                             unsigned day) {
    if (!calendar_detail::is_date(year, month, day)) return std::nullopt;
    return CalendarDate(calendar_detail::days_from_civil(year, month, day));
}

constexpr std::optional<CalendarDate> CalendarDate::nth_weekday_of_month(std::int32_t year,
                                                                         unsigned month,
                                                                         DayOfWeek weekday,
                                                                         std::uint8_t n) {
    if (year < min_year || year > max_year) return std::nullopt;
    const unsigned day = calendar_detail::nth_weekday_day(year, month, weekday, n);
    if (day == 0) return std::nullopt;
    return CalendarDate(calendar_detail::days_from_civil(year, month, day));
}

constexpr YearMonthDay CalendarDate::ymd() const {
    const calendar_detail::Civil civil = calendar_detail::civil_from_days(days_);
    return {civil.year, civil.month, civil.day};
}

constexpr DayOfWeek CalendarDate::weekday() const { return calendar_detail::weekday_of_days(days_); }

constexpr std::optional<CalendarDate> CalendarDate::add_days(std::uint64_t count) const {
    if (count > max_day_count) return std::nullopt;
    return from_days(days_ + static_cast<std::int64_t>(count));
}

}  // namespace quandora
