// The grammar of locale "pt-BR": Brazilian-Portuguese date phrases.
#pragma once

#include <cstdint>

#include "quandora/expr.hpp"
#include "quandora/grammar.hpp"

namespace quandora::locales::pt_br {

// The rules of the grammar. Each follows the shared calling convention: on
// success the position is just after what it read; on failure it is where the
// rule stopped (token rules and word tables consume nothing when they fail).
// Every failure is recoverable and carries an empty failure value.
Reply<RelativeDayKind> relative_day(Input& in);
Reply<std::uint64_t> cardinal_number(Input& in);
Reply<std::uint64_t> in_n_days(Input& in);
Reply<DayOfWeek> weekday_name(Input& in);
Reply<DayOfWeek> this_week_weekday(Input& in);
Reply<DayOfWeek> next_week_weekday(Input& in);
Reply<std::uint8_t> ordinal_word(Input& in);
Reply<MonthOfYear> month_name(Input& in);
Reply<OrdinalWeekdayOfMonth> ordinal_weekday_of_month(Input& in);

// The grammar entry: the five kinds of phrase as an ordered choice.
class HumanDateParserBrazillianPortugueseParser final : public DateGrammar {
public:
    Reply<HumanDateExpr> read(Input& in) const override;
};

}  // namespace quandora::locales::pt_br
