#include "text_position.hpp"

#include <cstdint>
#include <cstring>

#include <string.h>  // memrchr

#include "utf8.hpp"

namespace quandora::text_position {

// Runs of ASCII go eight bytes at a time.
std::size_t count_characters(std::string_view text) {
    std::size_t count = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (text.size() - pos >= 8) {
            const std::size_t ascii = utf8::leading_ascii(utf8::load_eight(text.data() + pos));
            pos += ascii;
            count += ascii;
            if (ascii == 8) continue;
        }
        // Short of eight bytes left, or a byte that is not ASCII at pos.
        pos += utf8::inspect(text, pos).length;
        ++count;
    }
    return count;
}

namespace {

// The line feeds of a text, eight bytes at a time: a call of memchr per line
// would cost a call per line of a text of short lines. In each eight bytes,
// a byte equal to a line feed becomes zero, the high bit of each zero byte,
// exactly, is set, and a multiplication adds the bits up in the top byte
// (without a popcount instruction, which not every processor has).
std::size_t count_line_feeds(std::string_view text) {
    constexpr std::uint64_t line_feeds = 0x0A0A0A0A0A0A0A0Au;
    constexpr std::uint64_t low_bits = 0x7F7F7F7F7F7F7F7Fu;
    std::size_t count = 0;
    std::size_t pos = 0;
    for (; pos + 8 <= text.size(); pos += 8) {
        const std::uint64_t differ = utf8::load_eight(text.data() + pos) ^ line_feeds;
        const std::uint64_t zero_high = ~(((differ & low_bits) + low_bits) | differ | low_bits);
        count += static_cast<std::size_t>(((zero_high >> 7) * 0x0101010101010101u) >> 56);
    }
    for (; pos < text.size(); ++pos) count += text[pos] == '\n';
    return count;
}

}  // namespace

// Then memrchr finds where the last line starts.
Line line_of(std::string_view text, std::size_t offset) {
    const std::string_view before = text.substr(0, offset);
    const std::size_t line_feeds = count_line_feeds(before);
    if (line_feeds == 0) return {1, 0};
    const auto* last = static_cast<const char*>(::memrchr(before.data(), '\n', before.size()));
    return {1 + line_feeds, static_cast<std::size_t>(last - before.data()) + 1};
}

LineColumn LineColumnCounter::at(std::size_t offset) {
    const std::string_view rest = text_.substr(counted_);
    const Line line = line_of(rest, offset - counted_);
    if (line.number > 1) {
        line_ += line.number - 1;
        column_ = 0;
    }
    column_ += count_characters(rest.substr(line.start, offset - counted_ - line.start));
    counted_ = offset;
    return {line_, column_ + 1};
}

}  // namespace quandora::text_position
