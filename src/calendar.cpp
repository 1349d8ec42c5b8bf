// The proleptic Gregorian calendar on a plain count of days since 1970-01-01.
//
// std::chrono::year stops at +-32767, short of the range needed here, so the
// conversion between a civil date and a day count is done by hand: years are
// counted from March, which puts the leap day at the end of the year, and in
// 400-year eras of exactly 146097 days.
#include "quandora/calendar.hpp"

#include <cstdint>

namespace quandora {
namespace {

struct Civil {
    std::int64_t year;
    unsigned month;
    unsigned day;
};

constexpr std::int64_t days_per_era = 146097;
// Days from 0000-03-01 to 1970-01-01.
constexpr std::int64_t epoch_shift = 719468;

constexpr std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

constexpr std::int64_t days_from_civil(std::int64_t year, unsigned month, unsigned day) {
    const std::int64_t y = month <= 2 ? year - 1 : year;
    const std::int64_t era = floor_div(y, 400);
    const auto year_of_era = static_cast<unsigned>(y - era * 400);                  // 0..399
    const unsigned month_from_march = month > 2 ? month - 3 : month + 9;            // 0..11
    const unsigned day_of_year = (153 * month_from_march + 2) / 5 + day - 1;        // 0..365
    const unsigned day_of_era =
        year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;      // 0..146096
    return era * days_per_era + static_cast<std::int64_t>(day_of_era) - epoch_shift;
}

constexpr Civil civil_from_days(std::int64_t days) {
    const std::int64_t shifted = days + epoch_shift;
    const std::int64_t era = floor_div(shifted, days_per_era);
    const auto day_of_era = static_cast<unsigned>(shifted - era * days_per_era);
    const unsigned year_of_era =
        (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    const unsigned day_of_year =
        day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    const unsigned month_from_march = (5 * day_of_year + 2) / 153;
    const unsigned day = day_of_year - (153 * month_from_march + 2) / 5 + 1;
    const unsigned month = month_from_march < 10 ? month_from_march + 3 : month_from_march - 9;
    const std::int64_t year = static_cast<std::int64_t>(year_of_era) + era * 400 + (month <= 2);
    return {year, month, day};
}

constexpr bool is_leap_year(std::int64_t year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

constexpr unsigned days_in_month(std::int64_t year, unsigned month) {
    constexpr unsigned lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && is_leap_year(year) ? 29 : lengths[month - 1];
}

constexpr std::int64_t first_day = days_from_civil(CalendarDate::min_year, 1, 1);
constexpr std::int64_t last_day = days_from_civil(CalendarDate::max_year, 12, 31);

static_assert(days_from_civil(1970, 1, 1) == 0);
static_assert(civil_from_days(-1).year == 1969 && civil_from_days(-1).day == 31);

// 1970-01-01 was a Thursday.
constexpr unsigned epoch_weekday = static_cast<unsigned>(DayOfWeek::Thursday);

constexpr DayOfWeek weekday_of_days(std::int64_t days) {
    return static_cast<DayOfWeek>((days % 7 + 7 + epoch_weekday) % 7);
}

}  // namespace

std::optional<CalendarDate> CalendarDate::from_days(std::int64_t days_since_epoch) {
    if (days_since_epoch < first_day || days_since_epoch > last_day) return std::nullopt;
    return CalendarDate(days_since_epoch);
}

std::optional<CalendarDate> CalendarDate::from_ymd(std::int32_t year, unsigned month, unsigned day) {
    if (year < min_year || year > max_year || month < 1 || month > 12) return std::nullopt;
    if (day < 1 || day > days_in_month(year, month)) return std::nullopt;
    return CalendarDate(days_from_civil(year, month, day));
}

std::optional<CalendarDate> CalendarDate::nth_weekday_of_month(std::int32_t year, unsigned month,
                                                               DayOfWeek weekday, std::uint8_t n) {
    if (n == 0) return std::nullopt;
    const auto first = from_ymd(year, month, 1);
    if (!first) return std::nullopt;
    const unsigned offset = days_until_weekday(weekday_of_days(first->days_), weekday);
    const unsigned day = 7 * (n - 1u) + offset + 1;
    if (day > days_in_month(year, month)) return std::nullopt;
    return CalendarDate(first->days_ + (day - 1));
}

YearMonthDay CalendarDate::ymd() const {
    const Civil civil = civil_from_days(days_);
    // The range of the calendar keeps every year within 32 bits.
    return {static_cast<std::int32_t>(civil.year), civil.month, civil.day};
}

DayOfWeek CalendarDate::weekday() const { return weekday_of_days(days_); }

std::optional<CalendarDate> CalendarDate::add_days(std::uint64_t count) const {
    if (count > max_day_count) return std::nullopt;
    return from_days(days_ + static_cast<std::int64_t>(count));
}

}  // namespace quandora
