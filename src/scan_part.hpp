// Scanning one part of a text with the text around it in view, for a caller
// that cuts a long text into parts and scans them apart: the command does,
// on several threads.
//
// Plumbing between the core and the command, not installed; defined in
// parse.cpp beside for_each_phrase, which scans a whole text as one part.
#pragma once

#include <cstddef>
#include <string_view>

#include "quandora/locale.hpp"
#include "quandora/parse.hpp"

namespace quandora {

// How many bytes either side of a part a scan in `mode` reads.
std::size_t context_bytes(Locale locale, ScanMode mode);

// The phrases that begin in [begin, end) of `text`, in order, spans counted
// in `text`. The grammar reads nothing past `end`; the mode looks at the text
// around the part. So when `begin` and `end` each lie just after a byte that
// no phrase holds (a line feed is one), or at an end of the whole text, and
// `text` holds context_bytes() of the whole text on each side of the part
// (or all of it on that side), these are exactly the phrases that a scan of
// the whole text finds in the part.
bool for_each_phrase_in_part(std::string_view text, std::size_t begin, std::size_t end, Locale locale,
                             ScanOptions options, PhraseSink on_phrase);

}  // namespace quandora
