// Pieces of work done on several threads and written in the order they were
// made, in bounded memory.
//
// The main thread makes the pieces (it opens and reads every input, in the
// order of the command line) and writes their records; worker threads each
// take the oldest piece that nobody has taken and scan it. At most `window`
// pieces are in hand at once, from the oldest not yet written to the newest
// made, so the main thread cannot run ahead of the writing. A worker hands
// its records over in batches; a piece that is not the oldest holds at most
// about `held_records` bytes of them, and its worker waits for the writer
// beyond that. The oldest piece's records are written as they come, so its
// worker never waits long, and each piece becomes the oldest in turn: no
// wait lasts for ever.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "pieces.hpp"
#include "records.hpp"

namespace quandora::cli {

class OrderedWork {
public:
    struct Slot;

    OrderedWork(std::size_t window, std::size_t held_records) : window_(window), held_records_(held_records) {}

    // ---- the main thread

    // What the main thread is to do next: make a piece (or feed one), write
    // records, or nothing more.
    enum class Next { Make, Write, Finished };

    // What the writer takes of the oldest piece: records in the order they
    // were made, and when they are its last, the piece itself, done with.
    struct Taken {
        Slot* slot = nullptr;  // the oldest piece
        std::deque<Records> records;
        std::unique_ptr<Slot> finished;  // owns *slot when it is done
    };

    // Waits until there is something to do. `making` says whether inputs are
    // left to make pieces of, and `feeding` names the feed that the next
    // step of making goes to, if it does: then it waits for room in that feed
    // rather than for room for a piece. Rethrows what a worker threw.
    Next next(bool making, const Feed* feeding, Taken& taken);

    void add(Piece piece);

    // Hands a feed more bytes; `end` closes it (Feed::end).
    void feed(Feed& feed, std::string bytes, std::optional<std::uint64_t> end);

    // No piece will be added: the workers end once every piece is taken.
    void close();

    // Ends the work early: every wait returns, the workers take nothing more.
    void abandon();

    // ---- the workers

    // The next piece to scan, waiting for one; none when the work is over.
    Slot* take_piece();

    // The next bytes of a feed, waiting for them; none after the last. `end`
    // is then the feed's end, or what is known of it.
    std::optional<std::string> take_fed(Feed& feed, std::uint64_t& end);

    // Hands records of a piece to the writer, waiting while too many of its
    // records are held, and leaves `records` empty to fill again. False once
    // the work is abandoned.
    bool hand_over(Slot& slot, Records& records);

    // The piece is scanned; `line_feeds`: how many it holds.
    void finish(Slot& slot, Records records, std::uint64_t line_feeds);

    // Empty records to fill, in the memory of some written before if any.
    Records spare();

    // Records written, whose memory a worker may fill again: memory already
    // mapped and warm in the cache, where a new batch's would be faulted in
    // page by page.
    void recycle(std::deque<Records>& written);

    // A worker failed (out of memory): the main thread rethrows it.
    void fail(std::exception_ptr error);

    struct Slot {
        Piece piece;
        // The rest is guarded by the lock.
        std::deque<Records> records;  // handed over, not written yet
        std::size_t record_bytes = 0;
        bool done = false;
        std::uint64_t line_feeds = 0;
        // The main thread's own: some of its records are written.
        bool writing = false;
    };

private:
    bool feed_has_room(const Feed& feed) const { return feed.chunks.size() < 2; }
    // Empties `records`, keeping its memory, or swaps in a spare one's.
    void refill(Records& records);

    const std::size_t window_;
    const std::size_t held_records_;
    std::mutex lock_;
    std::condition_variable main_wakes_;
    std::condition_variable workers_wake_;
    std::deque<std::unique_ptr<Slot>> slots_;  // oldest first
    // Written records kept for their memory, as much as one piece may hold
    // (counted as they were written, which their memory is about).
    std::vector<Records> spares_;
    std::size_t spare_bytes_ = 0;
    std::size_t taken_ = 0;                    // slots_[0, taken_) are taken by workers
    bool closed_ = false;
    bool abandoned_ = false;
    std::exception_ptr failure_;
};

}  // namespace quandora::cli
