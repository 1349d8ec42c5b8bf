#include "names.hpp"

namespace quandora::cli {
namespace {

// Indexed by the enumerators' values, which count from 0 in calendar order.
constexpr std::string_view weekday_names[] = {"segunda-feira", "terça-feira", "quarta-feira",
                                              "quinta-feira",  "sexta-feira", "sábado",
                                              "domingo"};
constexpr std::string_view weekday_abbreviations[] = {"seg", "ter", "qua", "qui",
                                                      "sex", "sáb", "dom"};
constexpr std::string_view month_names[] = {"janeiro", "fevereiro", "março",    "abril",
                                            "maio",    "junho",     "julho",    "agosto",
                                            "setembro", "outubro",  "novembro", "dezembro"};
constexpr std::string_view month_abbreviations[] = {"jan", "fev", "mar", "abr", "mai", "jun",
                                                    "jul", "ago", "set", "out", "nov", "dez"};

constexpr std::string_view weekday_enumerators[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                    "Friday", "Saturday", "Sunday"};
constexpr std::string_view month_enumerators[] = {"January",   "February", "March",    "April",
                                                  "May",       "June",     "July",     "August",
                                                  "September", "October",  "November", "December"};
constexpr std::string_view relative_day_enumerators[] = {"Today", "Tomorrow", "DayAfterTomorrow"};

}  // namespace

std::string_view portuguese_name(DayOfWeek weekday) {
    return weekday_names[static_cast<unsigned>(weekday)];
}
std::string_view portuguese_abbreviation(DayOfWeek weekday) {
    return weekday_abbreviations[static_cast<unsigned>(weekday)];
}
std::string_view portuguese_name(MonthOfYear month) {
    return month_names[static_cast<unsigned>(month)];
}
std::string_view portuguese_abbreviation(MonthOfYear month) {
    return month_abbreviations[static_cast<unsigned>(month)];
}

std::string_view enumerator_name(DayOfWeek weekday) {
    return weekday_enumerators[static_cast<unsigned>(weekday)];
}
std::string_view enumerator_name(MonthOfYear month) {
    return month_enumerators[static_cast<unsigned>(month)];
}
std::string_view enumerator_name(RelativeDayKind kind) {
    return relative_day_enumerators[static_cast<unsigned>(kind)];
}

}  // namespace quandora::cli
