// The layout of a report, checked line by line against the text and offset it
// was made from. Both the parse fuzzer (reports of real parse failures) and
// the report fuzzer (reports of hand-made failures) use it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "fuzz_support.hpp"

namespace fuzz {

// Reads a report one line at a time; every line must end with a line feed.
class ReportLines {
public:
    explicit ReportLines(std::string_view report) : report_(report) {}

    std::string_view next() {
        const std::size_t lf = report_.find('\n', pos_);
        FUZZ_CHECK(lf != std::string_view::npos);
        const std::string_view line = report_.substr(pos_, lf - pos_);
        pos_ = lf + 1;
        return line;
    }
    std::string_view rest() const { return report_.substr(pos_); }

private:
    std::string_view report_;
    std::size_t pos_ = 0;
};

inline bool is_spaces_then_caret(std::string_view line, std::size_t spaces) {
    return line.size() == spaces + 1 && line.back() == '^' &&
           line.find_first_not_of(' ') == spaces;
}

// Checks everything up to and including the caret line and returns what
// follows it, the detail section. An offset past the end is held to the end.
// Where the text (or the shown line) is valid UTF-8 it must be echoed byte
// for byte; where it is not, only the layout is checked here and the caller
// checks that the whole report is valid UTF-8.
inline std::string_view check_report_layout(std::string_view report, std::string_view text,
                                            std::size_t offset) {
    ReportLines lines(report);
    const std::size_t p = std::min(offset, text.size());

    if (text.find('\n') == std::string_view::npos) {
        const std::string_view shown = lines.next();
        if (is_valid_utf8(text)) FUZZ_CHECK(shown == text);
        FUZZ_CHECK(is_spaces_then_caret(lines.next(), p));
        return lines.rest();
    }

    // The located form: q is the offset pulled back onto the last byte, s the
    // start of the line that holds q.
    const std::size_t n = text.size();
    const std::size_t q = std::min(p, n - 1);
    const std::size_t past_end = p - q;
    const std::size_t last_lf = q == 0 ? std::string_view::npos : text.rfind('\n', q - 1);
    const std::size_t s = last_lf == std::string_view::npos ? 0 : last_lf + 1;
    const std::string_view through_q = text.substr(s, q - s + 1);
    const std::size_t column_index = is_valid_utf8(through_q)
                                         ? count_characters(through_q) - 1 + past_end
                                         : q - s + past_end;
    const std::size_t line_number = count_line_feeds(text.substr(0, s)) + 1;
    const std::size_t line_end = std::min(text.find('\n', s), n);
    const std::string_view line_text = text.substr(s, line_end - s);

    const std::string number = std::to_string(line_number);
    const std::string gutter(number.size(), ' ');
    FUZZ_CHECK(lines.next() == "parse error at line " + number + ", column " +
                                   std::to_string(column_index + 1));
    FUZZ_CHECK(lines.next() == gutter + " |");

    const std::string_view numbered = lines.next();
    const std::string prefix = number + " | ";
    FUZZ_CHECK(numbered.substr(0, prefix.size()) == prefix);
    if (is_valid_utf8(line_text)) FUZZ_CHECK(numbered.substr(prefix.size()) == line_text);

    const std::string_view caret = lines.next();
    const std::string caret_prefix = gutter + " | ";
    FUZZ_CHECK(caret.substr(0, caret_prefix.size()) == caret_prefix);
    FUZZ_CHECK(is_spaces_then_caret(caret.substr(caret_prefix.size()), column_index));
    return lines.rest();
}

}  // namespace fuzz
