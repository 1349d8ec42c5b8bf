/*
 * Formats the records of matches in two stages. RecordWriter writes what follows the line number
 * into a batch and marks where each record ends; write_records later puts the lead and the final
 * line number before each, once the count of lines before the batch is known. RecordTails keeps
 * the finished ending of recent expressions, so a repeated phrase needn't have its date worked out
 * again.
 */
#include "records.hpp"

#include <algorithm>
#include <iterator>
#include <variant>

#include "dates.hpp"
#include "names.hpp"
#include "put.hpp"
#include "quandora/resolve.hpp"
#include "text_escape.hpp"

namespace quandora::cli {
namespace {

using text_position::LineColumn;

// Twenty digits hold the largest 64-bit value, 18446744073709551615. The two pointers passed to
// append are the start and end of a range.
void append_decimal(std::string& out, std::uint64_t value) {
    char digits[most_decimal_digits];
    out.append(digits, put_decimal(digits, value));
}

// The expression as an object of its kind and fields, named as in the C++ API.
struct ExprJson {
    std::string& out;

    // {"kind":"KIND", the fields then follow, each after a comma.
    void open(std::string_view kind) const {
        // Leaves the object open: each caller adds its fields and then the closing brace.
        out += "{\"kind\":\"";
        out += kind;
        out += '"';
    }
    // The value goes between the quotes unescaped, so it must be plain text such as an
    // enumerator's name.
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
    // For ordinal 2, Monday and March:
    // {"kind":"OrdinalWeekdayOfMonth","ordinal":2,"weekday":"Monday","month":"March"}.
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
        // Gives the weekday and the month eight bits each, so they can't overlap. Ordinal 2 with
        // weekday value 0 and month value 2 gives 2 * 65536 + 2 = 131074.
        return std::uint64_t{e.ordinal} << 16 | static_cast<unsigned>(e.weekday) << 8 |
               static_cast<unsigned>(e.month);
    }
};

// The end of a text record: the ISO date or a word in its place, then the line feed that closes
// the record.
void write_text_tail(std::string& out, const HumanDateExpr& expr, CalendarDate now) {
    const std::variant<CalendarDate, NoDate> date = printable_date(relative_to(expr, now));
    if (const auto* day = std::get_if<CalendarDate>(&date)) {
        append_iso(out, *day);
    } else {
        out += std::get<NoDate>(date) == NoDate::Absent ? "-" : "out-of-range";
    }
    out += '\n';
}

// Starts with a comma because it follows the "text" field, and closes the object that record_lead
// opened. "date" is present even without a day, as null, with the reason in "status".
void write_json_tail(std::string& out, const HumanDateExpr& expr, CalendarDate now) {
    out += ",\"expr\":";
    std::visit(ExprJson{out}, expr);
    const std::variant<CalendarDate, NoDate> date = printable_date(relative_to(expr, now));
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

}  // namespace

// FILE:LINE:COLUMN: TEXT<tab>DATE, or {"file":FILE,"line":LINE,...}.
std::string record_lead(std::string_view file_name, bool json) {
    // Stops exactly where the line number goes: for a.txt, the text form is "a.txt:".
    std::string lead;
    if (json) {
        lead = "{\"file\":";
        append_json_string(lead, file_name);
        lead += ",\"line\":";
    } else {
        append_shown(lead, file_name);
        lead += ':';
    }
    return lead;
}

void write_records(Output& output, std::string_view lead, std::uint64_t lines_before, const Records& records) {
    const std::string_view rests = records.rests.view();
    std::size_t from = 0;
    for (const Records::Mark& mark : records.marks) {
        // Marks hold running ends, not lengths: ends of 30 and 55 mean the records [0, 30) and
        // [30, 55).
        const std::string_view rest = rests.substr(from, mark.end - from);
        from = mark.end;
        const std::uint64_t line = lines_before + mark.line;
        // Reserves the most digits a line number can take; wrote() then receives the true end, so
        // unused room is given back. room() can't serve more than the buffer's capacity, hence the
        // other branch.
        if (const std::size_t most = lead.size() + most_decimal_digits + rest.size(); most <= Output::capacity) {
            char* at = std::copy(lead.begin(), lead.end(), output.room(most));
            at = put_decimal(at, line);
            output.wrote(std::copy(rest.begin(), rest.end(), at));
        } else {  // a phrase with a megabyte of blanks in it
            char digits[most_decimal_digits];
            output.append(lead);
            output.append({digits, put_decimal(digits, line)});
            output.append(rest);
        }
    }
}

std::string_view RecordTails::of(const HumanDateExpr& expr) {
    // The alternative's index goes into the top byte, since the payload alone is the same for this
    // week's Monday and next week's.
    const std::uint64_t bits = std::visit(PayloadBits{}, expr) ^ std::uint64_t{expr.index()} << 56;
    // A multiplicative hash: the top slot_bits bits of the product choose the slot.
    Slot& slot = slots_[(bits * 0x9E3779B97F4A7C15u) >> (64 - slot_bits)];
    // Two expressions can share a slot, so the stored one is compared and, if different, replaced.
    // The date and the format aren't part of the key; a table serves one of each.
    if (slot.expr != expr) {
        slot.expr = expr;
        slot.tail.clear();
        json_ ? write_json_tail(slot.tail, expr, now_) : write_text_tail(slot.tail, expr, now_);
    }
    // A view into the slot, to be copied before the next call, which may rewrite it.
    return slot.tail;
}

// The rest of a record, after its line: :COLUMN: TEXT<tab>DATE. The phrase
// is keywords and blanks, nothing a terminal acts on; it may hold tabs
// itself, so the date is what follows the last tab. Or for JSON, the fields
// after "line".
void RecordWriter::operator()(const PhraseMatch& match, std::size_t shift) {
    // Room for the labels and numbers of a record, which are at most 40 and
    // four 20-digit numbers.
    constexpr std::size_t fields_room = 40 + 4 * most_decimal_digits;
    // Moves the match from the scanner's positions to the part's, then to an index into text_.
    // With shift 50 and text_start_ 100, a match at 170 becomes 120, then 20. The values are
    // unsigned, so a match before text_start_ would wrap round.
    const std::size_t match_start = match.start - shift;
    const std::size_t match_end = match.end - shift;
    const std::size_t start = match_start - text_start_;
    const LineColumn position = positions_.at(start);
    const std::string_view phrase = text_.substr(start, match_end - match_start);
    const std::string_view tail = tails_.of(match.expr);
    RecordBytes& out = out_.rests;
    char* at;
    if (json_) {
        // One reservation covers the whole record, as the put functions below don't check for
        // room. json_string_room allows for the phrase growing when escaped.
        at = out.room(fields_room + json_string_room(phrase.size()) + tail.size());
        at = put_decimal(put(at, ",\"column\":"), position.column);
        at = put_decimal(put(at, ",\"start\":"), offset_ + match_start);
        at = put_decimal(put(at, ",\"end\":"), offset_ + match_end);
        at = put_json_string(put(at, ",\"text\":"), phrase);
    } else {
        at = out.room(fields_room + phrase.size() + 1 + tail.size());
        at = put(put_decimal(put(at, ":"), position.column), ": ");
        at = put(at, phrase);
        *at++ = '\t';
    }
    out.wrote(put(at, tail));
    // Must follow wrote(), so that the size is the end of this record. The line is relative to the
    // batch; write_records adds the lines before it.
    out_.marks.push_back({out.size(), position.line});
}

void RecordBytes::grow(std::size_t size) {
    // Doubling keeps the copying cheap over many records, and the sum covers a single large
    // request: with 90 of 100 bytes used, 20 more give 200, while 200 more give 290.
    const std::size_t capacity = std::max(size_ + size, 2 * capacity_);
    auto bytes = std::make_unique_for_overwrite<char[]>(capacity);
    // Only the used bytes are copied; the rest of the new block is uninitialised. Pointers into
    // the old block are dead once it is replaced.
    std::copy_n(bytes_.get(), size_, bytes.get());
    bytes_ = std::move(bytes);
    capacity_ = capacity;
}

}  // namespace quandora::cli
