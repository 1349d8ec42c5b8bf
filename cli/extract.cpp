#include "extract.hpp"

#include <unistd.h>

#if defined(__linux__)
#include <sched.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include "input_pieces.hpp"
#include "input_text.hpp"
#include "ordered_work.hpp"
#include "output.hpp"
#include "quandora/quandora.hpp"
#include "records.hpp"
#include "scan_part.hpp"

namespace quandora::cli {
namespace {

// About the text of one piece: large enough that handing pieces round costs
// little, small enough that two threads share even a few megabytes and that
// the pieces of a stream in hand take little memory.
constexpr std::size_t piece_size = 1 << 20;

// A worker hands its records over in batches of this size, and waits while
// a piece that is not being written yet holds more than `held_records`: room
// for the records of a whole piece of prose, so that a worker seldom waits.
constexpr std::size_t batch_bytes = 1 << 16;
constexpr std::size_t held_records = 2 << 20;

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

// The records of the piece a worker scans, handed to the writer in batches.
class Batches {
public:
    Batches(OrderedWork& work, OrderedWork::Slot& slot) : work_(work), slot_(slot), records_(work.spare()) {
        start();
    }

    Records& records() { return records_; }

    // After each record. False when the work is abandoned.
    bool commit() {
        if (records_.bytes() < batch_bytes) return true;
        const bool going = work_.hand_over(slot_, records_);
        start();
        return going;
    }

    void finish(std::uint64_t line_feeds) { work_.finish(slot_, std::move(records_), line_feeds); }

private:
    // Room for a batch and the record that ends it, so that the records are
    // not copied as the buffer grows.
    void start() { records_.rests.room(batch_bytes + 4096); }

    OrderedWork& work_;
    OrderedWork::Slot& slot_;
    Records records_;
};

struct ScanSettings {
    ScanOptions options;
    bool json;
    CalendarDate now;
};

// One thread that scans pieces, the oldest not taken first.
class Worker {
public:
    Worker(OrderedWork& work, const ScanSettings& settings)
        : work_(work), settings_(settings), tails_(settings.now, settings.json) {}

    void run() {
        try {
            while (OrderedWork::Slot* slot = work_.take_piece()) scan(*slot);
        } catch (...) {
            work_.fail(std::current_exception());
        }
    }

private:
    void scan(OrderedWork::Slot& slot) {
        Batches out(work_, slot);
        const Piece& piece = slot.piece;
        std::uint64_t line_feeds = 0;
        if (const auto* part = std::get_if<MappedPart>(&piece.what)) {
            set_bus_error_file(piece.input->shown);
            line_feeds = scan_part(part->file->text(), part->begin, part->end, piece, out);
        } else if (const auto* part = std::get_if<BufferedPart>(&piece.what)) {
            line_feeds = scan_part(part->bytes, part->begin, part->end, piece, out);
        } else if (const auto* part = std::get_if<FedPart>(&piece.what)) {
            line_feeds = scan_fed(*part->feed, part->begin, piece, out);
        }
        out.finish(line_feeds);
    }

    // The part [begin, end) of `text`, which holds the context around it.
    // Returns the line feeds of the part, when a piece follows it.
    std::uint64_t scan_part(std::string_view text, std::size_t begin, std::size_t end, const Piece& piece,
                            Batches& out) {
        RecordWriter writer(settings_.json, tails_, text.substr(begin, end - begin), piece.offset, out.records());
        for_each_phrase_in_part(text, begin, end, Locale::PtBr, settings_.options, [&](const PhraseMatch& match) {
            writer(match, begin);
            return out.commit();
        });
        return piece.ends_input ? 0 : writer.line_feeds_before(end - begin);
    }

    // The part that begins `begin` bytes into what `feed` gives, scanned as
    // it comes, holding only what the stream and the record writer have not
    // done with.
    std::uint64_t scan_fed(Feed& feed, std::size_t begin, const Piece& piece, Batches& out) {
        PhraseStream stream(Locale::PtBr, settings_.options);
        std::string held;  // the part from held_start on
        std::size_t held_start = 0;
        std::uint64_t fed = 0;
        std::uint64_t end = std::numeric_limits<std::uint64_t>::max();
        RecordWriter writer(settings_.json, tails_, {}, piece.offset, out.records());
        const auto write = [&](const PhraseMatch& match) {
            if (match.start < begin) return true;  // in the context before the part
            if (match.start >= end) return false;  // the next piece's
            writer(match, begin);
            return out.commit();
        };
        bool going = true;
        while (const std::optional<std::string> bytes = work_.take_fed(feed, end)) {
            if (!going) continue;
            const std::uint64_t bytes_start = fed;
            fed += bytes->size();
            if (fed > begin) held.append(*bytes, begin > bytes_start ? begin - bytes_start : 0);
            writer.slide(held, held_start);
            going = stream.feed(*bytes, write);
            if (stream.scanned_until() <= begin + held_start) continue;
            const std::optional<std::size_t> keep_from =
                character_start(held, static_cast<std::size_t>(stream.scanned_until() - begin - held_start));
            if (!keep_from) continue;
            writer.count_to(held_start + *keep_from);
            held.erase(0, *keep_from);
            held_start += *keep_from;
            writer.slide(held, held_start);
        }
        if (going) {
            writer.slide(held, held_start);
            stream.finish(write);
        }
        if (end == std::numeric_limits<std::uint64_t>::max()) return 0;  // the input's last part
        return writer.line_feeds_before(static_cast<std::size_t>(end - begin));
    }

    OrderedWork& work_;
    const ScanSettings& settings_;
    RecordTails tails_;
};

// Writes the records of the oldest piece in order, each input's lines
// counted on from piece to piece, and an input's message where it stands.
class Writer {
public:
    Writer(OrderedWork& work, Output& output) : work_(work), output_(output) {}

    void write(OrderedWork::Taken& taken) {
        OrderedWork::Slot& slot = *taken.slot;
        const Piece& piece = slot.piece;
        if (!slot.writing) {
            slot.writing = true;
            if (piece.starts_input) lines_before_ = 0;
        }
        for (const Records& records : taken.records) {
            found_ = found_ || !records.marks.empty();
            write_records(output_, piece.input->lead, lines_before_, records);
        }
        work_.recycle(taken.records);
        if (!taken.finished) return;
        lines_before_ += slot.line_feeds;
        if (const auto* unreadable = std::get_if<Unreadable>(&piece.what)) {
            // What was found before comes first.
            output_.flush();
            print_error(piece.input->shown + ": " + std::strerror(unreadable->error));
            failed_ = true;
        }
    }

    bool found() const { return found_; }
    bool failed() const { return failed_; }

private:
    OrderedWork& work_;
    Output& output_;
    std::uint64_t lines_before_ = 0;
    bool found_ = false;
    bool failed_ = false;
};

// The worker threads; on the way out, whatever happened, the work is ended
// and they are waited for.
class Workers {
public:
    Workers(OrderedWork& work, const ScanSettings& settings, unsigned count) : work_(work) {
        try {
            for (unsigned i = 0; i < count; ++i) {
                threads_.emplace_back([&work, &settings] { Worker(work, settings).run(); });
            }
        } catch (const std::system_error&) {
            if (threads_.empty()) throw;  // with fewer threads than asked for, the work goes on
        }
    }
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;
    ~Workers() {
        work_.abandon();
        for (std::thread& thread : threads_) thread.join();
    }

private:
    OrderedWork& work_;
    std::vector<std::thread> threads_;
};

// One thread per processor this process may run on: under taskset, a cpuset
// of a container or a batch job's allotment that is fewer than the machine
// has, and threads past it only take turns on the same processors (15
// threads on 2 of them wrote JSON through a pipe in 1.26 times the time of
// 2). The machine's count where the mask cannot be read.
unsigned default_jobs() {
#if defined(__linux__)
    // Room for 1,024 processors first, as the C library's cpu_set_t has;
    // a larger machine's mask is read into a set of its size.
    for (std::size_t processors = CPU_SETSIZE; processors <= 64 * CPU_SETSIZE; processors *= 2) {
        cpu_set_t* const set = CPU_ALLOC(processors);
        if (set == nullptr) break;
        const std::size_t size = CPU_ALLOC_SIZE(processors);
        const bool read = sched_getaffinity(0, size, set) == 0;
        const int count = read ? CPU_COUNT_S(size, set) : 0;
        CPU_FREE(set);
        if (read) return std::clamp(static_cast<unsigned>(count), 1u, most_jobs);
        if (errno != EINVAL) break;  // EINVAL: the set is smaller than the kernel's mask
    }
#endif
    return std::clamp(std::thread::hardware_concurrency(), 1u, most_jobs);
}

}  // namespace

int run_extract(const ExtractCommand& command, CalendarDate now) {
    static const char* const standard_input[] = {"-"};
    const std::span<const char* const> files =
        command.files.empty() ? std::span<const char* const>(standard_input)
                              : std::span<const char* const>(command.files);
    const unsigned jobs = command.jobs.value_or(default_jobs());
    const ScanSettings settings{{.mode = command.mode}, command.json, now};
    const Cutting cutting{jobs > 1, piece_size, context_bytes(Locale::PtBr, command.mode), command.json};

    // Two pieces in hand for each thread, and two more: room for a thread
    // that ends its piece early to take another.
    OrderedWork work(2 * jobs + 2, held_records);
    InputPieces inputs(files, command.recursive, cutting);
    Output output(STDOUT_FILENO);
    Writer writer(work, output);
    try {
        const Workers workers(work, settings, jobs);
        for (;;) {
            OrderedWork::Taken taken;
            const OrderedWork::Next next = work.next(!inputs.done(), inputs.feeding(), taken);
            if (next == OrderedWork::Next::Finished) break;
            if (next == OrderedWork::Next::Write) {
                writer.write(taken);
                continue;
            }
            inputs.step(work);
            if (inputs.done()) work.close();
        }
        output.flush();
    } catch (const WriteFailed& e) {
        print_error(std::string("write error: ") + std::strerror(e.error));
        return 2;
    } catch (const std::system_error& e) {
        print_error(std::string("cannot start a thread: ") + e.what());
        return 2;
    }
    if (writer.failed()) return 2;
    return writer.found() ? 0 : 1;
}

}  // namespace quandora::cli
