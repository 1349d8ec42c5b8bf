// Scanning a text that arrives in consecutive pieces, for a caller that
// converts a long text a piece at a time (the Python binding does so for a
// str that is not ASCII).
//
// Plumbing between the core and the binding, not installed: a public
// streaming scanner will take its place.
#pragma once

#include <cstddef>
#include <string_view>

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

}  // namespace quandora
