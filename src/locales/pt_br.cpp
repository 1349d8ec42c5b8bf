/*
 * Thin wrappers that pass the caller's Input to one rule each, or to the whole ordered choice
 * through the parser class.
 */
#include "locales/pt_br.hpp"

namespace quandora::locales::pt_br {

Reply<RelativeDayKind> relative_day(Input& in) { return relative_day_rule(in); }
Reply<std::uint64_t> cardinal_number(Input& in) { return cardinal_number_rule(in); }
Reply<std::uint64_t> in_n_days(Input& in) { return in_n_days_rule(in); }
Reply<DayOfWeek> weekday_name(Input& in) { return weekday_name_rule(in); }
// The reply is a bare DayOfWeek, as in next_week_weekday, so only the function called tells which
// week is meant.
Reply<DayOfWeek> this_week_weekday(Input& in) { return this_week_weekday_rule(in); }
Reply<DayOfWeek> next_week_weekday(Input& in) { return next_week_weekday_rule(in); }
Reply<std::uint8_t> ordinal_word(Input& in) { return ordinal_word_rule(in); }
Reply<MonthOfYear> month_name(Input& in) { return month_name_rule(in); }
Reply<OrdinalWeekdayOfMonth> ordinal_weekday_of_month(Input& in) { return ordinal_weekday_of_month_rule(in); }

// A new entry in `alternatives` is picked up here through Entry without a change.
Reply<HumanDateExpr> HumanDateParserBrazillianPortugueseParser::read(Input& in) const { return Entry::read(in); }

}  // namespace quandora::locales::pt_br
