// The words of locale "pt-BR": every keyword of its phrases, in tables.
//
// Every table is tried in the order written: the first keyword that the input
// begins with wins and is never reconsidered, and no rule checks for a word
// boundary. Where one keyword is the beginning of another, the longer one is
// listed first.
#pragma once

#include <cstdint>
#include <string_view>

#include "../combinators.hpp"
#include "quandora/expr.hpp"

namespace quandora::locales::pt_br {

using combinators::KeywordRow;

inline constexpr KeywordRow<RelativeDayKind, 1> relative_day_words[] = {
    {RelativeDayKind::Today, {"hoje"}},
    {RelativeDayKind::Tomorrow, {"amanhã"}},
    // One keyword: its two single spaces are part of it, not blanks.
    {RelativeDayKind::DayAfterTomorrow, {"depois de amanhã"}},
};

// "dez" begins four longer words and must come after them.
inline constexpr KeywordRow<std::uint64_t, 2> number_words[] = {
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

inline constexpr std::string_view in_n_days_introducers[] = {"daqui", "em"};
inline constexpr std::string_view day_word = "dia";
inline constexpr char plural_mark = 's';

inline constexpr KeywordRow<DayOfWeek, 8> weekday_spellings[] = {
    {DayOfWeek::Monday, {"segunda-feira", "segunda feira", "segunda", "seg.", "seg"}},
    {DayOfWeek::Tuesday,
     {"terça-feira", "terca-feira", "terça feira", "terca feira", "terça", "terca", "ter.", "ter"}},
    {DayOfWeek::Wednesday, {"quarta-feira", "quarta feira", "quarta", "qua.", "qua"}},
    {DayOfWeek::Thursday, {"quinta-feira", "quinta feira", "quinta", "qui.", "qui"}},
    {DayOfWeek::Friday, {"sexta-feira", "sexta feira", "sexta", "sex.", "sex"}},
    {DayOfWeek::Saturday, {"sábado", "sabado", "sáb.", "sab.", "sáb", "sab"}},
    {DayOfWeek::Sunday, {"domingo", "dom.", "dom"}},
};

inline constexpr std::string_view demonstratives[] = {"esta", "essa", "esse", "este"};

inline constexpr std::string_view next_week_words[] = {
    "próxima", "proxima", "próximo", "proximo", "próx.", "prox.", "próx", "prox",
};

// Feminine form first; each row is a two-keyword choice.
inline constexpr KeywordRow<std::uint8_t, 2> ordinal_words[] = {
    {0, {"primeira", "primeiro"}},
    {1, {"segunda", "segundo"}},
    {2, {"terceira", "terceiro"}},
    {3, {"quarta", "quarto"}},
    {4, {"quinta", "quinto"}},
};

inline constexpr std::string_view month_link = "de";

// Full name, abbreviation with a full stop, abbreviation without it.
inline constexpr KeywordRow<MonthOfYear, 4> month_names[] = {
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

}  // namespace quandora::locales::pt_br
