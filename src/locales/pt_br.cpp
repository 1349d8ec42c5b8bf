// The grammar of locale "pt-BR".
//
// Every word list below is tried in the order written: the first keyword that
// the input begins with wins and is never reconsidered, and no rule checks for
// a word boundary. Where one keyword is the beginning of another, the longer
// one is listed first.
#include "locales/pt_br.hpp"

#include <cstdint>
#include <limits>
#include <string_view>
#include <tuple>

#include "combinators.hpp"

namespace quandora::locales::pt_br {
namespace {

using namespace quandora::combinators;

// ---- word tables ----------------------------------------------------------

constexpr Words<RelativeDayKind, 1> relative_day_words[] = {
    {RelativeDayKind::Today, {"hoje"}},
    {RelativeDayKind::Tomorrow, {"amanhã"}},
    // One keyword: its two single spaces are part of it, not blanks.
    {RelativeDayKind::DayAfterTomorrow, {"depois de amanhã"}},
};

// "dez" begins four longer words and must come after them.
constexpr Words<std::uint64_t, 2> number_words[] = {
    {17, {"dezessete"}},
    {16, {"dezesseis"}},
    {19, {"dezenove"}},
    {14, {"quatorze", "catorze"}},
    {18, {"dezoito"}},
    {15, {"quinze"}},
    {20, {"vinte"}},
    {13, {"treze"}},
    {4, {"quatro"}},
    {3, {"três"}},
    {11, {"onze"}},
    {12, {"doze"}},
    {5, {"cinco"}},
    {7, {"sete"}},
    {6, {"seis"}},
    {8, {"oito"}},
    {9, {"nove"}},
    {2, {"dois"}},
    {10, {"dez"}},
    {1, {"um"}},
};

constexpr std::string_view in_n_days_introducers[] = {"daqui", "em"};

constexpr Words<DayOfWeek, 8> weekday_spellings[] = {
    {DayOfWeek::Monday, {"segunda-feira", "segunda feira", "segunda", "seg.", "seg"}},
    {DayOfWeek::Tuesday,
     {"terça-feira", "terca-feira", "terça feira", "terca feira", "terça", "terca", "ter.", "ter"}},
    {DayOfWeek::Wednesday, {"quarta-feira", "quarta feira", "quarta", "qua.", "qua"}},
    {DayOfWeek::Thursday, {"quinta-feira", "quinta feira", "quinta", "qui.", "qui"}},
    {DayOfWeek::Friday, {"sexta-feira", "sexta feira", "sexta", "sex.", "sex"}},
    {DayOfWeek::Saturday, {"sábado", "sabado", "sáb.", "sab.", "sáb", "sab"}},
    {DayOfWeek::Sunday, {"domingo", "dom.", "dom"}},
};

constexpr std::string_view demonstratives[] = {"esta", "essa", "esse", "este"};

constexpr std::string_view next_week_words[] = {
    "próxima", "proxima", "próximo", "proximo", "próx.", "prox.", "próx", "prox",
};

// Feminine form first; each row is a two-keyword choice.
constexpr Words<std::uint8_t, 2> ordinal_words[] = {
    {0, {"primeira", "primeiro"}},
    {1, {"segunda", "segundo"}},
    {2, {"terceira", "terceiro"}},
    {3, {"quarta", "quarto"}},
    {4, {"quinta", "quinto"}},
};

// Full name, abbreviation with a full stop, abbreviation without it.
constexpr Words<MonthOfYear, 4> month_names[] = {
    {MonthOfYear::January, {"janeiro", "jan.", "jan"}},
    {MonthOfYear::February, {"fevereiro", "fev.", "fev"}},
    {MonthOfYear::March, {"março", "marco", "mar.", "mar"}},
    {MonthOfYear::April, {"abril", "abr.", "abr"}},
    {MonthOfYear::May, {"maio", "mai.", "mai"}},
    {MonthOfYear::June, {"junho", "jun.", "jun"}},
    {MonthOfYear::July, {"julho", "jul.", "jul"}},
    {MonthOfYear::August, {"agosto", "ago.", "ago"}},
    {MonthOfYear::September, {"setembro", "set.", "set"}},
    {MonthOfYear::October, {"outubro", "out.", "out"}},
    {MonthOfYear::November, {"novembro", "nov.", "nov"}},
    {MonthOfYear::December, {"dezembro", "dez.", "dez"}},
};

// The bytes that can begin each kind of phrase: those that begin the first
// keyword of its rule. Most positions of a scanned text begin no phrase at
// all, and these sets let them fail on a lookup or two instead of running
// every rule.
constexpr ByteSet relative_day_starts = first_bytes(relative_day_words);
constexpr ByteSet in_n_days_starts = first_bytes(in_n_days_introducers);
constexpr ByteSet ordinal_weekday_of_month_starts = first_bytes(ordinal_words);
constexpr ByteSet this_week_weekday_starts = first_bytes(demonstratives, weekday_spellings);
constexpr ByteSet next_week_weekday_starts = first_bytes(next_week_words);

// ---- rules ----------------------------------------------------------------

constexpr auto two_keyword_choice(std::string_view first, std::string_view second) {
    return choice(keyword(first), keyword(second));
}

// A run of ASCII digits as an unsigned 64-bit number. A run too large for
// that fails at its start instead of wrapping or clamping.
Reply<std::uint64_t> digit_number(Input& in) {
    const std::size_t start = in.pos;
    auto digits = digit_run(in);
    if (!digits) return std::move(digits).failure();
    constexpr std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t value = 0;
    for (const char c : *digits) {
        const auto digit = static_cast<std::uint64_t>(c - '0');
        if (value > (max - digit) / 10) {
            in.pos = start;
            return no_match();
        }
        value = value * 10 + digit;
    }
    return value;
}

// Wraps a rule's value into the expression variant V.
template <class V>
constexpr auto as_expr = [](const auto& value) -> HumanDateExpr { return V{value}; };

// Keeps the I-th value of a sequence.
template <std::size_t I>
constexpr auto keep = [](const auto& values) { return std::get<I>(values); };

}  // namespace

Reply<RelativeDayKind> relative_day(Input& in) {
    static constexpr auto rule = one_of(relative_day_words);
    return rule(in);
}

Reply<std::uint64_t> cardinal_number(Input& in) {
    static constexpr auto rule = choice(digit_number, one_of(number_words));
    return rule(in);
}

// introducer, blanks, count, blanks, "dia", optional "s"
Reply<std::uint64_t> in_n_days(Input& in) {
    static constexpr auto rule = map(
        sequence(two_keyword_choice(in_n_days_introducers[0], in_n_days_introducers[1]), blanks,
                 cardinal_number, blanks, keyword("dia"), optional(single_char_keyword('s'))),
        keep<2>);
    return rule(in);
}

Reply<DayOfWeek> weekday_name(Input& in) {
    static constexpr auto rule = one_of(weekday_spellings);
    return rule(in);
}

// [demonstrative, blanks] weekday: a demonstrative without blanks after it is
// given back and the weekday is read from the start.
Reply<DayOfWeek> this_week_weekday(Input& in) {
    static constexpr auto rule =
        map(sequence(optional(sequence(one_of(demonstratives), blanks)), weekday_name), keep<1>);
    return rule(in);
}

// next-week word, blanks, weekday: nothing is given back once the word matched,
// so a failure stays right after the word or right after the blanks.
Reply<DayOfWeek> next_week_weekday(Input& in) {
    static constexpr auto rule =
        map(sequence(one_of(next_week_words), blanks, weekday_name), keep<2>);
    return rule(in);
}

Reply<std::uint8_t> ordinal_word(Input& in) {
    static constexpr auto rule = one_of(ordinal_words);
    return rule(in);
}

Reply<MonthOfYear> month_name(Input& in) {
    static constexpr auto rule = one_of(month_names);
    return rule(in);
}

// ordinal, blanks, weekday, blanks, "de", blanks, month
Reply<OrdinalWeekdayOfMonth> ordinal_weekday_of_month(Input& in) {
    static constexpr auto rule = map(
        sequence(ordinal_word, blanks, weekday_name, blanks, keyword("de"), blanks, month_name),
        [](const auto& values) {
            return OrdinalWeekdayOfMonth{std::get<0>(values), std::get<2>(values),
                                         std::get<6>(values)};
        });
    return rule(in);
}

// The ordinal reading comes before the bare weekday, so "quinta quinta-feira
// de dez" is a fifth Thursday rather than a Thursday with text left over. The
// next-week rule comes last: its failure is the one a failed parse reports.
//
// Each rule is tried only where the next byte can begin it; elsewhere it would
// fail at its first keyword anyway, consuming nothing, so the result and the
// position after a failure are the same.
Reply<HumanDateExpr> HumanDateParserBrazillianPortugueseParser::read(Input& in) const {
    static constexpr auto phrase = choice(
        starting_with(relative_day_starts, map(relative_day, as_expr<RelativeDay>)),
        starting_with(in_n_days_starts, map(in_n_days, as_expr<InNDays>)),
        starting_with(ordinal_weekday_of_month_starts,
                      map(ordinal_weekday_of_month, as_expr<OrdinalWeekdayOfMonth>)),
        starting_with(this_week_weekday_starts, map(this_week_weekday, as_expr<ThisWeekWeekday>)),
        starting_with(next_week_weekday_starts, map(next_week_weekday, as_expr<NextWeekWeekday>)));
    static constexpr ByteSet phrase_starts = relative_day_starts | in_n_days_starts |
                                             ordinal_weekday_of_month_starts |
                                             this_week_weekday_starts | next_week_weekday_starts;
    // Where no phrase can begin, fail as the choice would: at the start, with
    // the empty failure of the last rule.
    if (in.at_end() || !phrase_starts.contains(in.text[in.pos])) return no_match();
    return phrase(in);
}

}  // namespace quandora::locales::pt_br
