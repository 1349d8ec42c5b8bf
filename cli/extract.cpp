#include "extract.hpp"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "dates.hpp"
#include "input_text.hpp"
#include "names.hpp"
#include "output.hpp"
#include "quandora/quandora.hpp"
#include "text_escape.hpp"
#include "text_position.hpp"

namespace quandora::cli {
namespace {

using text_position::LineColumn;
using text_position::LineColumnCounter;

void append_decimal(std::string& out, std::uint64_t value) {
    char digits[20];
    const std::to_chars_result written = std::to_chars(std::begin(digits), std::end(digits), value);
    out.append(digits, written.ptr);
}

// The numbers of a record with their labels, put together on the stack so
// that the output buffer takes them in one piece.
class NumberFields {
public:
    NumberFields& add(std::string_view label) {
        const auto room = static_cast<std::size_t>(std::end(text_) - end_);
        end_ = std::copy_n(label.begin(), std::min(label.size(), room), end_);
        return *this;
    }
    NumberFields& add(std::string_view label, std::uint64_t value) {
        add(label);
        end_ = std::to_chars(end_, std::end(text_), value).ptr;
        return *this;
    }
    std::string_view text() const { return {text_, static_cast<std::size_t>(end_ - text_)}; }

private:
    char text_[160];  // room for four labels of up to 12 bytes and four 20-digit numbers
    char* end_ = text_;
};

// The expression as an object of its kind and fields, named as in the C++ API.
struct ExprJson {
    std::string& out;

    // {"kind":"KIND", the fields then follow, each after a comma.
    void open(std::string_view kind) const {
        out += "{\"kind\":\"";
        out += kind;
        out += '"';
    }
    void field(std::string_view name, std::string_view value) const {
        out += ",\"";
        out += name;
        out += "\":\"";
        out += value;
        out += '"';
    }
    void field(std::string_view name, std::uint64_t value) const {
        out += ",\"";
        out += name;
        out += "\":";
        append_decimal(out, value);
    }

    void operator()(const RelativeDay& e) const {
        open("RelativeDay");
        field("day", enumerator_name(e.kind));
        out += '}';
    }
    void operator()(const InNDays& e) const {
        open("InNDays");
        field("count", e.count);
        out += '}';
    }
    void operator()(const ThisWeekWeekday& e) const {
        open("ThisWeekWeekday");
        field("weekday", names_of(e.weekday).enumerator);
        out += '}';
    }
    void operator()(const NextWeekWeekday& e) const {
        open("NextWeekWeekday");
        field("weekday", names_of(e.weekday).enumerator);
        out += '}';
    }
    void operator()(const OrdinalWeekdayOfMonth& e) const {
        open("OrdinalWeekdayOfMonth");
        field("ordinal", std::uint64_t{e.ordinal});
        field("weekday", names_of(e.weekday).enumerator);
        field("month", names_of(e.month).enumerator);
        out += '}';
    }
};

// The payload of an expression as one number, for hashing.
struct PayloadBits {
    std::uint64_t operator()(const RelativeDay& e) const { return static_cast<unsigned>(e.kind); }
    std::uint64_t operator()(const InNDays& e) const { return e.count; }
    std::uint64_t operator()(const ThisWeekWeekday& e) const {
        return static_cast<unsigned>(e.weekday);
    }
    std::uint64_t operator()(const NextWeekWeekday& e) const {
        return static_cast<unsigned>(e.weekday);
    }
    std::uint64_t operator()(const OrdinalWeekdayOfMonth& e) const {
        return std::uint64_t{e.ordinal} << 16 | static_cast<unsigned>(e.weekday) << 8 |
               static_cast<unsigned>(e.month);
    }
};

// The end of a record, which depends on the expression alone: for text the
// date and the line feed; for JSON the expression, date and status fields. A
// text names few distinct days, and resolving and formatting one costs more
// than all the rest of a record, so each is worked out once per expression.
// The table is indexed by a hash of the expression; a clash only means
// working one out again.
class RecordTails {
public:
    RecordTails(CalendarDate now, bool json) : now_(now), json_(json) {}

    std::string_view of(const HumanDateExpr& expr) {
        const std::uint64_t bits = std::visit(PayloadBits{}, expr) ^ std::uint64_t{expr.index()} << 56;
        Slot& slot = slots_[(bits * 0x9E3779B97F4A7C15u) >> (64 - slot_bits)];
        if (slot.expr != expr) {
            slot.expr = expr;
            slot.tail.clear();
            json_ ? write_json_tail(slot.tail, expr) : write_text_tail(slot.tail, expr);
        }
        return slot.tail;
    }

private:
    void write_text_tail(std::string& out, const HumanDateExpr& expr) const {
        const std::variant<CalendarDate, NoDate> date = printable_date(relative_to(expr, now_));
        if (const auto* day = std::get_if<CalendarDate>(&date)) {
            append_iso(out, *day);
        } else {
            out += std::get<NoDate>(date) == NoDate::Absent ? "-" : "out-of-range";
        }
        out += '\n';
    }

    void write_json_tail(std::string& out, const HumanDateExpr& expr) const {
        out += ",\"expr\":";
        std::visit(ExprJson{out}, expr);
        const std::variant<CalendarDate, NoDate> date = printable_date(relative_to(expr, now_));
        if (const auto* day = std::get_if<CalendarDate>(&date)) {
            out += ",\"date\":\"";
            append_iso(out, *day);
            out += "\",\"status\":\"ok\"}\n";
        } else {
            out += ",\"date\":null,\"status\":\"";
            out += std::get<NoDate>(date) == NoDate::Absent ? "absent" : "out_of_range";
            out += "\"}\n";
        }
    }

    struct Slot {
        std::optional<HumanDateExpr> expr;
        std::string tail;
    };
    static constexpr unsigned slot_bits = 6;

    CalendarDate now_;
    bool json_;
    std::array<Slot, std::size_t{1} << slot_bits> slots_;
};

// Writes the record of each phrase of one input. It sees the input's text,
// whole or, for a stream, from some offset on (`text_start`): enough to quote
// every phrase still to come and to count the lines before it.
class RecordWriter {
public:
    RecordWriter(bool json, RecordTails& tails, std::string_view file_name,
                 std::string_view text, Output& output)
        : json_(json), tails_(tails), text_(text), positions_(text), output_(output) {
        // The file field is the same on every line of this input.
        if (json_) {
            append_json_string(file_field_, file_name);
        } else {
            append_shown(file_field_, file_name);
        }
    }

    void operator()(const PhraseMatch& match) {
        const std::size_t start = match.start - text_start_;
        const LineColumn position = positions_.at(start);
        const std::string_view phrase = text_.substr(start, match.end - match.start);
        std::string& out = output_.buffer();
        if (json_) {
            write_json(out, match, position, phrase);
        } else {
            write_text(out, position, phrase);
        }
        out += tails_.of(match.expr);
        output_.commit();
    }

    // No phrase to come begins before `offset`, a character boundary of the
    // input: lines are counted up to it, so that the text before it may go.
    void count_to(std::size_t offset) { positions_.at(offset - text_start_); }

    // Goes on with `text`, the input from `text_start` on, which is at most
    // the offset last counted to.
    void slide(std::string_view text, std::size_t text_start) {
        positions_.rebase(text, text_start - text_start_);
        text_ = text;
        text_start_ = text_start;
    }

private:
    // FILE:LINE:COLUMN: TEXT<tab>DATE. The phrase is keywords and blanks,
    // nothing a terminal acts on; it may hold tabs itself, so the date is
    // what follows the last tab.
    void write_text(std::string& out, LineColumn position, std::string_view phrase) const {
        NumberFields numbers;
        numbers.add(":", position.line).add(":", position.column).add(": ");
        out += file_field_;
        out += numbers.text();
        out += phrase;
        out += '\t';
    }

    void write_json(std::string& out, const PhraseMatch& match, LineColumn position,
                    std::string_view phrase) const {
        NumberFields numbers;
        numbers.add(",\"line\":", position.line)
            .add(",\"column\":", position.column)
            .add(",\"start\":", match.start)
            .add(",\"end\":", match.end)
            .add(",\"text\":");
        out += "{\"file\":";
        out += file_field_;
        out += numbers.text();
        append_json_string(out, phrase);
    }

    bool json_;
    RecordTails& tails_;
    std::string_view text_;
    std::size_t text_start_ = 0;
    LineColumnCounter positions_;
    Output& output_;
    std::string file_field_;
};

std::string shown(std::string_view name) {
    std::string out;
    append_shown(out, name);
    return out;
}

// A character boundary at or a few bytes before `pos`, where counting
// characters counts as from the start of the text: a byte that is no
// continuation byte begins a character, and so does the fourth continuation
// byte in a row (no sequence has more than three). Only bytes before `end`
// are known; nothing when they do not tell.
std::optional<std::size_t> character_start(std::string_view text, std::size_t pos) {
    const auto continuation = [&](std::size_t at) { return (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80; };
    for (std::size_t back = 0; back < 4 && back <= pos; ++back) {
        const std::size_t at = pos - back;
        if (at < text.size() && !continuation(at)) return at;
    }
    if (pos < 3) return 0;
    if (pos < text.size()) return pos;  // the fourth continuation byte in a row
    return std::nullopt;
}

// An input that is not mapped, scanned as it is read, holding only what the
// stream and the record writer have not done with. Pieces of 1 MB: large
// enough that the reads cost little, small enough to stay in the caches.
bool scan_stream(InputText& input, ScanOptions options, RecordWriter& writer, bool& found) {
    constexpr std::size_t piece_size = 1 << 20;
    PhraseStream stream(Locale::PtBr, options);
    std::string held;            // the input from held_start on
    std::size_t held_start = 0;
    const auto write = [&](const PhraseMatch& match) {
        found = true;
        writer(match);
        return true;
    };
    for (;;) {
        const std::size_t used = held.size();
        held.resize(used + piece_size);
        const long got = input.read_piece(held.data() + used, piece_size);
        held.resize(used + static_cast<std::size_t>(std::max(got, 0L)));
        if (got < 0) return false;
        writer.slide(held, held_start);
        if (got == 0) {
            stream.finish(write);
            return true;
        }
        stream.feed(std::string_view(held).substr(used), write);
        const std::optional<std::size_t> keep_from =
            character_start(held, static_cast<std::size_t>(stream.scanned_until() - held_start));
        if (!keep_from) continue;
        writer.count_to(held_start + *keep_from);
        held.erase(0, *keep_from);
        held_start += *keep_from;
        writer.slide(held, held_start);
    }
}

// Flushes what is already found first, so that the message stands after it.
void report_unreadable(Output& output, std::string_view name, int error) {
    output.flush();
    print_error(shown(name) + ": " + std::strerror(error));
}

}  // namespace

int run_extract(const ExtractCommand& command, CalendarDate now) {
    static const char* const standard_input[] = {"-"};
    const std::span<const char* const> files =
        command.files.empty() ? std::span<const char* const>(standard_input)
                              : std::span<const char* const>(command.files);
    const ScanOptions options{.mode = command.mode};

    Output output(STDOUT_FILENO);
    RecordTails tails(now, command.json);
    bool found = false;
    bool failed = false;
    try {
        for (const char* name : files) {
            std::variant<InputText, int> input = InputText::open(name);
            if (const int* error = std::get_if<int>(&input)) {
                report_unreadable(output, name, *error);
                failed = true;
                continue;
            }
            InputText& opened = std::get<InputText>(input);
            if (!opened.is_mapped()) {
                RecordWriter writer(command.json, tails, name, {}, output);
                if (!scan_stream(opened, options, writer, found)) {
                    report_unreadable(output, name, errno);
                    failed = true;
                }
                continue;
            }
            const std::string_view text = opened.text();
            set_bus_error_file(shown(name));
            RecordWriter writer(command.json, tails, name, text, output);
            for_each_phrase(text, Locale::PtBr, options, [&](const PhraseMatch& match) {
                found = true;
                writer(match);
                return true;
            });
        }
        output.flush();
    } catch (const WriteFailed& e) {
        print_error(std::string("write error: ") + std::strerror(e.error));
        return 2;
    }
    if (failed) return 2;
    return found ? 0 : 1;
}

}  // namespace quandora::cli
