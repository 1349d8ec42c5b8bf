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
        const LineColumn position = positions_.at(match.start);
        const std::string_view phrase = text_.substr(match.start, match.end - match.start);
        std::string& out = output_.buffer();
        if (json_) {
            write_json(out, match, position, phrase);
        } else {
            write_text(out, position, phrase);
        }
        out += tails_.of(match.expr);
        output_.commit();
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
    LineColumnCounter positions_;
    Output& output_;
    std::string file_field_;
};

std::string shown(std::string_view name) {
    std::string out;
    append_shown(out, name);
    return out;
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
            const std::string_view text = std::get<InputText>(input).text();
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
