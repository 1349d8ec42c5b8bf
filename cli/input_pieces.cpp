/*
 * Opens the inputs one after another and cuts each into work for the scanning threads.
 * InputPieces::step() either opens the next path or passes the step to the open input: mapped text
 * is cut in place, while a stream is gathered in buffer_ and handed on with the bytes around each
 * cut. For a stream, buffer_offset_ + context_ is the offset of the first byte not handed on, so
 * code that drops bytes from the front of the buffer must adjust both.
 */
#include "input_pieces.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

#include "records.hpp"
#include "text_escape.hpp"

namespace quandora::cli {
namespace {

// Just after the first or the last line feed of bytes[from, to).
std::optional<std::size_t> after_first_line_feed(std::string_view bytes, std::size_t from, std::size_t to) {
    // `to` can lie before `from`: cuts_end in StreamPieces::step may be less than context_, and to
    // - from would wrap round.
    if (to <= from) return std::nullopt;
    const void* found = std::memchr(bytes.data() + from, '\n', to - from);
    if (!found) return std::nullopt;
    return static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data()) + 1;
}

std::optional<std::size_t> after_last_line_feed(std::string_view bytes, std::size_t from, std::size_t to) {
    if (to <= from) return std::nullopt;
    const void* found = ::memrchr(bytes.data() + from, '\n', to - from);
    if (!found) return std::nullopt;
    return static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data()) + 1;
}

}  // namespace

void MappedPieces::step(OrderedWork& work) {
    const std::string_view text = file_->text();
    const std::size_t begin = from_;
    std::size_t end = text.size();
    const std::size_t size = cutting_.piece_size;
    // With a size of 10 from 0, line feeds at 4 and 8 end the piece at 9; when the first one is at
    // 14, it ends at 15.
    if (cutting_.at_line_feeds && end - begin > size) {
        // Just after the last line feed of a piece's size; a longer line is
        // one piece.
        end = after_last_line_feed(text, begin, begin + size)
                  .value_or(after_first_line_feed(text, begin + size, end).value_or(end));
    }
    from_ = end;
    // The piece shares ownership of the file, so the mapping stays while a worker scans it, even
    // after this object is gone.
    work.add(Piece{name_, begin == 0, end == text.size(), begin, MappedPart{file_, begin, end}});
}

void StreamPieces::add(OrderedWork& work, bool ends_input,
                       std::variant<MappedPart, BufferedPart, FedPart, Unreadable> what) {
    work.add(Piece{name_, !started_, ends_input, buffer_offset_ + context_, std::move(what)});
    started_ = true;
}

void StreamPieces::keep_from(std::size_t from, std::size_t context) {
    buffer_.erase(0, from);
    buffer_offset_ += from;
    context_ = context;
}

void StreamPieces::start_feed(OrderedWork& work) {
    feed_ = std::make_shared<Feed>();
    // Added before the first feeding, which changes buffer_offset_ and context_. The feed begins
    // with the context, so the part starts context_ bytes into it, and fed_ counts those bytes as
    // well.
    add(work, false, FedPart{feed_, context_});
    fed_ = 0;
    feed_from(work, 0);
}

void StreamPieces::feed_from(OrderedWork& work, std::size_t from) {
    const std::size_t size = buffer_.size();
    const std::size_t kept = cutting_.at_line_feeds ? std::min(cutting_.context, size) : 0;
    // The tail is fed now and also kept, as the context before a cut to come. context_ then covers
    // it, so that the next call does not feed it twice.
    std::string bytes = std::exchange(buffer_, buffer_.substr(size - kept));
    bytes.erase(0, from);
    fed_ += bytes.size();
    work.feed(*feed_, std::move(bytes), std::nullopt);
    buffer_offset_ += size - kept;
    context_ = kept;
}

void StreamPieces::step(OrderedWork& work) {
    // Reached one step after the failed read, so that the text read before the failure goes out
    // first.
    if (error_ != 0) {
        add(work, true, Unreadable{error_});
        done_ = true;
        return;
    }
    // A piece's worth of new bytes. Read in one step, not one read at a time:
    // a pipe gives 64 KB a read, and the room is cleared once, not each time.
    const std::size_t full = context_ + cutting_.piece_size;
    std::size_t held = buffer_.size();
    buffer_.resize(full);
    long got = 1;
    while (held < full && (got = stream_.read_piece(buffer_.data() + held, full - held)) > 0) {
        held += static_cast<std::size_t>(got);
    }
    if (got < 0) error_ = errno;
    buffer_.resize(held);

    if (got <= 0) {
        // The end, or as far as the stream could be read: the text ends here.
        if (feed_) {
            // The largest value as the end marks the input's last part: the scan has no cut to
            // stop at.
            work.feed(*feed_, buffer_.substr(context_), std::numeric_limits<std::uint64_t>::max());
            feed_.reset();
        } else if (buffer_.size() > context_) {
            const std::size_t end = buffer_.size();
            add(work, true, BufferedPart{std::exchange(buffer_, {}), context_, end});
        }
        // After a failure the stream is not done: the next step adds the message.
        done_ = error_ == 0;
        return;
    }
    if (!cutting_.at_line_feeds) {
        feed_ ? feed_from(work, context_) : start_feed(work);
        return;
    }

    // A cut must have the context after it that the scan reads.
    const std::size_t context = cutting_.context;
    // With 100 bytes held and a context of 16, a cut may fall no later than 84. With fewer bytes
    // than the context there is no room for one, and the subtraction would wrap.
    const std::size_t cuts_end = buffer_.size() > context ? buffer_.size() - context : 0;
    if (feed_) {
        // The feed ends at the first line feed it can end at.
        const std::optional<std::size_t> cut = after_first_line_feed(buffer_, context_, cuts_end);
        if (!cut) return feed_from(work, context_);
        // The end counts from the feed's first byte. With fed_ 1000, context_ and context 20 and
        // the cut at 50, the end is 1030; the feed gets 50 more bytes, up to 1050, the last 20
        // being context that the next piece owns.
        const std::uint64_t end = fed_ + (*cut - context_);
        work.feed(*feed_, buffer_.substr(context_, *cut + context - context_), end);
        feed_.reset();
        const std::size_t kept = std::min(context, *cut);
        keep_from(*cut - kept, kept);
        return;
    }
    const std::optional<std::size_t> cut = after_last_line_feed(buffer_, context_, cuts_end);
    if (!cut) return start_feed(work);  // a line longer than a piece
    const std::size_t kept = std::min(context, *cut);
    // Copied before the buffer moves into the piece: the context on both sides of the cut is
    // needed by this piece and the next.
    std::string rest = buffer_.substr(*cut - kept);
    const std::size_t begin = context_;
    add(work, false, BufferedPart{std::exchange(buffer_, std::move(rest)), begin, *cut});
    // Only after add(), which works out the piece's offset from the old values.
    buffer_offset_ += *cut - kept;
    context_ = kept;
}

const Feed* InputPieces::feeding() const {
    const auto* stream = std::get_if<StreamPieces>(&input_);
    return stream ? stream->feeding() : nullptr;
}

void InputPieces::step(OrderedWork& work) {
    if (auto* mapped = std::get_if<MappedPieces>(&input_)) {
        mapped->step(work);
        if (mapped->done()) input_ = std::monostate{};
    } else if (auto* stream = std::get_if<StreamPieces>(&input_)) {
        stream->step(work);
        if (stream->done()) input_ = std::monostate{};
    } else {
        open_next(work);
    }
}

void InputPieces::open_next(OrderedWork& work) {
    std::optional<InputPaths::Path> path = paths_.next();
    if (!path) {
        done_ = true;
        return;
    }
    InputName name;
    append_shown(name.shown, path->path);
    name.lead = record_lead(path->path, cutting_.json);
    auto shared_name = std::make_shared<const InputName>(std::move(name));
    int error = path->error;
    if (error == 0) {
        std::variant<InputText, int> opened = InputText::open(path->path.c_str());
        if (auto* input = std::get_if<InputText>(&opened)) {
            if (input->is_mapped()) {
                // Cutting reads the mapped file here too.
                set_bus_error_file(shared_name->shown);
                input_.emplace<MappedPieces>(std::move(*input), std::move(shared_name), cutting_);
            } else {
                input_.emplace<StreamPieces>(std::move(*input), std::move(shared_name), cutting_);
            }
            return;
        }
        error = std::get<int>(opened);
    }
    // An input that cannot be opened still becomes a piece, so that its message keeps its place
    // among the records.
    work.add(Piece{std::move(shared_name), true, true, 0, Unreadable{error}});
}

}  // namespace quandora::cli
