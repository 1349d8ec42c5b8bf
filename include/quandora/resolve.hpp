// Resolution of a date expression against a reference date.
//
// Stable API: everything declared here outside namespace detail.
#pragma once

#include <cstdint>
#include <optional>
#include <variant>

#include "quandora/calendar.hpp"
#include "quandora/expr.hpp"

namespace quandora {

// The expression names a day that does not exist (a fifth Monday in a month
// that has four). An ordinary outcome, not an error.
struct Absent {
    friend bool operator==(const Absent&, const Absent&) = default;
};

// The day arithmetic left the range of CalendarDate.
struct RangeFailure {
    friend bool operator==(const RangeFailure&, const RangeFailure&) = default;
};

using Resolution = std::variant<CalendarDate, Absent, RangeFailure>;

// Defined below, inline: a resolution is a few additions on the day count,
// which a call that hands its variant back through memory would cost more
// than.
constexpr Resolution relative_to(const HumanDateExpr& expr, CalendarDate now);

using CivilResolution = std::variant<YearMonthDay, Absent, RangeFailure>;

// The same resolution for a caller that holds the reference date as a year,
// month and day and wants the result the same way, as a binding to another
// language's date type does. It is the cheaper road for such a caller: an
// ordinal weekday of a month, and an offset that stays in the reference month,
// are found without converting a day count. Parts that name no day of the
// calendar (a 30 February, a year outside the range) give RangeFailure.
constexpr CivilResolution relative_to(const HumanDateExpr& expr, YearMonthDay now);

// ---- plumbing: not API, may change in any release ------------------------------

namespace detail {

// The days to add to the reference date for every kind that is a plain
// offset from it; a scalar result keeps the variant of the outcome out of the
// per-kind code, where the compiler would build and copy it through memory.
struct DaysAhead {
    CalendarDate now;

    constexpr std::uint64_t operator()(const RelativeDay& e) const {
        return static_cast<std::uint64_t>(e.kind);
    }
    constexpr std::uint64_t operator()(const InNDays& e) const { return e.count; }
    constexpr std::uint64_t operator()(const ThisWeekWeekday& e) const {
        return days_until_weekday(now.weekday(), e.weekday);
    }
    constexpr std::uint64_t operator()(const NextWeekWeekday& e) const {
        return days_until_weekday(now.weekday(), e.weekday) + 7;
    }
    constexpr std::uint64_t operator()(const OrdinalWeekdayOfMonth&) const { return 0; }  // not an offset
};

constexpr unsigned month_number(const OrdinalWeekdayOfMonth& e) {
    return static_cast<unsigned>(e.month) + 1;
}

// The n of an ordinal: ordinal + 1 in 8-bit arithmetic, as stored.
constexpr std::uint8_t occurrence(const OrdinalWeekdayOfMonth& e) {
    return static_cast<std::uint8_t>(e.ordinal + 1);
}

// Always the month of the reference year, even when it already lies in the
// past.
constexpr std::optional<CalendarDate> nth_in_month(const OrdinalWeekdayOfMonth& e, std::int32_t year) {
    return CalendarDate::nth_weekday_of_month(year, month_number(e), e.weekday, occurrence(e));
}

// The same, as the day of that month; 0 when the month has no such day.
constexpr unsigned nth_day_in_month(const OrdinalWeekdayOfMonth& e, std::int32_t year) {
    return nth_weekday_day(year, month_number(e), e.weekday, occurrence(e));
}

}  // namespace detail

constexpr Resolution relative_to(const HumanDateExpr& expr, CalendarDate now) {
    const auto* in_month = std::get_if<OrdinalWeekdayOfMonth>(&expr);
    const std::optional<CalendarDate> date =
        in_month ? detail::nth_in_month(*in_month, now.year())
                 : now.add_days(std::visit(detail::DaysAhead{now}, expr));
    if (date) return Resolution(std::in_place_index<0>, *date);
    // A failed day addition can only mean the result left the calendar's range.
    return in_month ? Resolution(Absent{}) : Resolution(RangeFailure{});
}

constexpr CivilResolution relative_to(const HumanDateExpr& expr, YearMonthDay now) {
    if (!detail::is_date(now.year, now.month, now.day)) return RangeFailure{};
    if (const auto* in_month = std::get_if<OrdinalWeekdayOfMonth>(&expr)) {
        const unsigned day = detail::nth_day_in_month(*in_month, now.year);
        if (day == 0) return Absent{};
        return YearMonthDay{now.year, detail::month_number(*in_month), day};
    }
    // Only now, since an ordinal needs no day count of the reference date.
    const std::optional<CalendarDate> reference = CalendarDate::from_ymd(now.year, now.month, now.day);
    const std::uint64_t count = std::visit(detail::DaysAhead{*reference}, expr);
    // Within the reference month the result's parts are one addition away.
    if (count <= detail::days_in_month(now.year, now.month) - now.day) {
        return YearMonthDay{now.year, now.month, now.day + static_cast<unsigned>(count)};
    }
    const std::optional<CalendarDate> date = reference->add_days(count);
    if (date) return date->ymd();
    return RangeFailure{};
}

}  // namespace quandora
