// in_n_days: "daqui" or "em", blanks, a count, blanks, "dia" with an optional
// "s".
#include <cstdint>

#include "locales/pt_br.hpp"
#include "test_support.hpp"

namespace quandora {
namespace {

using Case = testing::RuleCase<std::uint64_t>;

// Tests the day-count rule on its own, so a reply is the bare number and not a whole expression.
// One table holds texts the rule must read and the other texts it must refuse, and both run
// through the same body. With no other alternative tried afterwards, a failure position is the
// rule's own: "em 3 semanas" stops at 5, where "dia" was wanted.
class InNDaysRule : public ::testing::TestWithParam<Case> {};

// Zero is a valid count: "daqui 0 dias" must succeed with 0, which differs from the std::nullopt
// of a failure.
TEST_P(InNDaysRule, ReadsTheCount) { testing::expect_rule(locales::pt_br::in_n_days, GetParam()); }

// Counts come as digits or as words. "dezoito" begins with "dez", so a reading that settled for 10
// would meet "oito" where a blank is needed and fail. Leading zeros add nothing to the value but
// are consumed: "daqui 007 dias" gives 7 and ends at 14. The 20-digit count is the largest a
// std::uint64_t holds; one more is refused in the next table.
INSTANTIATE_TEST_SUITE_P(
    Accepted, InNDaysRule,
    ::testing::Values(Case{"daqui 3 dias", 3, 12}, Case{"em 3 dias", 3, 9},
                      Case{"daqui um dia", 1, 12}, Case{"em tr\xC3\xAAs dias", 3, 13},
                      Case{"em vinte dias", 20, 13}, Case{"em dez dias", 10, 11},
                      Case{"em dezoito dias", 18, 15}, Case{"em quatorze dias", 14, 16},
                      Case{"em catorze dias", 14, 15}, Case{"daqui 007 dias", 7, 14},
                      Case{"daqui 0 dias", 0, 12},
                      Case{"daqui 18446744073709551615 dias", 18446744073709551615u, 31},
                      Case{"daqui  3\t dias", 3, 14}, Case{"em\t3\tdia", 3, 8},
                      // Number is not matched against the plural.
                      Case{"em 1 dias", 1, 9}, Case{"em 2 dia", 2, 8},
                      // Nothing after "dia" and its one optional "s" is read.
                      Case{"em 3 diass", 3, 9}, Case{"em 3 diario", 3, 8},
                      Case{"em 3 dias.", 3, 9}));

// On failure the position stays where the failing step began.
INSTANTIATE_TEST_SUITE_P(
    Rejected, InNDaysRule,
    ::testing::Values(Case{"daqui3 dias", std::nullopt, 5}, Case{"daqui 3dias", std::nullopt, 7},
                      Case{"em 3 d ias", std::nullopt, 5}, Case{"daqui a 3 dias", std::nullopt, 6},
                      Case{"Daqui 3 dias", std::nullopt, 0}, Case{"EM 3 DIAS", std::nullopt, 0},
                      Case{"em tres dias", std::nullopt, 3},
                      Case{"daqui vinte e um dias", std::nullopt, 12},
                      Case{"daqui uma dia", std::nullopt, 8},
                      Case{"em 3 semanas", std::nullopt, 5},
                      Case{"daqui 18446744073709551616 dias", std::nullopt, 6},
                      Case{"daqui 1.000 dias", std::nullopt, 7},
                      Case{"daqui\n3 dias", std::nullopt, 5}, Case{"daqui\r3 dias", std::nullopt, 5},
                      Case{"daqui\xC2\xA0" "3 dias", std::nullopt, 5},
                      Case{"em 3\n dias", std::nullopt, 4}, Case{"em 3 ", std::nullopt, 5},
                      Case{"em dez", std::nullopt, 6}, Case{"daqui", std::nullopt, 5},
                      Case{"", std::nullopt, 0}));

}  // namespace
}  // namespace quandora
