// The scanner skips positions where no phrase can begin. Whatever it skips,
// and whichever search finds the candidates, it must give exactly what the
// plain loop gives: the grammar tried at every character position, one whole
// character further after a failure, right after a phrase after a success.
#include <cstddef>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "locales/pt_br.hpp"
#include "scan_in_pieces.hpp"
#include "scanning/pieces.hpp"
#include "scanning/scan_loop.hpp"
#include "test_support.hpp"
#include "utf8.hpp"

namespace quandora {
namespace {

namespace pt_br = locales::pt_br;
using scanning::StartSearch;
constexpr const scanning::PrefixSet& starts = pt_br::Entry::prefixes;

const pt_br::HumanDateParserBrazillianPortugueseParser grammar{};

std::vector<PhraseMatch> plain_scan(std::string_view text) {
    std::vector<PhraseMatch> found;
    std::size_t pos = 0;
    for (;;) {
        Input in{text, pos};
        Reply<HumanDateExpr> reply = grammar.read(in);
        if (reply && in.pos > pos) {
            found.push_back(PhraseMatch{*reply, pos, in.pos});
            pos = in.pos;
            continue;
        }
        if (pos >= text.size()) return found;
        pos += utf8::step(text, pos);
    }
}

std::vector<PhraseMatch> scan_with(const StartSearch& search, std::string_view text, std::size_t window_blocks) {
    std::vector<PhraseMatch> found;
    scanning::scan_with<pt_br::Language>(text, ScanMode::Anywhere, search, window_blocks, [&](const PhraseMatch& match) {
        found.push_back(match);
        return true;
    });
    return found;
}

// As a caller that converts a long text a piece at a time would scan it:
// pieces of about `piece_size` bytes, each holding what the previous call
// left unscanned; a piece that could not be scanned at all grows.
std::vector<PhraseMatch> scan_in_pieces(std::string_view text, std::size_t piece_size) {
    std::vector<PhraseMatch> found;
    std::size_t start = 0;  // of the unscanned text
    std::size_t size = piece_size;
    for (;;) {
        const bool last = start + size >= text.size();
        const std::string piece(text.substr(start, size));  // a copy: the call sees only it
        const std::size_t scanned =
            for_each_phrase_in_piece(piece, last, Locale::PtBr, [&](const PhraseMatch& match) {
                found.push_back(PhraseMatch{match.expr, start + match.start, start + match.end});
                return true;
            });
        if (last) {
            EXPECT_EQ(scanned, piece.size());
            return found;
        }
        EXPECT_LE(scanned, piece.size());
        start += scanned;
        size = scanned == 0 ? size * 2 : piece_size;
    }
}

// Every way of scanning must agree with the plain loop.
void expect_every_scan_is_plain(std::string_view text) {
    const std::vector<PhraseMatch> expected = plain_scan(text);
    EXPECT_EQ(scan(text, Locale::PtBr), expected);
    // Windows of one block, of an odd number of blocks and of the most the
    // finder marks at once, so that phrases and jumps cross their edges.
    for (const StartSearch& search : scanning::start_searches<starts>()) {
        for (const std::size_t window_blocks : {1u, 3u, 64u}) {
            SCOPED_TRACE(std::string(search.name) + ", windows of " + std::to_string(window_blocks) + " blocks");
            EXPECT_EQ(scan_with(search, text, window_blocks), expected);
        }
    }
    for (const std::size_t piece_size : {1u, 7u, 64u, 4096u}) {
        SCOPED_TRACE("pieces of " + std::to_string(piece_size) + " bytes");
        EXPECT_EQ(scan_in_pieces(text, piece_size), expected);
    }
}

std::string repeated(std::string_view unit, std::size_t bytes) {
    std::string text;
    while (text.size() < bytes) text += unit;
    return text;
}

// The suite DebianText runs as a CTest test of its own, so that a text that is
// not installed shows as a skipped test there rather than inside a pass.
TEST(DebianText, FastScanAgreesWithThePlainLoopOnTheFortunes) {
    const char* path = "/usr/share/games/fortunes/brasil";
    std::ifstream file(path, std::ios::binary);
    if (!file) GTEST_SKIP() << "cannot read " << path << " (Debian package fortunes-br)";
    std::ostringstream bytes;
    bytes << file.rdbuf();
    const std::string text = bytes.str();
    const auto found = scan(text, Locale::PtBr);
    EXPECT_GT(found.size(), 500u) << "the text is real Portuguese prose, with many phrases";
    expect_every_scan_is_plain(text);
}

struct Adversarial {
    const char* name;
    std::string text;
};

void PrintTo(const Adversarial& a, std::ostream* os) { *os << a.name; }

std::vector<Adversarial> adversarial_texts() {
    std::vector<Adversarial> texts = {
        {"q repeated", repeated("q", 5000)},
        {"d repeated", repeated("d", 5000)},
        {"e repeated", repeated("e", 5000)},
        {"s repeated", repeated("s", 5000)},
        {"em and a blank repeated", repeated("em ", 5000)},
        {"em and a tab repeated", repeated("em\t", 5000)},
        {"daqui then blanks", "daqui" + repeated(" ", 5000) + "3 dias"},
        {"a long digit run", "em " + repeated("9", 5000) + " dias em 0" + repeated("0", 300) + "7 dias"},
        {"phrase-dense: qua repeated", repeated("qua", 5000)},
        {"phrase-dense: every kind glued",
         repeated("hojeamanh\xC3\xA3" "depois de amanh\xC3\xA3" "daqui 3 diasem dez dia"
                  "primeira segunda de mar\xC3\xA7o" "esta sexta-feirapr\xC3\xB3xima ter.",
                  5000)},
        {"near misses", repeated("hoj amanha daqui x em x em  y esta estar pr\xC3\xB3x prox. pro "
                                 "quint segund terceir domin s\xC3\xA1" "b s\xC3\xA1 ",
                                 5000)},
        {"invalid UTF-8", repeated("\xFF\xC3" "em 3 dias\xE2\x82qua\xF0\x9F\x98\xED\xA0\x80hoje\x80", 5000)},
        {"multi-byte characters before candidates",
         repeated("\xC3\xA7qua\xE2\x82\xAC" "em 3 dias\xF0\x9F\x98\x80sex", 5000)},
    };
    std::mt19937 random(20240515);
    std::string bytes(1 << 16, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    texts.push_back({"random bytes", bytes});
    // Random text over the letters of the keywords, blanks and a digit: dense
    // with candidates that turn out not to be phrases.
    constexpr std::string_view alphabet = "qmuaeisdtrxohp \t3.-\xC3\xA1\xB3";
    std::string letters(1 << 16, ' ');
    for (char& c : letters) c = alphabet[random() % alphabet.size()];
    texts.push_back({"random keyword letters", letters});
    return texts;
}

std::string adversarial_text(std::string_view name) {
    for (Adversarial& a : adversarial_texts()) {
        if (a.name == name) return std::move(a.text);
    }
    ADD_FAILURE() << "no adversarial text named " << name;
    return {};
}

class FastScanAdversarial : public ::testing::TestWithParam<Adversarial> {};

TEST_P(FastScanAdversarial, AgreesWithThePlainLoop) { expect_every_scan_is_plain(GetParam().text); }

INSTANTIATE_TEST_SUITE_P(Texts, FastScanAdversarial, ::testing::ValuesIn(adversarial_texts()));

// The vector searches work in blocks and hand the last few positions to the
// portable search: a phrase must be found at every distance from the end.
TEST(FastScan, FindsPhrasesAtEveryDistanceFromTheEnd) {
    for (const std::string_view phrase : {"qua", "dom", "em 3 dias", "hoje", "s\xC3\xA1" "b"}) {
        for (std::size_t filler = 0; filler < 70; ++filler) {
            const std::string text = std::string(filler, 'x') + std::string(phrase);
            SCOPED_TRACE(text);
            const auto found = scan(text, Locale::PtBr);
            ASSERT_EQ(found.size(), 1u);
            EXPECT_EQ(found[0].start, filler);
            expect_every_scan_is_plain(text);
        }
    }
}

// With fewer than four bytes left, a position is tested on all of them: it is
// a start only where a member begins with them (the tables agree with the set
// on every such rest), so that the grammar is not tried at the last bytes of
// most texts; and the weekdays of three bytes, which end a text there, are
// still found (above).
TEST(FastScan, TheLastPositionsAreTestedOnTheBytesLeft) {
    constexpr const auto& tables = scanning::scalar_tables<starts>;
    std::vector<std::string> rests;
    for (std::size_t i = 0; i < starts.head_count(); ++i) {
        const auto& bytes = starts.head(i).bytes;
        for (std::size_t n = 1; n < scanning::PrefixSet::length; ++n) {
            rests.emplace_back(reinterpret_cast<const char*>(bytes.data()), n);
            rests.push_back(rests.back());
            rests.back().back() = 'x';  // one byte off a member, most often
        }
    }
    for (const std::string& rest : rests) EXPECT_EQ(tables.kinds_at(rest), starts.kinds_at(rest)) << rest;
    for (const std::string_view rest : {"se", "seg", "ter", "qua", "dom", "hoj", "em "})
        EXPECT_NE(tables.kinds_at(rest), 0) << rest;
    // Each begins as some member does, but no member goes on with these bytes.
    for (const std::string_view rest : {"sta", "ta", "ok?", "ado", "emx"})
        EXPECT_EQ(tables.kinds_at(rest), 0) << rest;
}

// The short form of each marker, on every count of positions a block can
// leave (the vector ones change width at 8 and 16), marks at least what the
// exact one marks, reading only the count's bytes and the lookahead: each
// text is a heap block of just that size, which the sanitizer build watches.
TEST(FastScan, EveryShortMarkerCoversTheExactStartsAtEveryCount) {
    const std::string near_misses = adversarial_text("near misses");
    const auto searches = scanning::start_searches<starts>();
    for (std::size_t count = 0; count < 64; ++count) {
        for (std::size_t from = 0; from + count + 3 <= near_misses.size() && from < 200; ++from) {
            const std::vector<unsigned char> text(near_misses.begin() + static_cast<std::ptrdiff_t>(from),
                                                  near_misses.begin() + static_cast<std::ptrdiff_t>(from + count + 3));
            const std::uint64_t exact = searches.back().mark_short(text.data(), count);
            for (const StartSearch& search : searches)
                ASSERT_EQ(search.mark_short(text.data(), count) & exact, exact)
                    << search.name << ", " << count << " positions from " << from;
        }
    }
}

TEST(FastScan, EverySearchReturnsTheSamePositionsFromEveryStart) {
    // Dense with candidates that are not phrases, so the searches stop often.
    const std::string text = adversarial_text("near misses").substr(0, 3000);
    const auto searches = scanning::start_searches<starts>();
    ASSERT_FALSE(searches.empty());
    EXPECT_STREQ(searches.back().name, "portable");
    for (std::size_t pos = 0; pos <= text.size(); ++pos) {
        const std::size_t expected = scanning::find_start<starts>(searches.back(), text, pos);
        for (const StartSearch& search : searches) {
            ASSERT_EQ(scanning::find_start<starts>(search, text, pos), expected) << search.name << " from " << pos;
        }
    }
}

TEST(PiecewiseScan, StopsWhenTheCallerAsks) {
    int calls = 0;
    for_each_phrase_in_piece("hoje hoje hoje", true, Locale::PtBr, [&](const PhraseMatch&) {
        ++calls;
        return false;
    });
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(for_each_phrase("hoje hoje", Locale::PtBr, [](const PhraseMatch&) { return false; }));
    EXPECT_TRUE(for_each_phrase("hoje hoje", Locale::PtBr, [](const PhraseMatch&) { return true; }));
}

// A piece that is not the last is scanned only up to just after the last byte
// that no phrase can hold; the rest comes again with the next piece.
TEST(PiecewiseScan, ScansUpToTheLastByteNoPhraseCanHold) {
    const auto scanned = [](std::string_view piece) {
        return for_each_phrase_in_piece(piece, false, Locale::PtBr, [](const PhraseMatch&) { return true; });
    };
    EXPECT_EQ(scanned("hoje, amanh"), 5u);   // the comma
    EXPECT_EQ(scanned("hoje\n"), 5u);
    EXPECT_EQ(scanned("em 3 dia"), 0u);      // every byte can belong to a phrase
    EXPECT_EQ(scanned("ZZem 3 dias"), 2u);   // capitals are in no keyword
}

// The search for that byte looks back from the end, a block of bytes at a
// time where the processor can: every byte value, at every distance from the
// end of pieces longer and shorter than a block, is found where the portable
// search finds it.
TEST(PiecewiseScan, EverySearchFindsTheLastByteNoPhraseCanHold) {
    constexpr const combinators::ByteSet& phrase_bytes = pt_br::Entry::phrase_bytes;
    using Search = std::size_t (*)(std::string_view);
    std::vector<std::pair<const char*, Search>> searches = {{"chosen", scanning::scannable_length<phrase_bytes>}};
#if defined(QUANDORA_HAVE_AVX2)
    if (scanning::cpu_has_avx2()) searches.push_back({"avx2", scanning::scannable_length_avx2<phrase_bytes>});
#endif
    for (const std::size_t size : {0u, 1u, 31u, 32u, 33u, 64u, 100u}) {
        for (std::size_t at = 0; at < size; ++at) {
            for (unsigned b = 0; b < 256; ++b) {
                // Phrase bytes but the first, a capital, and the byte at `at`.
                std::string piece(size, 'a');
                piece[0] = 'Z';
                piece[at] = static_cast<char>(b);
                const std::size_t expected = scanning::scannable_length_portable<phrase_bytes>(piece);
                ASSERT_EQ(expected, phrase_bytes.contains(piece[at]) ? (at == 0 ? 0 : 1) : at + 1);
                for (const auto& [name, search] : searches)
                    ASSERT_EQ(search(piece), expected) << name << ": byte " << b << " at " << at << " of " << size;
            }
        }
    }
}

}  // namespace
}  // namespace quandora
