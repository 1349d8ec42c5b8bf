// scan and extract_all: every phrase of a text, left to right, without
// overlap, found wherever it begins.
#include <string>
#include <string_view>
#include <vector>

#include "test_support.hpp"

namespace quandora {
namespace {

using D = DayOfWeek;
using M = MonthOfYear;

constexpr auto today = RelativeDay{RelativeDayKind::Today};
constexpr auto tomorrow = RelativeDay{RelativeDayKind::Tomorrow};
constexpr auto day_after = RelativeDay{RelativeDayKind::DayAfterTomorrow};

std::vector<HumanDateExpr> exprs_of(const std::vector<PhraseMatch>& matches) {
    std::vector<HumanDateExpr> exprs;
    for (const PhraseMatch& m : matches) exprs.push_back(m.expr);
    return exprs;
}

// Default options are the plain scan: every case is checked both ways.
void expect_scan(std::string_view text, const std::vector<PhraseMatch>& expected) {
    EXPECT_EQ(scan(text, Locale::PtBr), expected);
    EXPECT_EQ(scan(text, Locale::PtBr, ScanOptions{}), expected);
    EXPECT_EQ(extract_all(text, Locale::PtBr), exprs_of(expected));
    EXPECT_EQ(extract_all(text, Locale::PtBr, ScanOptions{}), exprs_of(expected));
}

struct ScanCase {
    std::string_view text;
    std::vector<PhraseMatch> expected;
};

void PrintTo(const ScanCase& c, std::ostream* os) {
    *os << ::testing::PrintToString(std::string(c.text));
}

class Scan : public ::testing::TestWithParam<ScanCase> {};

TEST_P(Scan, FindsEveryPhraseWithItsByteSpan) {
    const ScanCase& c = GetParam();
    expect_scan(c.text, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    NoPhrase, Scan,
    ::testing::Values(ScanCase{"", {}}, ScanCase{" \t ", {}}, ScanCase{"Hoje", {}},
                      ScanCase{"xyz", {}}, ScanCase{"pr\xC3\xB3xima semana", {}}));

INSTANTIATE_TEST_SUITE_P(
    SeveralPhrases, Scan,
    ::testing::Values(
        // The "amanhã" inside "depois de amanhã" is not found a second time.
        ScanCase{"hoje, amanh\xC3\xA3 e depois de amanh\xC3\xA3",
                 {{today, 0, 4}, {tomorrow, 6, 13}, {day_after, 16, 33}}},
        ScanCase{"hojeamanh\xC3\xA3", {{today, 0, 4}, {tomorrow, 4, 11}}},
        ScanCase{"em 3 diass e hoje", {{InNDays{3}, 0, 9}, {today, 13, 17}}},
        ScanCase{"pr\xC3\xB3xima sexta e hoje", {{NextWeekWeekday{D::Friday}, 0, 14}, {today, 17, 21}}},
        ScanCase{"primeira segunda de mar\xC3\xA7o de 2025",
                 {{OrdinalWeekdayOfMonth{0, D::Monday, M::March}, 0, 26}}},
        ScanCase{"sexta pr\xC3\xB3xima", {{ThisWeekWeekday{D::Friday}, 0, 5}}},
        ScanCase{"segunda de mar\xC3\xA7o", {{ThisWeekWeekday{D::Monday}, 0, 7}}}));

// No word boundary is needed on either side of a phrase.
INSTANTIATE_TEST_SUITE_P(
    PhrasesInsideWords, Scan,
    ::testing::Values(
        ScanCase{"tem 3 dias", {{InNDays{3}, 1, 10}}},
        ScanCase{"aqui", {{ThisWeekWeekday{D::Thursday}, 1, 4}}},
        ScanCase{"quase", {{ThisWeekWeekday{D::Wednesday}, 0, 3}}},
        ScanCase{"o segundo lugar", {{ThisWeekWeekday{D::Monday}, 2, 5}}},
        ScanCase{"daqui 3 semanas", {{ThisWeekWeekday{D::Thursday}, 2, 5}}},
        ScanCase{"depois  de amanh\xC3\xA3", {{tomorrow, 11, 18}}},
        // A failed attempt gives back everything it read: the next try is one
        // character further, not where the attempt stopped.
        ScanCase{"proximamanh\xC3\xA3", {{tomorrow, 6, 13}}},
        ScanCase{"pr\xC3\xB3ximamanh\xC3\xA3", {{tomorrow, 7, 14}}}));

// The text may hold bytes that are not UTF-8; each byte of a broken sequence
// is stepped over as one character, so nothing after it is skipped.
INSTANTIATE_TEST_SUITE_P(
    InvalidUtf8, Scan,
    ::testing::Values(
        ScanCase{"hoje\xF0", {{today, 0, 4}}}, ScanCase{"amanh\xC3", {}},
        ScanCase{"\xE2\x82", {}}, ScanCase{"\xFF", {}},
        ScanCase{"\xFF\xFEhoje\x80" "amanh\xC3\xA3", {{today, 2, 6}, {tomorrow, 7, 14}}},
        ScanCase{"\xED\xA0\x80hoje", {{today, 3, 7}}},  // an encoded surrogate
        ScanCase{"\xC0\xAFhoje", {{today, 2, 6}}},      // an overlong form
        ScanCase{std::string_view("\0hoje\0", 6), {{today, 1, 5}}}));

// Every kind of phrase, glued behind characters of every width and behind
// broken sequences, is found right where it begins.
struct Phrase {
    std::string_view text;
    HumanDateExpr expr;
};

const Phrase phrases[] = {
    {"hoje", today},
    {"amanh\xC3\xA3", tomorrow},
    {"depois de amanh\xC3\xA3", day_after},
    {"daqui 3 dias", InNDays{3}},
    {"em 3 dias", InNDays{3}},
    {"primeira segunda de mar\xC3\xA7o", OrdinalWeekdayOfMonth{0, D::Monday, M::March}},
    {"terceiro domingo de out.", OrdinalWeekdayOfMonth{2, D::Sunday, M::October}},
    {"quinta quinta-feira de dez", OrdinalWeekdayOfMonth{4, D::Thursday, M::December}},
    {"esta sexta", ThisWeekWeekday{D::Friday}},
    {"essa ter\xC3\xA7" "a", ThisWeekWeekday{D::Tuesday}},
    {"s\xC3\xA1" "bado", ThisWeekWeekday{D::Saturday}},
    {"domingo", ThisWeekWeekday{D::Sunday}},
    {"quarta", ThisWeekWeekday{D::Wednesday}},
    {"pr\xC3\xB3xima sexta", NextWeekWeekday{D::Friday}},
    {"prox ter", NextWeekWeekday{D::Tuesday}},
};

const std::string_view prefixes[] = {
    "x", "\xC3\xA7", "\xE2\x82\xAC", "\xF0\x9F\x98\x80",  // one to four bytes
    "\xFF", "\xE2\x82", "\xF0\x9F\x98",                    // broken sequences
};

TEST(ScanGluedPhrases, FindsEachPhraseRightAfterAnyCharacter) {
    for (const Phrase& phrase : phrases) {
        for (const std::string_view prefix : prefixes) {
            const std::string text = std::string(prefix) + std::string(phrase.text) + "x";
            SCOPED_TRACE(::testing::PrintToString(text));
            expect_scan(text, {{phrase.expr, prefix.size(), prefix.size() + phrase.text.size()}});
        }
    }
}

}  // namespace
}  // namespace quandora
