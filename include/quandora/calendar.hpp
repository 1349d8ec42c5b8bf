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
    static constexpr std::optional<CalendarDate> from_ymd(std::int32_t year, unsigned month,
                                                          unsigned day);

    // The n-th (1-based) given weekday of a month; absent when n is 0, the
    // month or year is out of range, or the month has no such occurrence.
    static std::optional<CalendarDate> nth_weekday_of_month(std::int32_t year, unsigned month,
                                                            DayOfWeek weekday, std::uint8_t n);

    // A date is kept as a day count; ymd() decodes it once, where each of
    // year(), month() and day() decodes it again.
    constexpr YearMonthDay ymd() const;
    std::int32_t year() const { return ymd().year; }
    unsigned month() const { return ymd().month; }
    unsigned day() const { return ymd().day; }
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
// conversion between a civil date and a day count is done by hand: years are
// counted from March, which puts the leap day at the end of the year, and in
// 400-year eras of exactly 146097 days.
//
// Every date of the range is first moved forward by a whole number of eras,
// which changes neither the month, the day nor the weekday, so that it falls
// after 0000-03-01. From there every quantity is unsigned and fits in 32 bits,
// so each division by a constant is one multiplication and no step needs the
// corrections of signed division. Both conversions require a date of the
// range, which every CalendarDate is.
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
static_assert((CalendarDate::max_year + 1 + std::int64_t{shift_years}) / 400 * days_per_era +
                      days_per_era <= UINT32_MAX,
              "every shifted day count fits in 32 bits");

constexpr std::int64_t days_from_civil(std::int32_t year, unsigned month, unsigned day) {
    const auto y = static_cast<std::uint32_t>(year + shift_years) - (month <= 2);
    const std::uint32_t era = y / 400;
    const std::uint32_t year_of_era = y - era * 400;                                 // 0..399
    const std::uint32_t month_from_march = month > 2 ? month - 3 : month + 9;       // 0..11
    const std::uint32_t day_of_year = (153 * month_from_march + 2) / 5 + day - 1;   // 0..365
    const std::uint32_t day_of_era =
        year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;      // 0..146096
    return std::int64_t{era * days_per_era + day_of_era} - shift_days;
}

constexpr Civil civil_from_days(std::int64_t days) {
    const auto shifted = static_cast<std::uint32_t>(days + shift_days);
    const std::uint32_t era = shifted / days_per_era;
    const std::uint32_t day_of_era = shifted - era * days_per_era;
    const std::uint32_t year_of_era =
        (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    const std::uint32_t day_of_year =
        day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    const std::uint32_t month_from_march = (5 * day_of_year + 2) / 153;
    const std::uint32_t day = day_of_year - (153 * month_from_march + 2) / 5 + 1;
    const std::uint32_t month = month_from_march < 10 ? month_from_march + 3 : month_from_march - 9;
    const auto year = static_cast<std::int32_t>(year_of_era + era * 400 + (month <= 2)) - shift_years;
    return {year, month, day};
}

constexpr bool is_leap_year(std::int64_t year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

constexpr unsigned days_in_month(std::int64_t year, unsigned month) {
    constexpr unsigned lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && is_leap_year(year) ? 29 : lengths[month - 1];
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
    if (year < min_year || year > max_year || month < 1 || month > 12) return std::nullopt;
    if (day < 1 || day > calendar_detail::days_in_month(year, month)) return std::nullopt;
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
