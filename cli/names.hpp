// Every name the command prints for a weekday, a month or a relative day: in
// Portuguese where --format writes a date for a person to read, and as the
// C++ enumerator where --json names an expression's fields for a program.
#pragma once

#include <string_view>

#include "quandora/expr.hpp"

namespace quandora::cli {

struct Names {
    std::string_view portuguese;        // "sábado", "março": lower case, as in running text
    std::string_view portuguese_short;  // "sáb", "mar"
    std::string_view enumerator;        // "Saturday", "March"
};

const Names& names_of(DayOfWeek weekday);
const Names& names_of(MonthOfYear month);

// "Today", "Tomorrow", "DayAfterTomorrow": only --json names a relative day.
std::string_view enumerator_name(RelativeDayKind kind);

}  // namespace quandora::cli
