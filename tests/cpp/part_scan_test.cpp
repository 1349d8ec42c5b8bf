// A text cut just after its line feeds, each part scanned apart with only
// context_bytes() of the text in view on either side, gives the phrases of
// the whole text, in every mode: what the command's threads rely on.
#include <string>
#include <string_view>
#include <vector>

#include "scan_part.hpp"
#include "test_support.hpp"

namespace quandora {
namespace {

// The phrases of each part [begin, end) between consecutive line feeds,
// found in a copy of the part and `context` bytes either side.
std::vector<PhraseMatch> by_lines(std::string_view text, ScanMode mode, std::size_t context) {
    std::vector<PhraseMatch> found;
    for (std::size_t begin = 0; begin < text.size();) {
        const std::size_t line_feed = text.find('\n', begin);
        const std::size_t end = line_feed == std::string_view::npos ? text.size() : line_feed + 1;
        const std::size_t from = begin > context ? begin - context : 0;
        const std::string window(text.substr(from, end + context - from));
        EXPECT_TRUE(for_each_phrase_in_part(window, begin - from, end - from, Locale::PtBr, {.mode = mode},
                                            [&](const PhraseMatch& match) {
                                                found.push_back({match.expr, from + match.start, from + match.end});
                                                return true;
                                            }));
        begin = end;
    }
    return found;
}

class Parts : public ::testing::TestWithParam<ScanMode> {};

TEST_P(Parts, ScannedApartAtLineFeedsGiveThePhrasesOfTheWholeText) {
    const ScanMode mode = GetParam();
    // Verdicts that the line before or after decides: "ter" before a time,
    // "dom" after a list's comma, "segunda" before a counted noun; words
    // near the context's edge; capitals; a character cut by the context.
    const std::string far(1000, ' ');  // near the edge of reader mode's 1024 bytes
    const std::vector<std::string> texts = {
        "Reuni\xC3\xA3o ter\n14h com Ana, sex,\ndom \xC3\xA9 bom; a segunda\nvez. HOJE\nem dia, Seg:\nAna\n",
        "ter\n" + far + "14h\nsex," + far + "\ndom\n\xC3\xA7\xC3\xA7\xC3\xA7" + far + "qua\n\n\nhoje",
        "daqui\n3 dias, daqui 3\ndias\r\ndom.\nSEG A\nSEX\n",
        // An ordinal that opens no clause ("foi na primeira"), as far back as
        // reader mode looks for the start of a series of ordinals.
        "foi" + std::string(20, ' ') + "na" + std::string(20, ' ') + "primeira, " + std::string(460, 'a') +
            "\n  * Na segunda, o caminho.\n",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const std::vector<PhraseMatch> whole = scan(text, Locale::PtBr, {.mode = mode});
        EXPECT_EQ(by_lines(text, mode, context_bytes(Locale::PtBr, mode)), whole);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, Parts,
                         ::testing::Values(ScanMode::Anywhere, ScanMode::WholeWords, ScanMode::Reader));

// Reader mode needs the context: the same parts seen alone read otherwise.
TEST(PartsWithoutContext, ReadOtherwiseInReaderMode) {
    const std::string text = "Reuni\xC3\xA3o ter\n14h com Ana, sex,\ndom \xC3\xA9 bom\n";
    EXPECT_NE(by_lines(text, ScanMode::Reader, 0), scan(text, Locale::PtBr, {.mode = ScanMode::Reader}));
}

}  // namespace
}  // namespace quandora
