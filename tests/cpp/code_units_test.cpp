// A text held as code units of one width, as a str holds it: its conversion
// to UTF-8 by every encoder this machine runs, and its scan a piece at a
// time, which must find what the scan of its UTF-8 finds.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "code_units.hpp"
#include "scan_in_pieces.hpp"
#include "test_support.hpp"
#include "utf8.hpp"

namespace quandora {
namespace {

template <class Unit>
std::vector<Unit> units_of(std::u32string_view points) {
    return std::vector<Unit>(points.begin(), points.end());
}

template <class Unit>
std::string encoded(const code_units::Encoder<Unit>& encoder, const std::vector<Unit>& units) {
    std::string out(units.size() * code_units::max_utf8_bytes<Unit>, '\0');
    const std::size_t written = encoder.encode(units.data(), units.size(), out.data());
    if (written == code_units::surrogate_found) return "(surrogate)";
    out.resize(written);
    return out;
}

// A code point and its UTF-8: each edge of a length, and what prose holds.
struct Character {
    char32_t point;
    std::string_view utf8;
};

constexpr Character characters[] = {
    {U'\x7F', "\x7F"},
    {U'\x80', "\xC2\x80"},
    {U'é', "\xC3\xA9"},
    {U'\xFF', "\xC3\xBF"},
    {U'\u0100', "\xC4\x80"},
    {U'\u07FF', "\xDF\xBF"},
    {U'\u0800', "\xE0\xA0\x80"},
    {U'“', "\xE2\x80\x9C"},
    {U'\uD7FF', "\xED\x9F\xBF"},
    {U'\uE000', "\xEE\x80\x80"},
    {U'\uFFFF', "\xEF\xBF\xBF"},
    {U'\U00010000', "\xF0\x90\x80\x80"},
    {U'😀', "\xF0\x9F\x98\x80"},
    {U'\U0010FFFF', "\xF4\x8F\xBF\xBF"},
};

// Each character at every position of texts of ASCII up to past two blocks
// of thirty-two units (the widest encoder's), alone and twice in a row (so
// that a block holds one after a unit of three bytes or more), and texts
// made of it alone.
template <class Unit>
void expect_every_encoder_writes_utf8() {
    for (const Character& c : characters) {
        if (c.point >= (std::uint64_t{1} << (8 * sizeof(Unit)))) continue;
        for (std::size_t length = 1; length <= 72; ++length) {
            for (std::size_t at = 0; at < length; ++at) {
                for (const std::size_t run : {1u, 2u}) {
                    std::u32string points(length, U'a');
                    std::string expected(length, 'a');
                    for (std::size_t i = at + run; i-- > at;) {
                        if (i >= length) continue;
                        points[i] = c.point;
                        expected.replace(i, 1, c.utf8);
                    }
                    for (const auto& encoder : code_units::encoders<Unit>()) {
                        SCOPED_TRACE(std::string(encoder.name) + ", U+" + std::to_string(c.point) + " at " +
                                     std::to_string(at) + " of " + std::to_string(length));
                        EXPECT_EQ(encoded(encoder, units_of<Unit>(points)), expected);
                    }
                }
            }
            std::string all;
            for (std::size_t i = 0; i < length; ++i) all += c.utf8;
            for (const auto& encoder : code_units::encoders<Unit>())
                EXPECT_EQ(encoded(encoder, units_of<Unit>(std::u32string(length, c.point))), all) << encoder.name;
        }
    }
}

TEST(CodeUnits, EveryEncoderWritesUtf8OfOneByteUnits) { expect_every_encoder_writes_utf8<std::uint8_t>(); }
TEST(CodeUnits, EveryEncoderWritesUtf8OfTwoByteUnits) { expect_every_encoder_writes_utf8<std::uint16_t>(); }
TEST(CodeUnits, EveryEncoderWritesUtf8OfFourByteUnits) { expect_every_encoder_writes_utf8<std::uint32_t>(); }

// A surrogate anywhere, in a block of sixteen or thirty-two or in the units
// after the last one, is found by the test and by every encoder; its
// neighbours are not.
template <class Unit>
void expect_surrogates_found() {
    for (const char32_t surrogate : {0xD800u, 0xDBFFu, 0xDC00u, 0xDFFFu}) {
        for (std::size_t at = 0; at < 72; ++at) {
            std::vector<Unit> units = units_of<Unit>(std::u32string(72, U'é'));
            units[at] = static_cast<Unit>(surrogate);
            EXPECT_TRUE(code_units::has_surrogate(units.data(), units.size()));
            for (const auto& encoder : code_units::encoders<Unit>())
                EXPECT_EQ(encoded(encoder, units), "(surrogate)") << encoder.name << " at " << at;
        }
    }
    const std::vector<Unit> neighbours = units_of<Unit>(std::u32string(20, U'\uD7FF') + std::u32string(20, U'\uE000'));
    EXPECT_FALSE(code_units::has_surrogate(neighbours.data(), neighbours.size()));
}

TEST(CodeUnits, SurrogatesInTwoByteUnitsAreFound) { expect_surrogates_found<std::uint16_t>(); }
TEST(CodeUnits, SurrogatesInFourByteUnitsAreFound) { expect_surrogates_found<std::uint32_t>(); }

template <class Unit>
std::vector<PhraseMatch> scan_units(const std::vector<Unit>& units, std::size_t piece_size) {
    std::vector<PhraseMatch> found;
    EXPECT_EQ(for_each_phrase_in_units(std::span<const Unit>(units), Locale::PtBr,
                                       [&](const PhraseMatch& match) {
                                           found.push_back(match);
                                           return true;
                                       },
                                       piece_size),
              UnitsScan::Finished);
    return found;
}

// Phrases beside characters of every length, one longer than a few pieces,
// and one that a piece of a few bytes cuts through: the scan of the units in
// pieces of any size finds what the scan of the UTF-8 finds, spans included.
TEST(CodeUnits, ScanInPiecesFindsWhatTheUtf8Holds) {
    const std::u32string text = U"éhoje😀amanhã“daqui 3 dias”, próxima sexta\u0800em" + std::u32string(300, U' ') +
                                U"dez dias€qui.ÿprimeira segunda de março\U0010FFFFsábado";
    std::string utf8;
    for (const char32_t c : text) utf8::append_code_point(utf8, c);
    const std::vector<PhraseMatch> expected = scan(utf8, Locale::PtBr);
    ASSERT_EQ(expected.size(), 8u);
    const std::vector<std::uint32_t> units = units_of<std::uint32_t>(text);
    for (const std::size_t piece_size : {std::size_t{1}, std::size_t{7}, std::size_t{64}, std::size_t{1000}, units_piece_size}) {
        SCOPED_TRACE("pieces of " + std::to_string(piece_size) + " bytes");
        EXPECT_EQ(scan_units(units, piece_size), expected);
    }
}

TEST(CodeUnits, ScanInPiecesStopsWhenAsked) {
    const std::vector<std::uint16_t> units = units_of<std::uint16_t>(std::u32string(U"“hoje” e amanhã, e sábado") +
                                                                     std::u32string(2000, U'€'));
    for (const std::size_t piece_size : {std::size_t{7}, units_piece_size}) {
        std::size_t calls = 0;
        EXPECT_EQ(for_each_phrase_in_units(std::span<const std::uint16_t>(units), Locale::PtBr,
                                           [&](const PhraseMatch&) { return ++calls < 2; }, piece_size),
                  UnitsScan::Stopped);
        EXPECT_EQ(calls, 2u);
    }
}

}  // namespace
}  // namespace quandora
