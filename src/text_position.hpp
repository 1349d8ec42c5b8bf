// Where a byte offset stands in a text, as a person reading it counts: lines
// end at line feeds only, and columns count characters. The parse error report
// and the command's FILE:LINE:COLUMN both count this way.
#pragma once

#include <cstddef>
#include <string_view>

namespace quandora::text_position {

// The characters of `text`, each ill-formed UTF-8 sequence counting as one per
// maximal subpart: the unit that a decoder replacing errors turns into one
// U+FFFD. A NUL byte is a character like any other.
std::size_t count_characters(std::string_view text);

// The line that holds byte `offset`: its number, from 1, and the offset where
// it starts. A line feed belongs to the line that it ends.
struct Line {
    std::size_t number;
    std::size_t start;
};
Line line_of(std::string_view text, std::size_t offset);

struct LineColumn {
    std::size_t line;    // from 1
    std::size_t column;  // from 1, in characters
};

// Lines and columns of byte offsets that come in increasing order, as a scan
// finds them. Each byte of the text is looked at once or twice in all (a
// short span that the fast count turns down is counted again the long way),
// so a single line of gigabytes with many phrases costs no more than many
// lines.
class LineColumnCounter {
public:
    explicit LineColumnCounter(std::string_view text) : text_(text) {}

    // `offset` is no less than at the last call and at most the text's size.
    LineColumn at(std::size_t offset);

    // Goes on in `text`, which is the text from `dropped` bytes on: for a
    // caller that holds a text a piece at a time. `dropped` is at most the
    // last offset asked for.
    void rebase(std::string_view text, std::size_t dropped) {
        text_ = text;
        counted_ -= dropped;
    }

private:
    std::string_view text_;
    std::size_t counted_ = 0;  // offsets before this are counted in line_ and column_
    std::size_t line_ = 1;
    std::size_t column_ = 0;  // characters from the start of the line to counted_
};

}  // namespace quandora::text_position
