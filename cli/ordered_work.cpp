/*
 * Passes work between one main thread and several workers through a queue of slots under one lock.
 * The main thread asks next() what to do, supplies input with add() and feed(), and gets records
 * back from hand_over() and finish(). Waits are split between two condition variables: next()
 * sleeps on main_wakes_, the workers' calls on workers_wake_.
 */
#include "ordered_work.hpp"

#include <utility>

namespace quandora::cli {

OrderedWork::Next OrderedWork::next(bool making, const Feed* feeding, Taken& taken) {
    std::unique_lock hold(lock_);
    for (;;) {
        if (failure_) std::rethrow_exception(failure_);
        // Making is tried before writing, which keeps the workers supplied; once the window or the
        // feed is full, the main thread turns to writing.
        if (making && (feeding ? feed_has_room(*feeding) : slots_.size() < window_)) return Next::Make;
        if (slots_.empty()) {
            if (!making) return Next::Finished;
        } else if (Slot& oldest = *slots_.front(); !oldest.records.empty() || oldest.done) {
            taken.slot = &oldest;
            // Takes all the batches at once. Zeroing record_bytes is what lets a worker blocked in
            // hand_over() go on.
            taken.records = std::exchange(oldest.records, {});
            oldest.record_bytes = 0;
            if (oldest.done) {
                // Ownership moves to the caller before the pop, so taken.slot still points to a
                // live slot.
                taken.finished = std::move(slots_.front());
                slots_.pop_front();
                // taken_ counts slots from the front, so it drops with the pop: if it was 3, the
                // next untaken slot moves from index 3 to 2.
                --taken_;
            }
            workers_wake_.notify_all();
            return Next::Write;
        }
        main_wakes_.wait(hold);
    }
}

void OrderedWork::add(Piece piece) {
    auto slot = std::make_unique<Slot>();
    slot->piece = std::move(piece);
    const std::lock_guard hold(lock_);
    slots_.push_back(std::move(slot));
    workers_wake_.notify_all();
}

void OrderedWork::feed(Feed& feed, std::string bytes, std::optional<std::uint64_t> end) {
    const std::lock_guard hold(lock_);
    if (!bytes.empty()) feed.chunks.push_back(std::move(bytes));
    if (end) {
        feed.closed = true;
        feed.end = *end;
    }
    workers_wake_.notify_all();
}

void OrderedWork::close() {
    const std::lock_guard hold(lock_);
    closed_ = true;
    workers_wake_.notify_all();
}

void OrderedWork::abandon() {
    const std::lock_guard hold(lock_);
    abandoned_ = true;
    workers_wake_.notify_all();
    main_wakes_.notify_all();
}

OrderedWork::Slot* OrderedWork::take_piece() {
    std::unique_lock hold(lock_);
    for (;;) {
        if (abandoned_) return nullptr;
        // The pointer stays good while others are queued or popped, because the deque holds
        // unique_ptrs and the slot itself doesn't move.
        if (taken_ < slots_.size()) return slots_[taken_++].get();
        if (closed_) return nullptr;
        workers_wake_.wait(hold);
    }
}

std::optional<std::string> OrderedWork::take_fed(Feed& feed, std::uint64_t& end) {
    std::unique_lock hold(lock_);
    for (;;) {
        if (abandoned_) return std::nullopt;
        if (!feed.chunks.empty() || feed.closed) {
            end = feed.end;
            // Chunks still queued are given out before a closed feed reports its end.
            if (feed.chunks.empty()) return std::nullopt;
            std::string bytes = std::move(feed.chunks.front());
            feed.chunks.pop_front();
            main_wakes_.notify_all();
            return bytes;
        }
        workers_wake_.wait(hold);
    }
}

bool OrderedWork::hand_over(Slot& slot, Records& records) {
    std::unique_lock hold(lock_);
    // Counted before the move, while the records still hold their bytes.
    slot.record_bytes += records.bytes();
    slot.records.push_back(std::move(records));
    refill(records);
    main_wakes_.notify_all();
    workers_wake_.wait(hold, [&] { return abandoned_ || slot.record_bytes <= held_records_; });
    return !abandoned_;
}

void OrderedWork::finish(Slot& slot, Records records, std::uint64_t line_feeds) {
    const std::lock_guard hold(lock_);
    // An empty last batch isn't queued; done alone is enough for next() to pick the slot up.
    if (!records.marks.empty()) slot.records.push_back(std::move(records));
    slot.line_feeds = line_feeds;
    slot.done = true;
    main_wakes_.notify_all();
}

void OrderedWork::recycle(std::deque<Records>& written) {
    const std::lock_guard hold(lock_);
    for (Records& records : written) {
        if (spare_bytes_ + records.bytes() > held_records_) break;
        spare_bytes_ += records.bytes();
        spares_.push_back(std::move(records));
    }
    written.clear();
}

Records OrderedWork::spare() {
    const std::lock_guard hold(lock_);
    Records records;
    refill(records);
    return records;
}

void OrderedWork::refill(Records& records) {
    if (spares_.empty()) {
        records = {};
        return;
    }
    // Subtracted before the clearing below, so that it matches what recycle() added. The caller
    // must hold the lock.
    spare_bytes_ -= spares_.back().bytes();
    records = std::move(spares_.back());
    spares_.pop_back();
    records.rests.clear();
    records.marks.clear();
}

void OrderedWork::fail(std::exception_ptr error) {
    const std::lock_guard hold(lock_);
    // Keeps the first error only; later ones are dropped.
    if (!failure_) failure_ = std::move(error);
    abandoned_ = true;
    workers_wake_.notify_all();
    main_wakes_.notify_all();
}

}  // namespace quandora::cli
