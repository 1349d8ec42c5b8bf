// Locale "pt-BR": its grammar entry, the list of its alternatives.
//
// The words are in pt_br_words.hpp and the rules in pt_br_rules.hpp; the
// scanner's tables and the ordered choice are derived from this list
// (grammar_entry.hpp).
#pragma once

#include <cstdint>
#include <string_view>
#include <tuple>

#include "../grammar.hpp"
#include "../grammar_entry.hpp"
#include "../scanning/letter_case.hpp"
#include "pt_br_rules.hpp"
#include "pt_br_words.hpp"
#include "quandora/expr.hpp"
#include "quandora/parse.hpp"

namespace quandora::locales::pt_br {

using scanning::PrefixSet;

inline constexpr combinators::ByteSet blank_bytes = combinators::ByteSet::of<combinators::BlankSet>();
inline constexpr combinators::ByteSet count_first_bytes =
    combinators::ByteSet::of<combinators::AsciiDigitSet>() | combinators::first_bytes(number_words);

// The alternatives of the grammar entry, in the order they are tried, each
// with the beginnings of its phrases: the keywords of its first table and,
// where a keyword is shorter than four bytes, what the rule lets follow it.
//
// The ordinal reading comes before the bare weekday, so "quinta quinta-feira
// de dez" is a fifth Thursday rather than a Thursday with text left over. The
// next-week rule comes last: its failure is the one a failed parse reports.
inline constexpr auto alternatives = std::tuple(
    grammar::alternative<relative_day_rule>("relative_day", grammar::as_expr<RelativeDay>,
                                            PrefixSet{}.add(relative_day_words)),
    // "em" is followed by blanks and then by more blanks or the first byte of a count.
    grammar::alternative<in_n_days_rule>(
        "in_n_days", grammar::as_expr<InNDays>,
        PrefixSet{}.add(in_n_days_introducers,
                                     {blank_bytes,
                                      blank_bytes | count_first_bytes})),
    grammar::alternative<ordinal_weekday_of_month_rule>("ordinal_weekday_of_month",
                                                        grammar::as_expr<OrdinalWeekdayOfMonth>,
                                                        PrefixSet{}.add(ordinal_words)),
    // The demonstrative is optional: a phrase begins with one or with a
    // weekday name. A three-byte weekday name is a whole phrase, so anything
    // may follow it.
    grammar::alternative<this_week_weekday_rule>("this_week_weekday", grammar::as_expr<ThisWeekWeekday>,
                                                 PrefixSet{}.add(demonstratives).add(weekday_spellings)),
    grammar::alternative<next_week_weekday_rule>("next_week_weekday", grammar::as_expr<NextWeekWeekday>,
                                                 PrefixSet{}.add(next_week_words)));

using Entry = grammar::GrammarEntry<alternatives>;

// What the scanner needs of this language: its grammar entry, and its
// reader's test of the words around a phrase (pt_br_reader.cpp).
struct Language {
    using Entry = pt_br::Entry;

    // Whether a reader takes the phrase `match` of `text.written`, a whole
    // word there, for a date. Compares words without regard to capitals.
    static bool reads_as_date(const scanning::letter_case::PartlyFolded& text, const PhraseMatch& match);

    // How far from a phrase, either side, reads_as_date and the reader's
    // word tests look: a few words of bounded length (words.hpp); back to
    // the start of a series of ordinals, 480 bytes before the article of the
    // ordinal plus a few words either end, or twelve words of its sentence
    // (at most 12 × (max_word + max_gap) = 672 bytes); and on to the rest of
    // a series, 240 bytes after the ordinal plus a few words; within this.
    // A stream holds this much around the place it cuts.
    static constexpr std::size_t context_bytes = 1024;
};

// The named rules, out of line, for the tests that hold each to its cases.
Reply<RelativeDayKind> relative_day(Input& in);
Reply<std::uint64_t> cardinal_number(Input& in);
Reply<std::uint64_t> in_n_days(Input& in);
Reply<DayOfWeek> weekday_name(Input& in);
Reply<DayOfWeek> this_week_weekday(Input& in);
Reply<DayOfWeek> next_week_weekday(Input& in);
Reply<std::uint8_t> ordinal_word(Input& in);
Reply<MonthOfYear> month_name(Input& in);
Reply<OrdinalWeekdayOfMonth> ordinal_weekday_of_month(Input& in);

// The grammar entry: the alternatives above as an ordered choice.
class HumanDateParserBrazillianPortugueseParser final : public DateGrammar {
public:
    Reply<HumanDateExpr> read(Input& in) const override;
};

}  // namespace quandora::locales::pt_br
