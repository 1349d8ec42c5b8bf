// Days of the proleptic Gregorian calendar, years -262143 to 262142.
//
// Stable API: everything declared here outside namespace detail.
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

// The years of the Common Era written with four digits, 0001 to 9999: the
// whole range of Python's datetime.date, and of a date written YYYY-MM-DD.
// A date of the calendar outside them has no such form.
inline constexpr std::int32_t first_four_digit_year = 1;
inline constexpr std::int32_t last_four_digit_year = 9999;

// ---- plumbing: not API, may change in any release ------------------------------
//
// The conversions are defined here, inline, because they sit on every
// resolution: a call per conversion, with its small result handed back
// through memory, would cost more than the arithmetic.

namespace detail {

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

// Whether the parts name a day of the calendar's range.
constexpr bool is_date(std::int32_t year, unsigned month, unsigned day) {
    return year >= CalendarDate::min_year && year <= CalendarDate::max_year && month >= 1 &&
           month <= 12 && day >= 1 && day <= days_in_month(year, month);
}

// ---- day counts --------------------------------------------------------------
//
// The conversions between a civil date and a day count follow C. Neri and
// L. Schneider, "Euclidean affine functions and their application to calendar
// algorithms", Software: Practice and Experience, 2023; the constants 979,
// 2919, 2939745, 2141 and 197913 are theirs. std::chrono::year stops at
// +-32767, short of the range needed here.
//
// Days are counted on a shifted calendar. Its years begin on 1 March, which
// puts the leap day at the end of the year, so that every month but the last
// has a fixed length and starts a fixed number of days into the year; January
// and February are months 13 and 14 of the year before. And every date is
// moved 656 whole 400-year eras forward, which changes neither the month, the
// day nor the weekday, so that every date of the range falls after 0000-03-01:
// every quantity is then unsigned and fits in 32 bits, and every division is by
// a constant, one multiplication each with no corrections for signs.
//
// The range beside each step holds for every date of the calendar's range,
// the ends included: a quotient grows with its input, so it lies between its
// values at the ends of its input's range, and a remainder lies below its
// divisor. The static_asserts below hold the steps to those ends; the
// conversions themselves are checked on every day of the range by a test
// that walks it. Both conversions require a date of the range, which every
// CalendarDate is.

constexpr std::uint32_t days_per_era = 146097;  // 400 years: 365 * 400 + 97 leap days
constexpr std::uint32_t shift_eras = 656;
constexpr auto shift_years = static_cast<std::int32_t>(shift_eras * 400);  // 262400
// Days from the shifted 0000-03-01 to 1970-01-01: 719468 unshifted.
constexpr std::int64_t shift_days = std::int64_t{shift_eras} * days_per_era + 719468;  // 96559100

// Days from 1 March to the first day of month m of the shifted year, m from 3
// (March) to 14 (February). The months from March run 31, 30, 31, 30, 31 twice
// and then 31: a line of 979 / 32 = 30.59375 days a month, which 2919 / 32
// places at 0 for March, meets the first day of each when rounded down.
constexpr std::uint32_t days_before_month(std::uint32_t m) {  // m: [3, 14]
    return (979 * m - 2919) / 32;                               // [18, 10787] / 32: [0, 337]
}

// Exact on its whole domain: each month starts where the one before ends.
constexpr bool days_before_month_counts_month_lengths() {
    std::uint32_t start = 0;
    for (std::uint32_t m = 3; m <= 14; ++m) {
        if (days_before_month(m) != start) return false;
        start += month_lengths[(m - 1) % 12];
    }
    return true;
}
static_assert(days_before_month_counts_month_lengths());

// Days from 0000-03-01 to 1 March of the shifted year y: 365.25 days a year
// (1461 in four), less the century years that are not leap years. Exact by
// arithmetic: 1461 * y / 4 is 365 y + y / 4, and centuries / 4 is y / 400.
constexpr std::uint32_t days_before_year(std::uint32_t y) {  // y: [256, 524542]
    const std::uint32_t centuries = y / 100;                   // [2, 5245]
    return 1461 * y / 4 - centuries + centuries / 4;           // 1461 y: [374016, 766355862]; [93502, 191585031]
}

constexpr std::int64_t days_from_civil(std::int32_t year, unsigned month, unsigned day) {
    const std::uint32_t early = month <= 2;                                        // January or February
    const auto y = static_cast<std::uint32_t>(year + shift_years) - early;          // [256, 524542]
    const std::uint32_t m = early ? month + 12 : month;                            // [3, 14]
    const std::uint32_t n = days_before_year(y) + days_before_month(m) + day - 1;  // [93808, 191585336]
    return std::int64_t{n} - shift_days;                                           // [first_day, last_day]
}

// The steps stay in one function. Split into functions that each hand back a
// pair, the pairs are packed into registers and unpacked again, and the
// compiler no longer tests the day of the year against 306 on the product it
// comes from: the conversion is then a quarter slower.
constexpr YearMonthDay civil_from_days(std::int64_t days) {
    const auto n = static_cast<std::uint32_t>(days + shift_days);  // [93808, 191585336]
    // Centuries have 36524 days, the last of an era 36525: counted in quarter
    // days every century is 146097 long, a quarter of an era, and the 3 puts
    // the era's extra day at the end of its last century.
    const std::uint32_t quarters = 4 * n + 3;                                 // [375235, 766341347]
    const std::uint32_t century = quarters / days_per_era;                    // [2, 5245]
    const std::uint32_t day_of_century = quarters % days_per_era / 4;         // [0, 36524]
    // Years have 365 days, every fourth 366: counted in quarter days every
    // year is 1461 long, and the 3 puts the leap day at the end of every
    // fourth year. No division by 1461 is done: 2939745 is 2^32 / 1461 rounded
    // up, so the high half of the product is the quotient, and the low half
    // divided by 2939745 is the remainder.
    const std::uint64_t years = std::uint64_t{2939745} * (4 * day_of_century + 3);  // 4 d + 3: [3, 146099]; < 2^39
    const auto year_of_century = static_cast<std::uint32_t>(years >> 32);           // [0, 99]
    const std::uint32_t day_of_year = static_cast<std::uint32_t>(years) / 2939745 / 4;  // [0, 1460] / 4: [0, 365]
    // Months, by one product: the inverse of days_before_month's line. 2^16 /
    // 2141 is a month of 30.61 days, and 197913 = 3 * 2^16 + 1305 is month 3 in
    // the high half with an offset in the low half that starts every month on
    // its day. The high half is the month; the low half over 2141, the day in it.
    const std::uint32_t months = 2141 * day_of_year + 197913;                 // [197913, 979378]
    const std::uint32_t month = months >> 16;                                 // [3, 14]
    const std::uint32_t day = (months & 0xFFFF) / 2141 + 1;                   // [0, 30] + 1: [1, 31]
    // From 1 January, days_before_month(13), the day is of the next year.
    const std::uint32_t early = day_of_year >= 306;
    const auto year = static_cast<std::int32_t>(100 * century + year_of_century + early) -
                      shift_years;                                            // [min_year, max_year]
    return {year, early ? month - 12 : month, day};                           // month: [1, 12]
}

// Every day of the shifted year 1999, which ends with a leap day, reads back
// as the one after the day before: every day of the year (0 to 365) goes
// through the months' product.
constexpr bool reads_back_every_day_of_a_year() {
    const std::int64_t first = days_from_civil(1999, 3, 1);
    YearMonthDay expected{1999, 3, 1};
    for (std::int64_t d = 0; d <= 365; ++d) {
        if (civil_from_days(first + d) != expected) return false;
        if (expected.day < days_in_month(expected.year, expected.month)) {
            ++expected.day;
        } else {
            expected.day = 1;
            if (expected.month < 12) {
                ++expected.month;
            } else {
                expected.month = 1;
                ++expected.year;
            }
        }
    }
    return expected == YearMonthDay{2000, 3, 1};
}
static_assert(reads_back_every_day_of_a_year());

// 1970-01-01 was a Thursday; a whole era is a whole number of weeks, so the
// shifted count gives the weekday as well as the plain one.
constexpr unsigned epoch_weekday = static_cast<unsigned>(DayOfWeek::Thursday);
constexpr unsigned shifted_weekday_offset =
    static_cast<unsigned>((epoch_weekday + 7 - shift_days % 7) % 7);  // 2: 0000-03-01 was a Wednesday

constexpr DayOfWeek weekday_of_days(std::int64_t days) {
    const auto n = static_cast<std::uint32_t>(days + shift_days);        // [93808, 191585336]
    return static_cast<DayOfWeek>((n + shifted_weekday_offset) % 7);    // [0, 6]
}

constexpr std::int64_t first_day = days_from_civil(CalendarDate::min_year, 1, 1);   // -96465292
constexpr std::int64_t last_day = days_from_civil(CalendarDate::max_year, 12, 31);  // 95026236

// The ranges written beside the steps, at the ends of the calendar's range.
static_assert(CalendarDate::min_year + shift_years - 1 == 256 &&
              CalendarDate::max_year + shift_years == 524542);
static_assert(std::uint64_t{1461} * 524542 <= UINT32_MAX);
static_assert(days_before_year(256) == 93502 && days_before_year(524542) == 191585031);
static_assert(first_day + shift_days == 93808 && last_day + shift_days == 191585336);
static_assert(std::uint64_t{4} * 191585336 + 3 <= UINT32_MAX);
static_assert((4 * 93808 + 3) / days_per_era == 2 && (4 * 191585336u + 3) / days_per_era == 5245);
static_assert(std::uint64_t{2939745} * 146099 < (std::uint64_t{1} << 39) &&
              (std::uint64_t{2939745} * 146099) >> 32 == 99);
static_assert(std::uint64_t{2939745} * 1461 > UINT32_MAX, "so the low half over 2939745 stays below 1461");
static_assert(2141 * 365 + 197913 == 979378 && 979378 >> 16 == 14 && 197913 >> 16 == 3);
static_assert(days_before_month(13) == 306);
static_assert(days_per_era % 7 == 0);
static_assert(shifted_weekday_offset == static_cast<unsigned>(DayOfWeek::Wednesday));
// The epoch, and the day before it.
static_assert(days_from_civil(1970, 1, 1) == 0);
static_assert(civil_from_days(-1) == YearMonthDay{1969, 12, 31});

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

}  // namespace detail

constexpr std::optional<CalendarDate> CalendarDate::from_days(std::int64_t days_since_epoch) {
    if (days_since_epoch < detail::first_day || days_since_epoch > detail::last_day)
        return std::nullopt;
    return CalendarDate(days_since_epoch);
}

constexpr std::optional<CalendarDate> CalendarDate::from_ymd(std::int32_t year, unsigned month,
                                                             unsigned day) {
    if (!detail::is_date(year, month, day)) return std::nullopt;
    return CalendarDate(detail::days_from_civil(year, month, day));
}

constexpr std::optional<CalendarDate> CalendarDate::nth_weekday_of_month(std::int32_t year,
                                                                         unsigned month,
                                                                         DayOfWeek weekday,
                                                                         std::uint8_t n) {
    if (year < min_year || year > max_year) return std::nullopt;
    const unsigned day = detail::nth_weekday_day(year, month, weekday, n);
    if (day == 0) return std::nullopt;
    return CalendarDate(detail::days_from_civil(year, month, day));
}

constexpr YearMonthDay CalendarDate::ymd() const { return detail::civil_from_days(days_); }

constexpr DayOfWeek CalendarDate::weekday() const { return detail::weekday_of_days(days_); }

constexpr std::optional<CalendarDate> CalendarDate::add_days(std::uint64_t count) const {
    if (count > max_day_count) return std::nullopt;
    return from_days(days_ + static_cast<std::int64_t>(count));
}

}  // namespace quandora
