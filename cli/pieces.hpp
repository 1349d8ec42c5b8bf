// The pieces of work of quandora extract: each a part of one input that a
// thread scans on its own, or the message that an input could not be read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <string>
#include <variant>

#include "input_text.hpp"

namespace quandora::cli {

// An input's name as the records and messages show it.
struct InputName {
    std::string shown;  // for messages (text_escape.hpp)
    std::string lead;   // what each record begins with (records.hpp)
};

// A part of a mapped file, [begin, end). The whole file is in view around it.
struct MappedPart {
    std::shared_ptr<const InputText> file;
    std::size_t begin;
    std::size_t end;
};

// A part of a stream read into memory, [begin, end) of `bytes`, which holds
// the context that the scan reads on each side too.
struct BufferedPart {
    std::string bytes;
    std::size_t begin;
    std::size_t end;
};

// The bytes of a part that is read while it is scanned, for a line longer
// than a piece, or a whole stream when one thread reads: the main thread
// reads and feeds them, a worker takes and scans them. What the worker does
// not take yet is bounded (OrderedWork::feed_has_room). Guarded by the lock
// of the OrderedWork.
struct Feed {
    std::deque<std::string> chunks;
    bool closed = false;
    // Counted from the first byte fed: phrases that begin here or later
    // belong to the next piece. Set when the feed closes.
    std::uint64_t end = std::numeric_limits<std::uint64_t>::max();
};

// The part that begins `begin` bytes into what the feed gives: the bytes
// before are the context before it.
struct FedPart {
    std::shared_ptr<Feed> feed;
    std::size_t begin;
};

// The input could not be opened or read on: the errno.
struct Unreadable {
    int error;
};

struct Piece {
    std::shared_ptr<const InputName> input;
    bool starts_input;    // the lines of the input are counted from here
    bool ends_input;      // nothing of the input follows; a fed part's feed says so when it closes
    std::uint64_t offset; // where the part begins in its input
    std::variant<MappedPart, BufferedPart, FedPart, Unreadable> what;
};

}  // namespace quandora::cli
