// The records of quandora extract, one line per phrase. A record is made in
// two halves: the threads that scan make all of it but the lead (the file
// field and the line number), counting lines from the start of the piece of
// input they scan; the one thread that writes adds the lead, once it knows
// how many lines the pieces before held.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "output.hpp"
#include "quandora/calendar.hpp"
#include "quandora/expr.hpp"
#include "quandora/parse.hpp"
#include "text_position.hpp"

namespace quandora::cli {

// Bytes written through a pointer: room for a whole record is made once,
// and its fields are copied in with no test of room each.
class RecordBytes {
public:
    // Where the next `size` bytes go; the caller writes them there and hands
    // the end of what it wrote to wrote().
    char* room(std::size_t size) {
        if (capacity_ - size_ < size) grow(size);
        return bytes_.get() + size_;
    }
    void wrote(const char* end) { size_ = static_cast<std::size_t>(end - bytes_.get()); }

    std::string_view view() const { return {bytes_.get(), size_}; }
    std::size_t size() const { return size_; }
    // Keeps the memory, for the next records.
    void clear() { size_ = 0; }

private:
    void grow(std::size_t size);

    std::unique_ptr<char[]> bytes_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

// Records of one piece of an input, without their leads.
struct Records {
    struct Mark {
        std::size_t end;     // of the record's rest in `rests`
        std::uint64_t line;  // counted from 1 at the start of the piece
    };
    RecordBytes rests;  // each record from just after its line number, one after another
    std::vector<Mark> marks;

    std::size_t bytes() const { return rests.size() + marks.size() * sizeof(Mark); }
};

// What every record of an input begins with, up to its line number.
std::string record_lead(std::string_view file_name, bool json);

// Writes each record with its lead and its line: `lines_before` more than the
// line it has.
void write_records(Output& output, std::string_view lead, std::uint64_t lines_before, const Records& records);

// The end of a record, which depends on the expression alone: for text the
// date and the line feed; for JSON the expression, date and status fields. A
// text names few distinct days, and resolving and formatting one costs more
// than all the rest of a record, so each is worked out once per expression.
// The table is indexed by a hash of the expression; a clash only means
// working one out again. One per thread.
class RecordTails {
public:
    RecordTails(CalendarDate now, bool json) : now_(now), json_(json) {}

    std::string_view of(const HumanDateExpr& expr);

private:
    struct Slot {
        std::optional<HumanDateExpr> expr;
        std::string tail;
    };
    static constexpr unsigned slot_bits = 6;

    CalendarDate now_;
    bool json_;
    std::array<Slot, std::size_t{1} << slot_bits> slots_;
};

// Makes the record of each phrase of one piece of an input, which begins at
// the start of the input or of a line. It sees the piece's text, whole or, for
// a piece fed a bit at a time, from some offset on (`text_start`): enough to
// quote every phrase still to come and to count the lines before it. Offsets
// are counted from the start of the piece.
class RecordWriter {
public:
    // `offset`: where the piece begins in its input, for the byte offsets of
    // the JSON records.
    RecordWriter(bool json, RecordTails& tails, std::string_view text, std::uint64_t offset, Records& out)
        : json_(json), tails_(tails), text_(text), positions_(text), offset_(offset), out_(out) {}

    // The record of `match`, whose offsets lie `shift` bytes after those of
    // the piece (the scan of a part counts from the start of the text around
    // it). The match is read where the scan left it, not moved into a copy:
    // a copy of a phrase the grammar has just written waits for its stores.
    void operator()(const PhraseMatch& match, std::size_t shift);

    // No phrase to come begins before `offset`, a character boundary of the
    // piece: lines are counted up to it, so that the text before it may go.
    void count_to(std::size_t offset) { positions_.at(offset - text_start_); }

    // Goes on with `text`, the piece from `text_start` on, which is at most
    // the offset last counted to.
    void slide(std::string_view text, std::size_t text_start) {
        positions_.rebase(text, text_start - text_start_);
        text_ = text;
        text_start_ = text_start;
    }

    // The line feeds before `offset`, which no phrase to come begins before.
    std::uint64_t line_feeds_before(std::size_t offset) { return positions_.at(offset - text_start_).line - 1; }

private:
    bool json_;
    RecordTails& tails_;
    std::string_view text_;
    std::size_t text_start_ = 0;
    text_position::LineColumnCounter positions_;
    std::uint64_t offset_;
    Records& out_;
};

}  // namespace quandora::cli
