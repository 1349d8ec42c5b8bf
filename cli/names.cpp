/*
 * Looks names up in constant tables, using an enumerator's numeric value as the index. The tables
 * last as long as the program, so the references and views handed out stay valid.
 */
#include "names.hpp"

namespace quandora::cli {
namespace {

// In the order of the enumerators' values, which count from 0.
constexpr Names weekdays[] = {
    {"segunda-feira", "seg", "Monday"},  {"terça-feira", "ter", "Tuesday"},
    {"quarta-feira", "qua", "Wednesday"}, {"quinta-feira", "qui", "Thursday"},
    {"sexta-feira", "sex", "Friday"},    {"sábado", "sáb", "Saturday"},
    {"domingo", "dom", "Sunday"},
};
// Row order is the contract with MonthOfYear: the value 2 gives "março", "mar" and "March".
constexpr Names months[] = {
    {"janeiro", "jan", "January"},    {"fevereiro", "fev", "February"},
    {"março", "mar", "March"},        {"abril", "abr", "April"},
    {"maio", "mai", "May"},           {"junho", "jun", "June"},
    {"julho", "jul", "July"},         {"agosto", "ago", "August"},
    {"setembro", "set", "September"}, {"outubro", "out", "October"},
    {"novembro", "nov", "November"},  {"dezembro", "dez", "December"},
};
constexpr std::string_view relative_days[] = {"Today", "Tomorrow", "DayAfterTomorrow"};

}  // namespace

// Nothing checks the index, so a value cast from outside the enumerators would read past the
// table.
const Names& names_of(DayOfWeek weekday) { return weekdays[static_cast<unsigned>(weekday)]; }
const Names& names_of(MonthOfYear month) { return months[static_cast<unsigned>(month)]; }

std::string_view enumerator_name(RelativeDayKind kind) {
    return relative_days[static_cast<unsigned>(kind)];
}

}  // namespace quandora::cli
