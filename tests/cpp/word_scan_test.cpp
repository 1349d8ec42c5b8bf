// Word mode: phrases only where they stand as whole words.
#include <string>
#include <string_view>
#include <vector>

#include "scanning/letter_case.hpp"
#include "scanning/modes.hpp"
#include "test_support.hpp"
#include "words.hpp"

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

// The short word next to a position, which the reader's rules look up in
// their lists, is the word the full walks find there, folded, where the gap
// is blanks and the word short enough; nothing anywhere else. The texts put
// each kind of character the short walks know, and some they leave to the
// full walks, beside a word.
TEST(ShortWords, AreTheFullWalksFoldedWhereShort) {
    struct Expected {
        std::string_view text;
        std::size_t pos;
        std::size_t longest;
        std::string_view before, after;
    };
    for (const Expected& e : std::initializer_list<Expected>{
             {"O amanhã", 2, 4, "o", ""},
             {"PELO \t amanhã", 7, 4, "pelo", ""},
             {"pelos amanhã", 6, 4, "", ""},    // longer than any word asked about
             {"o, amanhã", 3, 4, "", ""},       // a comma between
             {"o\namanhã", 2, 4, "", ""},       // a line break is no blank
             {"hoje ÀS 9", 4, 3, "", "às"},
             {"hoje EM DIA", 4, 2, "", "em"},
             {"hoje ém", 4, 2, "", ""},         // é is two bytes: "ém" is three
             {"×o amanhã", 4, 4, "o", ""},      // × is no letter
             {"ÚTEIS", 0, 5, "", ""},           // nothing before it
             {"em 2 dias ÚTEIS", 9, 6, "", "úteis"},  // Ú is two bytes
             {"NA\u0301 amanhã", 5, 4, "na\u0301", ""},  // a combining accent: left to the full walk
         }) {
        EXPECT_EQ(words::short_word_before(e.text, e.pos, e.longest).lower(), e.before) << e.text;
        EXPECT_EQ(words::short_word_after(e.text, e.pos, e.longest).lower(), e.after) << e.text;
    }

    const auto blanks = [](std::string_view gap) {
        return !gap.empty() && gap.find_first_not_of(" \t") == std::string_view::npos;
    };
    const auto directly = [&](const words::Neighbour& n, std::size_t longest) {
        if (n.word.empty() || !blanks(n.gap) || n.word.size() > longest) return std::string();
        std::string lower(n.word.size(), '\0');
        scanning::letter_case::fold_portable(n.word, lower.data());
        return lower;
    };
    for (const std::string_view text :
         {std::string_view("Até às 9, NO sábado ÀS 10 — o ×a ÷b á\u0301 x_y a.b \xC3 \xFF o\t\t dia\xC3\x97" "ab\xE2\x80\x93 fim"),
          std::string_view("um\xC3\x80\xC3\x81\xC3\x9F \xC3\xC3\xA0 e\xCC\x81 \xF0\x9F\x98\x80 ou \xC2\xA0 pro")}) {
        for (std::size_t pos = 0; pos <= text.size(); ++pos) {
            for (const std::size_t longest : {1, 2, 3, 5, 8}) {
                EXPECT_EQ(words::short_word_before(text, pos, longest).lower(),
                          directly(words::word_before(text, pos), longest)) << pos << " " << longest;
                EXPECT_EQ(words::short_word_after(text, pos, longest).lower(),
                          directly(words::word_after(text, pos), longest)) << pos << " " << longest;
            }
            // The bytes that the reader's lists test before a walk are the
            // last of the word before and the first of the word after.
            const words::Neighbour before = words::word_before(text, pos);
            if (!before.word.empty() && blanks(before.gap)) {
                EXPECT_EQ(words::byte_before_blanks(text, pos), static_cast<unsigned char>(before.word.back())) << pos;
            }
            const words::Neighbour after = words::word_after(text, pos);
            if (!after.word.empty() && blanks(after.gap)) {
                EXPECT_EQ(words::byte_after_blanks(text, pos), static_cast<unsigned char>(after.word.front())) << pos;
            }
        }
    }
}

// The walks over ASCII give what the full walks give, and leave the rest to
// them: at every position of texts with words and gaps at and past their
// limits, a character past ASCII in a word or a gap, and either end.
TEST(NeighbourWords, WalkOverAsciiAsTheFullWalksDo) {
    const std::string long_gap(words::max_gap, ' ');
    const std::string long_word(words::max_word, 'x');
    for (const std::string& text : std::initializer_list<std::string>{
             "em 2 dias, na semana passada; ok",
             "a" + long_gap + "b" + long_gap + " c " + long_word + " " + long_word + "y d",
             long_word + "z",
             // Latin-1 letters, as the walks know them, across the limit of a word's length.
             "a\xC3\xA7" + long_word.substr(2) + "\xC3\xA3o \xC3\xA3" + long_word.substr(1) + " x\xC3\xA9",
             "\xC3\xC3\xA3 \xC3\x97\xC3\xA0 \xC3\xB7" "a \xA3" "b \xC3\x97 e \xC3\xB7 \xC3",
             "s\xC3\xA1" "b e dom \xE2\x80\x94 fim; a\xCC\x81 \xC3\x97x \xC2\xA0 ter",
             "\xC3",
             ""}) {
        // The same views of the text, not views of the same bytes.
        const auto expect_same = [&](const words::Neighbour& fast, const words::Neighbour& full, std::size_t pos) {
            EXPECT_EQ(fast.word.data(), full.word.data()) << pos;
            EXPECT_EQ(fast.word.size(), full.word.size()) << pos;
            EXPECT_EQ(fast.gap.data(), full.gap.data()) << pos;
            EXPECT_EQ(fast.gap.size(), full.gap.size()) << pos;
        };
        for (std::size_t pos = 0; pos <= text.size(); ++pos) {
            expect_same(words::word_before(text, pos), words::detail::word_before_slowly(text, pos), pos);
            expect_same(words::word_after(text, pos), words::detail::word_after_slowly(text, pos), pos);
        }
    }
}

// Reader mode asks whether a phrase is written as the scan read it, in lower
// case, by comparing it with its folded copy in loads of several bytes: a
// difference at any byte of a phrase of any length must show.
TEST(ReaderMode, FindsADifferenceFromTheFoldedCopyAtEveryByte) {
    const std::string phrase = "primeira segunda de mar\xC3\xA7o";
    for (std::size_t size = 0; size <= phrase.size(); ++size) {
        const std::string_view part(phrase.data(), size);
        EXPECT_TRUE(scanning::ReaderMode::same_bytes(part, phrase.data())) << size;
        for (std::size_t at = 0; at < size; ++at) {
            std::string other = phrase;
            other[at] = static_cast<char>(other[at] ^ 0x20);
            EXPECT_FALSE(scanning::ReaderMode::same_bytes(part, other.data())) << size << " " << at;
        }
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
