// Ordinal words, month names, and the "n-th weekday of a month" phrase.
#include <cstdint>

#include "locales/pt_br.hpp"
#include "test_support.hpp"

namespace quandora {
namespace {

// ---- ordinal_word -------------------------------------------------------------

using OrdinalCase = testing::RuleCase<std::uint8_t>;

// Ordinal words and month names are first checked alone, then the phrase that holds both with a
// weekday between them. Each rule replies with a different type, so each has its own row type,
// fixture and tables. A row gives the text, the expected value or std::nullopt, and the byte where
// reading must stop. The smaller rules do not look at what follows a word, while the phrase rule
// needs blanks between its words.
class OrdinalWord : public ::testing::TestWithParam<OrdinalCase> {};

// Counting starts at zero, so "quinta" is 4. The phrase rows further down use the same numbering.
TEST_P(OrdinalWord, ReadsAZeroBasedOrdinal) {
    testing::expect_rule(locales::pt_br::ordinal_word, GetParam());
}

// Both genders give the same number. "primeiras" and "quintal" stop after the ordinal inside them,
// at 8 and 6, so a caller that needs a word boundary must check for it: the phrase rule refuses
// "primeirasegunda" at 8.
INSTANTIATE_TEST_SUITE_P(
    BothGenders, OrdinalWord,
    ::testing::Values(OrdinalCase{"primeira", 0, 8}, OrdinalCase{"primeiro", 0, 8},
                      OrdinalCase{"segunda", 1, 7}, OrdinalCase{"segundo", 1, 7},
                      OrdinalCase{"terceira", 2, 8}, OrdinalCase{"terceiro", 2, 8},
                      OrdinalCase{"quarta", 3, 6}, OrdinalCase{"quarto", 3, 6},
                      OrdinalCase{"quinta", 4, 6}, OrdinalCase{"quinto", 4, 6},
                      OrdinalCase{"primeiras", 0, 8}, OrdinalCase{"quintal", 4, 6}));

// The ordinals end at the fifth, which is enough for a month: 31 days are four weeks and three
// days, so no weekday falls six times. "primeir" must leave the position at 0 although seven
// letters matched, because a partial word consumes nothing.
INSTANTIATE_TEST_SUITE_P(
    NotOrdinals, OrdinalWord,
    ::testing::Values(OrdinalCase{"sexta", std::nullopt, 0},
                      OrdinalCase{"Primeira", std::nullopt, 0},
                      OrdinalCase{"\xC3\xBAltima", std::nullopt, 0},
                      OrdinalCase{"1\xC2\xAA", std::nullopt, 0},
                      OrdinalCase{"primeir", std::nullopt, 0},
                      OrdinalCase{"seg", std::nullopt, 0}, OrdinalCase{"", std::nullopt, 0}));

// ---- month_name ---------------------------------------------------------------

using MonthCase = testing::RuleCase<MonthOfYear>;

class MonthName : public ::testing::TestWithParam<MonthCase> {};

// Several spellings share a beginning, so the position matters as much as the month. For "março" a
// reading that settled for "mar" would give the right month but stop at 3 instead of 6, the "ç"
// being two bytes.
TEST_P(MonthName, ReadsTheLongestSpelling) {
    testing::expect_rule(locales::pt_br::month_name, GetParam());
}

using M = MonthOfYear;

// Every spelling, each consumed whole: a bare abbreviation never cuts a full
// name or a dotted abbreviation short.
INSTANTIATE_TEST_SUITE_P(
    EverySpelling, MonthName,
    ::testing::Values(
        MonthCase{"janeiro", M::January, 7}, MonthCase{"jan.", M::January, 4},
        MonthCase{"jan", M::January, 3}, MonthCase{"fevereiro", M::February, 9},
        MonthCase{"fev.", M::February, 4}, MonthCase{"fev", M::February, 3},
        MonthCase{"mar\xC3\xA7o", M::March, 6}, MonthCase{"marco", M::March, 5},
        MonthCase{"mar.", M::March, 4}, MonthCase{"mar", M::March, 3},
        MonthCase{"abril", M::April, 5}, MonthCase{"abr.", M::April, 4},
        MonthCase{"abr", M::April, 3}, MonthCase{"maio", M::May, 4}, MonthCase{"mai.", M::May, 4},
        MonthCase{"mai", M::May, 3}, MonthCase{"junho", M::June, 5},
        MonthCase{"jun.", M::June, 4}, MonthCase{"jun", M::June, 3},
        MonthCase{"julho", M::July, 5}, MonthCase{"jul.", M::July, 4},
        MonthCase{"jul", M::July, 3}, MonthCase{"agosto", M::August, 6},
        MonthCase{"ago.", M::August, 4}, MonthCase{"ago", M::August, 3},
        MonthCase{"setembro", M::September, 8}, MonthCase{"set.", M::September, 4},
        MonthCase{"set", M::September, 3}, MonthCase{"outubro", M::October, 7},
        MonthCase{"out.", M::October, 4}, MonthCase{"out", M::October, 3},
        MonthCase{"novembro", M::November, 8}, MonthCase{"nov.", M::November, 4},
        MonthCase{"nov", M::November, 3}, MonthCase{"dezembro", M::December, 8},
        MonthCase{"dez.", M::December, 4}, MonthCase{"dez", M::December, 3}));

// When the full name does not fit, a shorter spelling still counts: "janela" is not "janeiro", so
// "jan" is read and the position is 3. In "maio de 2025" the year stays unread.
INSTANTIATE_TEST_SUITE_P(
    FollowedByMore, MonthName,
    ::testing::Values(MonthCase{"marcos", M::March, 5}, MonthCase{"janela", M::January, 3},
                      MonthCase{"dezembros", M::December, 8}, MonthCase{"mars", M::March, 3},
                      MonthCase{"maio de 2025", M::May, 4}));

// Matching is case-sensitive, and a leading blank is not skipped, so blanks must be consumed
// before this rule is called.
INSTANTIATE_TEST_SUITE_P(
    NotMonths, MonthName,
    ::testing::Values(MonthCase{"Mar\xC3\xA7o", std::nullopt, 0},
                      MonthCase{"Janeiro", std::nullopt, 0}, MonthCase{"ja", std::nullopt, 0},
                      MonthCase{"m\xC3\xAAs", std::nullopt, 0}, MonthCase{" maio", std::nullopt, 0},
                      MonthCase{"", std::nullopt, 0}));

// ---- ordinal_weekday_of_month --------------------------------------------------

using PhraseCase = testing::RuleCase<OrdinalWeekdayOfMonth>;
using D = DayOfWeek;

// Builds the expected value for a phrase row. The ordinal counts from zero and is stored as given,
// with no range check, so nth(0, D::Monday, M::March) means the first Monday of March.
constexpr OrdinalWeekdayOfMonth nth(std::uint8_t ordinal, DayOfWeek weekday, MonthOfYear month) {
    return {ordinal, weekday, month};
}

class OrdinalWeekdayOfMonthRule : public ::testing::TestWithParam<PhraseCase> {};

// Runs the phrase rule without the other alternatives of the grammar entry. "segunda de março"
// therefore fails here at 8, where a weekday was wanted after the ordinal, while the entry goes on
// to read its first word as Monday.
TEST_P(OrdinalWeekdayOfMonthRule, ReadsOrdinalWeekdayDeMonth) {
    testing::expect_rule(locales::pt_br::ordinal_weekday_of_month, GetParam());
}

// The same word can serve twice: in "quarta quarta de abril" the first is the ordinal 3 and the
// second is Wednesday, ending at 22. Gender need not agree, as "primeiro segunda" shows, and
// blanks may be runs of spaces and tabs. The literal for "sábado" is split after its escape
// because "b" and "a" are hex digits and would otherwise be taken into it.
INSTANTIATE_TEST_SUITE_P(
    Accepted, OrdinalWeekdayOfMonthRule,
    ::testing::Values(
        PhraseCase{"primeira segunda de mar\xC3\xA7o", nth(0, D::Monday, M::March), 26},
        PhraseCase{"segunda segunda de mar\xC3\xA7o", nth(1, D::Monday, M::March), 25},
        PhraseCase{"terceiro domingo de out.", nth(2, D::Sunday, M::October), 24},
        PhraseCase{"quinta quinta-feira de dez", nth(4, D::Thursday, M::December), 26},
        PhraseCase{"quarta quarta de abril", nth(3, D::Wednesday, M::April), 22},
        PhraseCase{"quarta quinta de abril", nth(3, D::Thursday, M::April), 22},
        PhraseCase{"quinta quinta feira de maio", nth(4, D::Thursday, M::May), 27},
        PhraseCase{"primeiro s\xC3\xA1" "bado de fevereiro", nth(0, D::Saturday, M::February), 29},
        PhraseCase{"primeiro segunda de mar\xC3\xA7o", nth(0, D::Monday, M::March), 26},
        PhraseCase{"primeira segunda de marco", nth(0, D::Monday, M::March), 25},
        PhraseCase{"primeira segunda de mar.", nth(0, D::Monday, M::March), 24},
        PhraseCase{"primeira segunda de mar", nth(0, D::Monday, M::March), 23},
        PhraseCase{"primeira segunda de mai", nth(0, D::Monday, M::May), 23},
        PhraseCase{"primeira segunda de mai.", nth(0, D::Monday, M::May), 24},
        PhraseCase{"primeira segunda-feira de mar\xC3\xA7o", nth(0, D::Monday, M::March), 32},
        PhraseCase{"primeira seg. de mar\xC3\xA7o", nth(0, D::Monday, M::March), 23},
        PhraseCase{"primeira  segunda\t de \t mar\xC3\xA7o", nth(0, D::Monday, M::March), 30},
        PhraseCase{"primeira segunda de mar\xC3\xA7o de 2025", nth(0, D::Monday, M::March), 26},
        PhraseCase{"primeira segunda de marcos", nth(0, D::Monday, M::March), 25},
        PhraseCase{"primeira segunda de janela", nth(0, D::Monday, M::January), 23}));

// The position stays where the failing step began.
INSTANTIATE_TEST_SUITE_P(
    Rejected, OrdinalWeekdayOfMonthRule,
    ::testing::Values(
        PhraseCase{"primeira segunda demar\xC3\xA7o", std::nullopt, 19},
        PhraseCase{"primeirasegunda de mar\xC3\xA7o", std::nullopt, 8},
        PhraseCase{"primeira segunda do mar\xC3\xA7o", std::nullopt, 17},
        PhraseCase{"primeira segunda mar\xC3\xA7o", std::nullopt, 17},
        PhraseCase{"primeira segunda de\nmar\xC3\xA7o", std::nullopt, 19},
        PhraseCase{"Primeira segunda de mar\xC3\xA7o", std::nullopt, 0},
        PhraseCase{"primeira segunda de Mar\xC3\xA7o", std::nullopt, 20},
        PhraseCase{"segunda de mar\xC3\xA7o", std::nullopt, 8},
        PhraseCase{"sexta segunda de mar\xC3\xA7o", std::nullopt, 0},
        PhraseCase{"1\xC2\xAA segunda de mar\xC3\xA7o", std::nullopt, 0},
        PhraseCase{"\xC3\xBAltima segunda de mar\xC3\xA7o", std::nullopt, 0},
        PhraseCase{"quinta", std::nullopt, 6}, PhraseCase{"quinta-feira", std::nullopt, 6},
        PhraseCase{"primeira segunda de", std::nullopt, 19},
        PhraseCase{"primeira segunda de ", std::nullopt, 20},
        PhraseCase{"", std::nullopt, 0}));

}  // namespace
}  // namespace quandora
