// The grammar of locale "pt-BR": Brazilian-Portuguese date phrases.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "quandora/expr.hpp"
#include "quandora/grammar.hpp"
#include "scanner.hpp"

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
// Whether some rule can read `byte` as part of a phrase. No phrase holds any
// other byte, and no rule looks past the first other byte it meets.
bool is_phrase_byte(char byte);

// Every way of marking phrase beginnings that runs on this machine, the
// fastest first: the portable one, which is exact, is always last. `find`
// gives, with that marker, the first position at or after `pos` where a phrase
// can begin by its first four bytes, or text.size(): every position where the
// grammar entry succeeds is one it gives, and it gives only ASCII positions.
// For the tests and benchmarks that hold the markers to each other.
struct PhraseStartSearch {
    const char* name;
    scanning::MarkStarts mark;
    std::size_t (*find)(std::string_view text, std::size_t pos);
};
std::span<const PhraseStartSearch> phrase_start_searches();

// The scan of scanner.hpp with this grammar and its phrase starts, found with
// the fastest search. Returns false when on_phrase asked to stop.
bool scan_text(std::string_view text, PhraseSink on_phrase);

// The same with a given search, marking `window_words` words of 64 positions
// at a time, for the tests and benchmarks that hold the searches to each other.
bool scan_text_with(std::string_view text, const PhraseStartSearch& search, std::size_t window_words,
                    PhraseSink on_phrase);

// The scan of word mode (words.hpp) with this grammar and the fastest search.
bool scan_words(std::string_view text, PhraseSink on_phrase);

// The grammar entry: the five kinds of phrase as an ordered choice.
class HumanDateParserBrazillianPortugueseParser final : public DateGrammar {
public:
    Reply<HumanDateExpr> read(Input& in) const override;
};

}  // namespace quandora::locales::pt_br
