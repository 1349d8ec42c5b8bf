// cardinal_number: a run of ASCII digits, or one number word from "um" to
// "vinte".
#include <cstdint>

#include "locales/pt_br.hpp"
#include "test_support.hpp"

namespace quandora {
namespace {

using Case = testing::RuleCase<std::uint64_t>;

class CardinalNumber : public ::testing::TestWithParam<Case> {};

TEST_P(CardinalNumber, ReadsTheCount) {
    testing::expect_rule(locales::pt_br::cardinal_number, GetParam());
}

// Every number word, each consumed whole. "dezessete", "dezesseis",
// "dezenove" and "dezoito" all begin with "dez" and must still win over it.
INSTANTIATE_TEST_SUITE_P(
    NumberWords, CardinalNumber,
    ::testing::Values(Case{"um", 1, 2}, Case{"dois", 2, 4}, Case{"tr\xC3\xAAs", 3, 5},
                      Case{"quatro", 4, 6}, Case{"cinco", 5, 5}, Case{"seis", 6, 4},
                      Case{"sete", 7, 4}, Case{"oito", 8, 4}, Case{"nove", 9, 4},
                      Case{"dez", 10, 3}, Case{"onze", 11, 4}, Case{"doze", 12, 4},
                      Case{"treze", 13, 5}, Case{"quatorze", 14, 8}, Case{"catorze", 14, 7},
                      Case{"quinze", 15, 6}, Case{"dezesseis", 16, 9},
                      Case{"dezessete", 17, 9}, Case{"dezoito", 18, 7},
                      Case{"dezenove", 19, 8}, Case{"vinte", 20, 5}));

// A word glued to further letters is still read; the rest is left.
INSTANTIATE_TEST_SUITE_P(
    WordsFollowedByMore, CardinalNumber,
    ::testing::Values(Case{"umas", 1, 2}, Case{"uma", 1, 2}, Case{"dezenas", 10, 3},
                      Case{"vinte e um", 20, 5}, Case{"dez dias", 10, 3},
                      Case{"quatros", 4, 6}));

INSTANTIATE_TEST_SUITE_P(
    NotNumberWords, CardinalNumber,
    ::testing::Values(Case{"tres", std::nullopt, 0},
                      // "e" with a combining circumflex is not the precomposed "ê".
                      Case{"tre\xCC\x82s", std::nullopt, 0}, Case{"Dez", std::nullopt, 0},
                      Case{"UM", std::nullopt, 0}, Case{"Tr\xC3\xAAs", std::nullopt, 0},
                      Case{"zero", std::nullopt, 0}, Case{"duas", std::nullopt, 0},
                      Case{"u", std::nullopt, 0}, Case{" um", std::nullopt, 0},
                      Case{"", std::nullopt, 0}));

INSTANTIATE_TEST_SUITE_P(
    Digits, CardinalNumber,
    ::testing::Values(Case{"0", 0, 1}, Case{"007", 7, 3},
                      Case{"000000000000000000000000000042", 42, 30},
                      Case{"18446744073709551615", 18446744073709551615u, 20},
                      // Leading zeros do not count against the size limit.
                      Case{"0000018446744073709551615", 18446744073709551615u, 25},
                      Case{"12abc", 12, 2}, Case{"3dias", 3, 1}, Case{"1.000", 1, 1},
                      Case{"2024 ", 2024, 4}));

// Too large for 64 bits: the alternative fails at the start of the digits
// instead of wrapping or clamping, and no number word can follow in its place.
INSTANTIATE_TEST_SUITE_P(
    NotDigits, CardinalNumber,
    ::testing::Values(Case{"18446744073709551616", std::nullopt, 0},
                      Case{"18446744073709551620", std::nullopt, 0},
                      Case{"36893488147419103232", std::nullopt, 0},
                      Case{"99999999999999999999", std::nullopt, 0},
                      Case{"184467440737095516150", std::nullopt, 0},
                      Case{"+3", std::nullopt, 0}, Case{"-3", std::nullopt, 0},
                      Case{"\xEF\xBC\x93", std::nullopt, 0},  // fullwidth three
                      Case{"\xD9\xA3", std::nullopt, 0}));    // Arabic-Indic three

}  // namespace
}  // namespace quandora
