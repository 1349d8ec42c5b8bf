#include "scan_in_pieces.hpp"

#include <type_traits>

#include "locale_grammar.hpp"
#include "scanning/pieces.hpp"

namespace quandora {

std::size_t for_each_phrase_in_piece(std::string_view piece, bool is_last, Locale locale, PhraseSink on_phrase) {
    const std::size_t scanned = is_last ? piece.size() : with_language(locale, [&]<class Language>(std::type_identity<Language>) {
        return scanning::scannable_length<Language::Entry::phrase_bytes>(piece);
    });
    for_each_phrase(piece.substr(0, scanned), locale, on_phrase);
    return scanned;
}

}  // namespace quandora
