// Resolution of a date expression against a reference date.
//
// Stable API: everything declared here but resolve_detail.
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

// ---- plumbing: not part of the API -------------------------------------------

namespace resolve_detail {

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

// Always the month of the reference year, even when it already lies in the
// past. The ordinal becomes n in 8-bit arithmetic, as stored.
constexpr std::optional<CalendarDate> nth_in_month(const OrdinalWeekdayOfMonth& e, CalendarDate now) {
    const auto n = static_cast<std::uint8_t>(e.ordinal + 1);
    const unsigned month = static_cast<unsigned>(e.month) + 1;
    return CalendarDate::nth_weekday_of_month(now.year(), month, e.weekday, n);
}

}  // namespace resolve_detail

constexpr Resolution relative_to(const HumanDateExpr& expr, CalendarDate now) {
    const auto* in_month = std::get_if<OrdinalWeekdayOfMonth>(&expr);
    const std::optional<CalendarDate> date =
        in_month ? resolve_detail::nth_in_month(*in_month, now)
                 : now.add_days(std::visit(resolve_detail::DaysAhead{now}, expr));
    if (date) return Resolution(std::in_place_index<0>, *date);
    // A failed day addition can only mean the result left the calendar's range.
    return in_month ? Resolution(Absent{}) : Resolution(RangeFailure{});
}

}  // namespace quandora
