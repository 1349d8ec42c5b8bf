// Date expressions: a day named relative to a reference day that is not known yet.
//
// Stable API: everything declared here.
#pragma once

#include <cstdint>
#include <variant>

namespace quandora {

// The value is also the number of days the kind adds to the reference date.
enum class RelativeDayKind : std::uint8_t { Today = 0, Tomorrow = 1, DayAfterTomorrow = 2 };

enum class DayOfWeek : std::uint8_t {
    Monday = 0, Tuesday = 1, Wednesday = 2, Thursday = 3, Friday = 4, Saturday = 5, Sunday = 6,
};

// The calendar month number is the value plus one.
enum class MonthOfYear : std::uint8_t {
    January = 0, February, March, April, May, June,
    July, August, September, October, November, December,
};

struct RelativeDay {
    RelativeDayKind kind;
    friend bool operator==(const RelativeDay&, const RelativeDay&) = default;
};

struct InNDays {
    std::uint64_t count;
    friend bool operator==(const InNDays&, const InNDays&) = default;
};

struct ThisWeekWeekday {
    DayOfWeek weekday;
    friend bool operator==(const ThisWeekWeekday&, const ThisWeekWeekday&) = default;
};

struct NextWeekWeekday {
    DayOfWeek weekday;
    friend bool operator==(const NextWeekWeekday&, const NextWeekWeekday&) = default;
};

// ordinal is 0-based: 0 = first ... 4 = fifth.
struct OrdinalWeekdayOfMonth {
    std::uint8_t ordinal;
    DayOfWeek weekday;
    MonthOfYear month;
    friend bool operator==(const OrdinalWeekdayOfMonth&, const OrdinalWeekdayOfMonth&) = default;
};

// A plain value with structural equality: same alternative and equal fields.
// InNDays{1} and RelativeDay{Tomorrow} are different values even though they
// resolve to the same day.
using HumanDateExpr =
    std::variant<RelativeDay, InNDays, ThisWeekWeekday, NextWeekWeekday, OrdinalWeekdayOfMonth>;

}  // namespace quandora
