// Scanning a text that arrives in consecutive pieces, for a caller that
// converts a long text a piece at a time (the Python binding does so for a
// str that is not ASCII).
//
// Plumbing between the core and the binding, not installed: a public
// streaming scanner will take its place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "code_units.hpp"
#include "quandora/locale.hpp"
#include "quandora/parse.hpp"

namespace quandora {

// `piece` is the text not scanned yet, or as much of it as the caller has;
// `is_last` says that nothing follows it. Hands to on_phrase (spans relative
// to `piece`) every phrase that begins before the returned offset, exactly as
// a scan of the whole text would, and returns that offset: the caller passes
// the piece from there on, with more text after it, to the next call. The
// offset is piece.size() when `is_last`; otherwise it lies just after the last
// byte that no phrase can contain, and is 0 when the piece holds none (the
// caller then needs a longer piece). When on_phrase asks to stop, returns at
// once, and the offset means nothing.
std::size_t for_each_phrase_in_piece(std::string_view piece, bool is_last, Locale locale, PhraseSink on_phrase);

// The piece is written and then read back while its units stream past, so
// it should stay in the second-level cache (512 KB to 2 MB on current x86
// processors). Measured on a 10 MB four-byte text, the same instructions
// ran 3-5 % slower in pieces of 64 KB and 15 % slower in 16 KB ones; 128 KB
// to 384 KB were alike, and 1 MB no faster.
inline constexpr std::size_t units_piece_size = 256 * 1024;

// How a scan of code units ended.
enum class UnitsScan {
    Finished,        // at the end of the text
    Stopped,         // on_phrase asked to stop
    FoundSurrogate,  // the text has no UTF-8 form; what was found means nothing
};

// The phrases of a text held as code units (code_units.hpp): exactly those of
// a scan of its UTF-8 form, spans included (in bytes of that form). The text
// is converted a piece of about `piece_size` bytes at a time, so that a long
// text needs no UTF-8 copy of its own size; a piece grows only while it holds
// no byte at which the scan can stop (a long run of letters, blanks and
// digits that could all belong to one phrase). A surrogate ends the scan
// where the conversion meets it, after the phrases before it.
template <code_units::CodeUnit Unit>
UnitsScan for_each_phrase_in_units(std::span<const Unit> units, Locale locale, PhraseSink on_phrase,
                                   std::size_t piece_size = units_piece_size);

extern template UnitsScan for_each_phrase_in_units(std::span<const std::uint8_t>, Locale, PhraseSink, std::size_t);
extern template UnitsScan for_each_phrase_in_units(std::span<const std::uint16_t>, Locale, PhraseSink, std::size_t);
extern template UnitsScan for_each_phrase_in_units(std::span<const std::uint32_t>, Locale, PhraseSink, std::size_t);

}  // namespace quandora
