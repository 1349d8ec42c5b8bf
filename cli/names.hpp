// Every name the command prints for a weekday, a month or a relative day: in
// Portuguese where --format writes a date for a person to read, and as the
// C++ enumerator where --json names an expression's fields for a program.
#pragma once

#include <string_view>

#include "quandora/expr.hpp"

namespace quandora::cli {

// In lower case, as in running text: "sábado", "sáb"; "março", "mar".
std::string_view portuguese_name(DayOfWeek weekday);
std::string_view portuguese_abbreviation(DayOfWeek weekday);
std::string_view portuguese_name(MonthOfYear month);
std::string_view portuguese_abbreviation(MonthOfYear month);

// As the enumerator is written in C++: "Saturday", "March", "DayAfterTomorrow".
std::string_view enumerator_name(DayOfWeek weekday);
std::string_view enumerator_name(MonthOfYear month);
std::string_view enumerator_name(RelativeDayKind kind);

}  // namespace quandora::cli
