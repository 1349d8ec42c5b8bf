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

namespace {

// Room for the UTF-8 of a piece: on the stack while it is short, which it is
// for most calls (one message, one line), so that they allocate nothing;
// else on the heap. It keeps what it holds as it grows, and is never
// cleared, as only the bytes written are read.
class PieceRoom {
public:
    explicit PieceRoom(std::size_t size) { grow(size); }
    PieceRoom(const PieceRoom&) = delete;
    PieceRoom& operator=(const PieceRoom&) = delete;

    char* data() const { return data_; }
    std::size_t size() const { return size_; }

    void grow(std::size_t size) {
        if (size > on_stack_.size()) {
            heap_.reserve(size);
            if (data_ == on_stack_.data()) std::memcpy(heap_.data(), on_stack_.data(), size_);
            data_ = heap_.data();
        }
        size_ = size;
    }

private:
    std::array<char, 512> on_stack_;
    scanning::PieceBuffer heap_;
    char* data_ = on_stack_.data();
    std::size_t size_ = 0;
};

}  // namespace

// The room holds the UTF-8 of the units not scanned yet: what the last piece
// left over, then as much more as fits. It is sized for the text when that
// is shorter than a piece.
template <code_units::CodeUnit Unit>
UnitsScan for_each_phrase_in_units(std::span<const Unit> units, Locale locale, PhraseSink on_phrase,
                                   std::size_t piece_size) {
    constexpr std::size_t per_unit = code_units::max_utf8_bytes<Unit>;
    const code_units::EncodeUtf8<Unit> encode = code_units::fastest_encoder<Unit>();
    PieceRoom room(std::max(std::min(piece_size, units.size() * per_unit), per_unit));
    std::size_t held = 0;      // bytes carried over from the last piece
    std::size_t next = 0;      // the next unit to encode
    std::size_t consumed = 0;  // bytes of UTF-8 scanned before the room's first
    for (;;) {
        const std::size_t until = next + std::min(units.size() - next, (room.size() - held) / per_unit);
        const std::size_t written = encode(units.data() + next, until - next, room.data() + held);
        if (written == code_units::surrogate_found) return UnitsScan::FoundSurrogate;
        held += written;
        next = until;
        const bool last = next == units.size();
        bool stopped = false;
        const std::size_t scanned = for_each_phrase_in_piece(
            std::string_view(room.data(), held), last, locale, [&](const PhraseMatch& match) {
                stopped = !on_phrase(PhraseMatch{match.expr, consumed + match.start, consumed + match.end});
                return !stopped;
            });
        if (stopped) return UnitsScan::Stopped;
        if (last) return UnitsScan::Finished;
        std::memmove(room.data(), room.data() + scanned, held - scanned);
        held -= scanned;
        consumed += scanned;
        // Each round either scans half the room or doubles it, so no text is
        // looked at more than a few times.
        if (held > room.size() / 2 || room.size() - held < per_unit) room.grow(2 * room.size());
    }
}

template UnitsScan for_each_phrase_in_units(std::span<const std::uint8_t>, Locale, PhraseSink, std::size_t);
template UnitsScan for_each_phrase_in_units(std::span<const std::uint16_t>, Locale, PhraseSink, std::size_t);
template UnitsScan for_each_phrase_in_units(std::span<const std::uint32_t>, Locale, PhraseSink, std::size_t);

}  // namespace quandora
