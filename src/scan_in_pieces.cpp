#include "scan_in_pieces.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <type_traits>

#include "locale_grammar.hpp"
#include "scanning/pieces.hpp"
#include "scanning/scan_loop.hpp"

namespace quandora {

std::size_t for_each_phrase_in_piece(std::string_view piece, bool is_last, Locale locale, PhraseSink on_phrase) {
    const std::size_t scanned = is_last ? piece.size() : with_language(locale, [&]<class Language>(std::type_identity<Language>) {
        return scanning::scannable_length<Language::Entry::phrase_bytes>(piece);
    });
    for_each_phrase(piece.substr(0, scanned), locale, on_phrase);
    return scanned;
}

// A text that fits one piece is converted on the stack while it is short,
// which it is for most calls (one message, one line), so that they allocate
// nothing. A longer one goes through a buffer that holds the UTF-8 of the
// units not scanned yet: what the last piece left over, then as much more as
// fits; it is sized for the text when that is shorter than a piece.
template <code_units::CodeUnit Unit>
UnitsScan for_each_phrase_in_units(std::span<const Unit> units, Locale locale, PhraseSink on_phrase,
                                   std::size_t piece_size) {
    constexpr std::size_t per_unit = code_units::max_utf8_bytes<Unit>;
    const code_units::EncodeUtf8<Unit> encode = code_units::fastest_encoder<Unit>();
    constexpr std::size_t short_text = 512;
    if (units.size() * per_unit <= std::min(piece_size, short_text)) {
        std::array<char, short_text> bytes;  // left uninitialised: only the bytes written are read
        const std::size_t written = encode(units.data(), units.size(), bytes.data());
        if (written == code_units::surrogate_found) return UnitsScan::FoundSurrogate;
        return for_each_phrase(std::string_view(bytes.data(), written), locale, on_phrase) ? UnitsScan::Finished
                                                                                            : UnitsScan::Stopped;
    }
    std::size_t capacity = std::max(std::min(piece_size, units.size() * per_unit), per_unit);
    scanning::PieceBuffer buffer;
    buffer.reserve(capacity);
    std::size_t held = 0;      // bytes carried over from the last piece
    std::size_t next = 0;      // the next unit to encode
    std::size_t consumed = 0;  // bytes of UTF-8 scanned before the buffer's first
    for (;;) {
        // Room is kept for the most bytes a unit can take, but most take one:
        // the piece is filled in a few conversions, each of as many units as
        // the room left has room for, so that the scan sees whole pieces and
        // not a quarter of one (four-byte units) at a time.
        do {
            const std::size_t until = next + std::min(units.size() - next, (capacity - held) / per_unit);
            const std::size_t written = encode(units.data() + next, until - next, buffer.data() + held);
            if (written == code_units::surrogate_found) return UnitsScan::FoundSurrogate;
            held += written;
            next = until;
        } while (next < units.size() && capacity - held >= std::max(capacity / 4, per_unit));
        const bool last = next == units.size();
        bool stopped = false;
        const std::size_t scanned = for_each_phrase_in_piece(
            std::string_view(buffer.data(), held), last, locale, [&](const PhraseMatch& match) {
                stopped = !on_phrase(PhraseMatch{match.expr, consumed + match.start, consumed + match.end});
                return !stopped;
            });
        if (stopped) return UnitsScan::Stopped;
        if (last) return UnitsScan::Finished;
        std::memmove(buffer.data(), buffer.data() + scanned, held - scanned);
        held -= scanned;
        consumed += scanned;
        // Each round either scans half the buffer or doubles it, so no text
        // is looked at more than a few times.
        if (held > capacity / 2 || capacity - held < per_unit) {
            capacity *= 2;
            buffer.reserve(capacity);
        }
    }
}

template UnitsScan for_each_phrase_in_units(std::span<const std::uint8_t>, Locale, PhraseSink, std::size_t);
template UnitsScan for_each_phrase_in_units(std::span<const std::uint16_t>, Locale, PhraseSink, std::size_t);
template UnitsScan for_each_phrase_in_units(std::span<const std::uint32_t>, Locale, PhraseSink, std::size_t);

}  // namespace quandora
