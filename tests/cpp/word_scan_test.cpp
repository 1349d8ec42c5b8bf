// Word mode: phrases only where they stand as whole words.
#include <string>
#include <string_view>
#include <vector>

#include "test_support.hpp"

namespace quandora {
namespace {

using D = DayOfWeek;
using M = MonthOfYear;

constexpr ScanOptions whole_words{.mode = ScanMode::WholeWords};

// An expected phrase by its text; its span is found by searching the text
// from the end of the previous one, which keeps the tables readable.
struct Found {
    HumanDateExpr expr;
    std::string_view text;
};

struct WordCase {
    std::string_view text;
    std::vector<Found> expected;
};

void PrintTo(const WordCase& c, std::ostream* os) {
    *os << ::testing::PrintToString(std::string(c.text));
}

std::vector<PhraseMatch> with_spans(std::string_view text, const std::vector<Found>& found) {
    std::vector<PhraseMatch> matches;
    std::size_t from = 0;
    for (const Found& f : found) {
        const std::size_t start = text.find(f.text, from);
        EXPECT_NE(start, std::string_view::npos) << "bad table row: no " << f.text;
        matches.push_back({f.expr, start, start + f.text.size()});
        from = start + f.text.size();
    }
    return matches;
}

void expect_word_scan(std::string_view text, const std::vector<Found>& expected) {
    const std::vector<PhraseMatch> spans = with_spans(text, expected);
    EXPECT_EQ(scan(text, Locale::PtBr, whole_words), spans);
    std::vector<HumanDateExpr> exprs;
    for (const PhraseMatch& m : spans) exprs.push_back(m.expr);
    EXPECT_EQ(extract_all(text, Locale::PtBr, whole_words), exprs);
}

class WordScan : public ::testing::TestWithParam<WordCase> {};

TEST_P(WordScan, FindsOnlyWholeWordPhrases) { expect_word_scan(GetParam().text, GetParam().expected); }

// Each of these finds phrases by default, inside words; word mode finds none.
INSTANTIATE_TEST_SUITE_P(
    SentencesWithoutDates, WordScan,
    ::testing::Values(
        WordCase{"Quando voc\xC3\xAA chega aqui? quando terminar, segue o caminho.", {}},
        WordCase{"Peter mora nesta terra h\xC3\xA1 anos.", {}},
        WordCase{"A seguran\xC3\xA7" "a do pr\xC3\xA9" "dio tem sete portas.", {}},
        WordCase{"Temos dois carros e um barco; quase todos dormem cedo.", {}},
        WordCase{"As sextas-feiras s\xC3\xA3" "o calmas.", {}},  // plural: no reading stops short
        WordCase{"", {}}));

INSTANTIATE_TEST_SUITE_P(
    SentencesWithDates, WordScan,
    ::testing::Values(
        WordCase{"Vamos desta sexta em diante.", {{ThisWeekWeekday{D::Friday}, "sexta"}}},
        WordCase{"Ele disse \xE2\x80\x9Csexta\xE2\x80\x9D e saiu.",
                 {{ThisWeekWeekday{D::Friday}, "sexta"}}},
        WordCase{"Fica para depois (pr\xC3\xB3xima sexta).",
                 {{NextWeekWeekday{D::Friday}, "pr\xC3\xB3xima sexta"}}},
        WordCase{"Chego na sexta-feira de manh\xC3\xA3.",
                 {{ThisWeekWeekday{D::Friday}, "sexta-feira"}}},
        WordCase{"Reuni\xC3\xA3o dom. \xC3\xA0s 10h e prox. ter \xC3\xA0s 9h.",
                 {{ThisWeekWeekday{D::Sunday}, "dom."},
                  {NextWeekWeekday{D::Tuesday}, "prox. ter"}}},
        WordCase{"Pagamos em 3 dias, ou daqui 15 dias no m\xC3\xA1ximo.",
                 {{InNDays{3}, "em 3 dias"}, {InNDays{15}, "daqui 15 dias"}}},
        WordCase{"O conselho se re\xC3\xBAne na primeira segunda de mar\xC3\xA7o.",
                 {{OrdinalWeekdayOfMonth{0, D::Monday, M::March},
                   "primeira segunda de mar\xC3\xA7o"}}},
        WordCase{"hoje, amanh\xC3\xA3 e depois de amanh\xC3\xA3",
                 {{RelativeDay{RelativeDayKind::Today}, "hoje"},
                  {RelativeDay{RelativeDayKind::Tomorrow}, "amanh\xC3\xA3"},
                  {RelativeDay{RelativeDayKind::DayAfterTomorrow}, "depois de amanh\xC3\xA3"}}}));

// A phrase that runs into the rest of a word is dropped whole, and the scan
// goes on at the next word start, even one inside the dropped phrase.
INSTANTIATE_TEST_SUITE_P(
    DroppedPhrases, WordScan,
    ::testing::Values(
        WordCase{"sextas quinta", {{ThisWeekWeekday{D::Thursday}, "quinta"}}},
        WordCase{"em 3 diasx hoje", {{RelativeDay{RelativeDayKind::Today}, "hoje"}}},
        WordCase{"pr\xC3\xB3xima sextas", {}},
        WordCase{"esta sexta-feiras quinta", {{ThisWeekWeekday{D::Thursday}, "quinta"}}},
        // A full stop ends the phrase at a boundary whatever follows it.
        WordCase{"dom.x", {{ThisWeekWeekday{D::Sunday}, "dom."}}},
        // No blank of the grammar: NBSP separates words, so only "sexta" is a phrase.
        WordCase{"pr\xC3\xB3xima\xC2\xA0sexta", {{ThisWeekWeekday{D::Friday}, "sexta"}}}));

// Which characters join "hoje" into a longer word, on either side.
struct Neighbour {
    std::string_view character;
    bool joins;
};

void PrintTo(const Neighbour& n, std::ostream* os) {
    *os << ::testing::PrintToString(std::string(n.character));
}

class WordCharacters : public ::testing::TestWithParam<Neighbour> {};

TEST_P(WordCharacters, DecideWhetherAPhraseStandsAlone) {
    const Neighbour& n = GetParam();
    const std::vector<Found> hoje = {{RelativeDay{RelativeDayKind::Today}, "hoje"}};
    const std::vector<Found> expected = n.joins ? std::vector<Found>{} : hoje;
    expect_word_scan(std::string(n.character) + "hoje", expected);
    expect_word_scan("hoje" + std::string(n.character), expected);
}

INSTANTIATE_TEST_SUITE_P(
    AsciiAndLatin, WordCharacters,
    ::testing::Values(
        Neighbour{"a", true}, Neighbour{"Z", true}, Neighbour{"0", true}, Neighbour{"9", true},
        Neighbour{"_", false}, Neighbour{"-", false}, Neighbour{"'", false},
        Neighbour{"\xC2\xBF", false},        // U+00BF ¿, just before the Latin letters
        Neighbour{"\xC3\x80", true},         // U+00C0 À
        Neighbour{"\xC3\xA7", true},         // U+00E7 ç
        Neighbour{"\xC3\x97", false},        // U+00D7 ×
        Neighbour{"\xC3\xB7", false},        // U+00F7 ÷
        Neighbour{"\xC9\x8F", true},         // U+024F, the last Latin letter counted
        Neighbour{"\xC9\x90", false},        // U+0250, IPA
        Neighbour{"\xCC\x81", true},         // U+0301, a combining acute accent
        Neighbour{"\xCD\xB0", false},        // U+0370, Greek
        Neighbour{"\xC2\xA0", false},        // NBSP
        Neighbour{"\xE2\x80\x94", false},    // em dash
        Neighbour{"\xC2\xAB", false},        // «
        Neighbour{"\xE2\x80\x99", false},    // right single quotation mark
        Neighbour{"\xCE\xB1", false},        // α
        Neighbour{"\xF0\x9F\x98\x80", false},
        Neighbour{"\xFF", false},            // ill-formed bytes separate words
        Neighbour{"\xC3", false},
        Neighbour{std::string_view("\0", 1), false}));

TEST(ForEachPhrase, HandsOverEachPhraseInOrderAndStopsWhenAsked) {
    const std::string_view text = "quando? amanh\xC3\xA3, sexta e hoje";
    for (const ScanOptions options : {ScanOptions{}, whole_words}) {
        const std::vector<PhraseMatch> all = scan(text, Locale::PtBr, options);
        ASSERT_GE(all.size(), 3u);
        std::vector<PhraseMatch> seen;
        EXPECT_TRUE(for_each_phrase(text, Locale::PtBr, options, [&](const PhraseMatch& match) {
            seen.push_back(match);
            return true;
        }));
        EXPECT_EQ(seen, all);

        seen.clear();
        EXPECT_FALSE(for_each_phrase(text, Locale::PtBr, options, [&](const PhraseMatch& match) {
            seen.push_back(match);
            return seen.size() < 2;
        }));
        EXPECT_EQ(seen, std::vector<PhraseMatch>(all.begin(), all.begin() + 2));
    }
}

TEST(LocaleFromName, KnowsExactlyPtBr) {
    EXPECT_EQ(locale_from_name("pt-BR"), Locale::PtBr);
    for (const std::string_view name :
         {"", "pt_BR", "pt-br", "PT-BR", "pt", " pt-BR", "pt-BR ", "pt-BR\n"}) {
        EXPECT_EQ(locale_from_name(name), std::nullopt) << ::testing::PrintToString(std::string(name));
    }
    EXPECT_EQ(locale_from_name(std::string_view("pt-BR\0", 6)), std::nullopt);
}

}  // namespace
}  // namespace quandora
