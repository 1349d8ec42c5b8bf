// relative_day: "hoje", "amanhã" and "depois de amanhã" as exact keywords.
#include "locales/pt_br.hpp"
#include "test_support.hpp"

namespace quandora {
namespace {

using Case = testing::RuleCase<RelativeDayKind>;
constexpr auto today = RelativeDayKind::Today;
constexpr auto tomorrow = RelativeDayKind::Tomorrow;
constexpr auto day_after = RelativeDayKind::DayAfterTomorrow;

class RelativeDayRule : public ::testing::TestWithParam<Case> {};

TEST_P(RelativeDayRule, ReadsTheKeyword) {
    testing::expect_rule(locales::pt_br::relative_day, GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Words, RelativeDayRule,
    ::testing::Values(Case{"hoje", today, 4}, Case{"amanh\xC3\xA3", tomorrow, 7},
                      Case{"depois de amanh\xC3\xA3", day_after, 17},
                      // Nothing after a keyword is looked at.
                      Case{"hojex", today, 4}, Case{"amanh\xC3\xA3s", tomorrow, 7},
                      Case{"hoje amanh\xC3\xA3", today, 4},
                      Case{"depois de amanh\xC3\xA3!", day_after, 17}));

INSTANTIATE_TEST_SUITE_P(
    NearMisses, RelativeDayRule,
    ::testing::Values(Case{"Hoje", std::nullopt, 0}, Case{"HOJE", std::nullopt, 0},
                      Case{"amanha", std::nullopt, 0},
                      Case{"depois de amanha", std::nullopt, 0},
                      // The two inner spaces belong to the keyword: exactly
                      // one space each, nothing else.
                      Case{"depois  de amanh\xC3\xA3", std::nullopt, 0},
                      Case{"depois\tde amanh\xC3\xA3", std::nullopt, 0},
                      Case{"depois de\namanh\xC3\xA3", std::nullopt, 0},
                      Case{"depois", std::nullopt, 0}, Case{"hoj", std::nullopt, 0},
                      Case{"amanh\xC3", std::nullopt, 0}, Case{" hoje", std::nullopt, 0},
                      Case{"", std::nullopt, 0}));

}  // namespace
}  // namespace quandora
