// A text fed to a PhraseStream in pieces of any size gives the phrases of the
// whole text, in every mode.
#include <string>
#include <string_view>
#include <vector>

#include "test_support.hpp"

namespace quandora {
namespace {

std::vector<PhraseMatch> streamed(std::string_view text, ScanMode mode, std::size_t piece_size) {
    PhraseStream stream(Locale::PtBr, {.mode = mode});
    std::vector<PhraseMatch> found;
    const auto keep = [&](const PhraseMatch& match) {
        found.push_back(match);
        return true;
    };
    for (std::size_t at = 0; at < text.size(); at += piece_size) EXPECT_TRUE(stream.feed(text.substr(at, piece_size), keep));
    EXPECT_TRUE(stream.finish(keep));
    return found;
}

std::string repeated(std::string_view unit, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) text += unit;
    return text;
}

class Stream : public ::testing::TestWithParam<ScanMode> {};

TEST_P(Stream, GivesThePhrasesOfTheWholeTextWhereverItIsCut) {
    const std::vector<std::string> texts = {
        // Context on both sides of a cut: capitals, "hoje em dia", a list, an
        // identifier, a character cut in two.
        "Seg: Ana\nTer: Bruno. Hoje em dia n\xC3\xA3o; HOJE sim, PR\xC3\x93XIMA SEXTA e tel_dom_fmt, "
        "sextać e sexta-feira.",
        repeated("Vou ter aula hoje; hoje em dia \xC3\xA9 assim. Pr\xC3\xB3xima sexta, aqui. ", 40),
        // A phrase longer than any piece: blanks and digits have no limit.
        "daqui" + std::string(5000, ' ') + "0003 dias, em 2 dias \xC3\xBAteis",
        repeated("qua", 3000),
        // A line of phrases alone, which is cut short where no read passes
        // the cut; runs of blanks and digits up to long ones in the way.
        [] {
            std::string line;
            for (std::size_t i = 1; i <= 400; ++i) {
                const std::size_t run = i % 100 == 0 ? 63 + i / 100 : 1 + i % 9;
                line += "Pr\xC3\xB3xima" + std::string(run, ' ') + "sexta daqui " + std::string(run, '0') +
                        "3 diasesta ter. depois de amanh\xC3\xA3 hojeqUA ";
            }
            return line;
        }(),
    };
    for (const std::string& text : texts) {
        const std::vector<PhraseMatch> whole = scan(text, Locale::PtBr, {.mode = GetParam()});
        for (const std::size_t piece_size : {1u, 2u, 3u, 7u, 64u, 1000u, 100000u}) {
            SCOPED_TRACE("pieces of " + std::to_string(piece_size));
            EXPECT_EQ(streamed(text, GetParam(), piece_size), whole);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, Stream,
                         ::testing::Values(ScanMode::Anywhere, ScanMode::WholeWords, ScanMode::Reader));

// Memory stays bounded on a long text that can be cut: what is held is the
// context of the mode and the text since the last byte no phrase holds.
TEST(StreamMemory, HoldsLittleOfALongText) {
    PhraseStream stream(Locale::PtBr, {.mode = ScanMode::Reader});
    std::size_t phrases = 0;
    const std::string line = "Reuni\xC3\xA3o na ter\xC3\xA7" "a, HOJE n\xC3\xA3o; amanh\xC3\xA3 talvez.\n";
    std::size_t most_held = 0;
    for (int i = 0; i < 20000; ++i) {
        ASSERT_TRUE(stream.feed(line, [&](const PhraseMatch&) { return ++phrases, true; }));
        most_held = std::max(most_held, stream.held());
    }
    EXPECT_TRUE(stream.finish([&](const PhraseMatch&) { return ++phrases, true; }));
    EXPECT_EQ(phrases, 3u * 20000u);
    EXPECT_LT(most_held, 4096u);
}

// A line of phrases alone holds no byte to cut after, yet it is let go as it
// is scanned, in every mode: only its runs of blanks and digits, which a
// phrase may hold at any length, make the stream hold more.
TEST(StreamMemory, HoldsLittleOfALongLineOfPhrases) {
    const std::string unit = "hojeamanh\xC3\xA3" "depois de amanh\xC3\xA3" "daqui 3 diasem dez dia"
                             "primeira segunda de mar\xC3\xA7oesta sexta-feirapr\xC3\xB3xima ter. PR\xC3\x93XIMA TER ";
    for (const ScanMode mode : {ScanMode::Anywhere, ScanMode::WholeWords, ScanMode::Reader}) {
        PhraseStream stream(Locale::PtBr, {.mode = mode});
        std::size_t phrases = 0;
        const auto count = [&](const PhraseMatch&) { return ++phrases, true; };
        std::size_t most_held = 0;
        for (int i = 0; i < 5000; ++i) {
            ASSERT_TRUE(stream.feed(unit, count));
            most_held = std::max(most_held, stream.held());
        }
        EXPECT_TRUE(stream.finish(count));
        EXPECT_EQ(phrases, scan(repeated(unit, 5000), Locale::PtBr, {.mode = mode}).size());
        EXPECT_LT(most_held, 16384u);
    }
}

TEST(StreamStop, HandsOnNothingAfterTheCallerStops) {
    PhraseStream stream(Locale::PtBr);
    int calls = 0;
    const auto one = [&](const PhraseMatch&) { return ++calls, false; };
    EXPECT_FALSE(stream.feed("hoje, amanh\xC3\xA3, ", one));
    EXPECT_FALSE(stream.feed("hoje, ", one));
    EXPECT_FALSE(stream.finish(one));
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace quandora
