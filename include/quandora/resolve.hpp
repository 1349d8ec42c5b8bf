// Resolution of a date expression against a reference date.
//
// Stable API: everything declared here.
#pragma once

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

Resolution relative_to(const HumanDateExpr& expr, CalendarDate now);

}  // namespace quandora
