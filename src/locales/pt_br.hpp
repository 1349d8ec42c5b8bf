// The grammar of locale "pt-BR": Brazilian-Portuguese date phrases.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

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

// What the scanner needs to skip text safely.
//
// next_phrase_start: the first position at or after `pos` where a phrase can
// begin by its first three bytes, or text.size(). Every position where the
// grammar entry succeeds is one it returns; it returns only ASCII positions.
std::size_t next_phrase_start(std::string_view text, std::size_t pos);

// Whether some rule can read `byte` as part of a phrase. No phrase holds any
// other byte, and no rule looks past the first other byte it meets.
bool is_phrase_byte(char byte);

// Every implementation of next_phrase_start that runs on this machine, the one
// next_phrase_start uses first: the portable one is always last. For the tests
// and benchmarks that hold them to each other.
struct PhraseStartSearch {
    const char* name;
    std::size_t (*find)(std::string_view text, std::size_t pos);
};
std::span<const PhraseStartSearch> phrase_start_searches();

// The grammar entry: the five kinds of phrase as an ordered choice.
class HumanDateParserBrazillianPortugueseParser final : public DateGrammar {
public:
    Reply<HumanDateExpr> read(Input& in) const override;
};

}  // namespace quandora::locales::pt_br
