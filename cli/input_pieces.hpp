// The inputs of quandora extract opened, read and cut into pieces for the
// threads that scan, one step at a time, in order. Only the main thread
// makes pieces: every input is opened and read by it, in the order of the
// command line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <variant>

#include "input_paths.hpp"
#include "input_text.hpp"
#include "ordered_work.hpp"
#include "pieces.hpp"

namespace quandora::cli {

struct Cutting {
    // Whether an input is cut at line feeds, for several threads to scan.
    bool at_line_feeds;
    // About how much of an input a piece holds.
    std::size_t piece_size;
    // How many bytes around a piece the scan looks at (context_bytes).
    std::size_t context;
    bool json;
};

// A mapped file in pieces that end just after a line feed, each of about a
// piece's size (one piece when the file is not cut).
class MappedPieces {
public:
    MappedPieces(InputText file, std::shared_ptr<const InputName> name, const Cutting& cutting)
        : file_(std::make_shared<const InputText>(std::move(file))), name_(std::move(name)), cutting_(cutting) {}

    bool done() const { return from_ == file_->text().size(); }
    void step(OrderedWork& work);

private:
    std::shared_ptr<const InputText> file_;
    std::shared_ptr<const InputName> name_;
    const Cutting& cutting_;
    std::size_t from_ = 0;
};

// A stream read a piece at a time. Each piece ends just after the last line
// feed that has the context after it that the scan reads, and is handed on
// with that context on both sides. A line longer than a piece goes to one
// thread through a feed, which ends at the first line feed that can end it.
// Not cut at all, the whole stream is one feed.
class StreamPieces {
public:
    StreamPieces(InputText stream, std::shared_ptr<const InputName> name, const Cutting& cutting)
        : stream_(std::move(stream)), name_(std::move(name)), cutting_(cutting) {}

    bool done() const { return done_; }
    // The feed that the next step goes to, if any.
    const Feed* feeding() const { return feed_.get(); }

    // Reads a piece's worth, or to the end, and makes a piece or feeds the
    // part being read; after a read error, adds the message.
    void step(OrderedWork& work);

private:
    void add(OrderedWork& work, bool ends_input, std::variant<MappedPart, BufferedPart, FedPart, Unreadable> what);
    // Starts a feed with all that is held, for a line longer than a piece.
    void start_feed(OrderedWork& work);
    // Feeds what is held from `from` on, keeping the context of a cut to come.
    void feed_from(OrderedWork& work, std::size_t from);
    // Keeps the bytes from `from` on, the first `context` of them as context.
    void keep_from(std::size_t from, std::size_t context);

    InputText stream_;
    std::shared_ptr<const InputName> name_;
    const Cutting& cutting_;
    std::string buffer_;               // from buffer_offset_ in the stream
    std::uint64_t buffer_offset_ = 0;
    std::size_t context_ = 0;          // buffer_[0, context_) is handed on already
    std::shared_ptr<Feed> feed_;       // the feed of the part being read, if any
    std::uint64_t fed_ = 0;            // bytes given to it so far
    bool started_ = false;             // a piece of this stream is made
    int error_ = 0;                    // reading failed: the errno
    bool done_ = false;
};

class InputPieces {
public:
    InputPieces(std::span<const char* const> operands, bool recursive, const Cutting& cutting)
        : paths_(operands, recursive), cutting_(cutting) {}

    bool done() const { return done_; }
    const Feed* feeding() const;

    // Makes the next piece of work, adds a directory to the walk, or feeds
    // the part being read: each step adds at most one piece, and when
    // feeding() names a feed, only feeds it.
    void step(OrderedWork& work);

private:
    void open_next(OrderedWork& work);

    InputPaths paths_;
    const Cutting& cutting_;
    std::variant<std::monostate, MappedPieces, StreamPieces> input_;
    bool done_ = false;
};

}  // namespace quandora::cli
