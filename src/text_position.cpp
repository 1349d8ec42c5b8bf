#include "text_position.hpp"

#include <cstring>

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

// memchr skips the long stretches between line feeds.
Line line_of(std::string_view text, std::size_t offset) {
    Line line{1, 0};
    while (line.start < offset) {
        const void* lf = std::memchr(text.data() + line.start, '\n', offset - line.start);
        if (!lf) break;
        ++line.number;
        line.start = static_cast<std::size_t>(static_cast<const char*>(lf) - text.data()) + 1;
    }
    return line;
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
