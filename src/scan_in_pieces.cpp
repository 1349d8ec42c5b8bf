#include "scan_in_pieces.hpp"

#include <type_traits>

#include "locale_grammar.hpp"

namespace quandora {

// An attempt that starts before a byte no phrase can hold reads nothing past
// that byte, so up to it the piece scans exactly as the whole text would; and
// no phrase can begin in the last two bytes before it, since a phrase that
// long would hold it. The next piece starts right after it.
std::size_t for_each_phrase_in_piece(std::string_view piece, bool is_last, Locale locale, PhraseSink on_phrase) {
    std::size_t scanned = piece.size();
    if (!is_last) {
        with_grammar_entry(locale, [&]<class Entry>(std::type_identity<Entry>) {
            while (scanned > 0 && Entry::phrase_bytes.contains(piece[scanned - 1])) --scanned;
        });
    }
    for_each_phrase(piece.substr(0, scanned), locale, on_phrase);
    return scanned;
}

}  // namespace quandora
