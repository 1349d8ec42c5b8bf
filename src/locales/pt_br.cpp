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

// Every phrase begins with the first keyword of one of the five rules, so a
// position whose first byte begins none of them cannot start a phrase. The
// entry turns such positions away at once, with the same result the full
// choice would give: a failure at the start, where the last rule stops.
constexpr ByteSet phrase_start_bytes = [] {
    ByteSet set;
    set.add(relative_day_words);
    set.add(in_n_days_introducers);
    set.add(ordinal_words);
    set.add(demonstratives);
    set.add(weekday_spellings);
    set.add(next_week_words);
    return set;
}();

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
Reply<HumanDateExpr> HumanDateParserBrazillianPortugueseParser::read(Input& in) const {
    static constexpr auto phrase = choice(
        map(relative_day, [](RelativeDayKind kind) -> HumanDateExpr { return RelativeDay{kind}; }),
        map(in_n_days, [](std::uint64_t count) -> HumanDateExpr { return InNDays{count}; }),
        map(ordinal_weekday_of_month, [](OrdinalWeekdayOfMonth o) -> HumanDateExpr { return o; }),
        map(this_week_weekday, [](DayOfWeek day) -> HumanDateExpr { return ThisWeekWeekday{day}; }),
        map(next_week_weekday, [](DayOfWeek day) -> HumanDateExpr { return NextWeekWeekday{day}; }));
    if (in.at_end() || !phrase_start_bytes.contains(in.text[in.pos])) return no_match();
    return phrase(in);
}

}  // namespace quandora::locales::pt_br
