// The text of a failed parse: the input again with a caret under the place
// where reading stopped.
#include "quandora/report.hpp"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "text_position.hpp"
#include "utf8.hpp"

namespace quandora {
namespace {

constexpr char line_feed = '\n';

// The caret counts bytes, so a multi-byte character before the failure pushes
// it right of the character where reading stopped.
void write_one_line_form(std::string& out, std::string_view text, std::size_t offset) {
    utf8::append_lossy(out, text);
    out += line_feed;
    out.append(offset, ' ');
    out += "^\n";
}

// Line and column are found from q, the failure offset pulled back onto the
// last byte when the failure lies at the very end of the text.
void write_located_form(std::string& out, std::string_view text, std::size_t offset) {
    const std::size_t q = std::min(offset, text.size() - 1);
    const std::size_t past_end = offset - q;

    // A line feed at q itself belongs to the line that it ends.
    const text_position::Line line = text_position::line_of(text, q);
    const std::size_t line_start = line.start;

    // Characters are counted when the bytes through q are well formed; a
    // failure on the first byte of a longer character falls back to bytes.
    const std::string_view through_q = text.substr(line_start, q - line_start + 1);
    const std::size_t column_index =
        utf8::is_valid(through_q) ? text_position::count_characters(through_q) - 1 + past_end
                                  : q - line_start + past_end;

    const std::size_t line_end = std::min(text.find(line_feed, line_start), text.size());
    const std::string_view shown_line = text.substr(line_start, line_end - line_start);

    const std::string line_number = std::to_string(line.number);
    const std::size_t gutter = line_number.size();

    out += "parse error at line ";
    out += line_number;
    out += ", column ";
    out += std::to_string(column_index + 1);
    out += line_feed;
    out.append(gutter, ' ');
    out += " |\n";
    out += line_number;
    out += " | ";
    utf8::append_lossy(out, shown_line);
    out += line_feed;
    out.append(gutter, ' ');
    out += " | ";
    out.append(column_index, ' ');
    out += "^\n";
}

void write_expected_character(std::string& out, char32_t c) {
    switch (c) {
        case U'\n': out += "newline"; return;
        case U'`': out += "'`'"; return;
        case U'\0': out += "`\\0`"; return;
        case U'\t': out += "`\\t`"; return;
        case U'\r': out += "`\\r`"; return;
        default: break;
    }
    if (c < 0x20 || c == 0x7F) {
        constexpr char hex[] = "0123456789abcdef";
        out += "`\\u{";
        if (c >= 0x10) out += hex[c >> 4];
        out += hex[c & 0xF];
        out += "}`";
        return;
    }
    out += '`';
    utf8::append_code_point(out, c);
    out += '`';
}

struct ExpectedItemWriter {
    std::string& out;

    void operator()(const Label&) const {}
    void operator()(const ExpectedChar& e) const { write_expected_character(out, e.character); }
    void operator()(const ExpectedLiteral& e) const {
        out += '`';
        utf8::append_lossy(out, e.text);
        out += '`';
    }
    void operator()(const ExpectedDescription& e) const { utf8::append_lossy(out, e.text); }
};

// What was expected and why, after the caret line; nothing at all when the
// failure value is empty, and never a line feed at the end.
void write_detail(std::string& out, const FailureValue& detail) {
    bool wrote = false;
    const auto label = std::find_if(detail.context.begin(), detail.context.end(),
                                    [](const ContextEntry& e) { return std::holds_alternative<Label>(e); });
    if (label != detail.context.end()) {
        out += "invalid ";
        utf8::append_lossy(out, std::get<Label>(*label).text);
        wrote = true;
    }

    bool first_item = true;
    for (const ContextEntry& entry : detail.context) {
        if (std::holds_alternative<Label>(entry)) continue;
        if (first_item) {
            if (wrote) out += line_feed;
            out += "expected ";
            first_item = false;
            wrote = true;
        } else {
            out += ", ";
        }
        std::visit(ExpectedItemWriter{out}, entry);
    }

    if (detail.cause) {
        if (wrote) out += line_feed;
        utf8::append_lossy(out, *detail.cause);
    }
}

}  // namespace

std::string report(const DateParseError& error) {
    const std::string_view text = error.input_text;
    // parse() never makes an offset past the end; a value made by hand is
    // held to the text rather than trusted.
    const std::size_t offset = std::min(error.failure_offset, text.size());

    std::string out;
    out.reserve(2 * text.size() + 64);
    if (text.find(line_feed) == std::string_view::npos) {
        write_one_line_form(out, text, offset);
    } else {
        write_located_form(out, text, offset);
    }
    write_detail(out, error.detail);
    return out;
}

}  // namespace quandora
