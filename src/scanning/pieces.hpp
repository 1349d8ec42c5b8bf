// Where a text can be cut into pieces that scan exactly as the whole does.
#pragma once

#include <cstddef>
#include <string_view>

#include "../combinators.hpp"

namespace quandora::scanning {

// An attempt that starts before a byte no phrase can hold reads nothing past
// that byte, so up to it a piece scans exactly as the whole text would; and
// no phrase can begin in the bytes just before it that a phrase would then
// have to hold. So a piece with more text after it can be scanned up to just
// after its last such byte, and the next piece starts there. Returns that
// length, or 0 when the piece holds no such byte (the caller then needs a
// longer piece).
inline std::size_t scannable_length(std::string_view piece, const combinators::ByteSet& phrase_bytes) {
    std::size_t length = piece.size();
    while (length > 0 && phrase_bytes.contains(piece[length - 1])) --length;
    return length;
}

}  // namespace quandora::scanning
