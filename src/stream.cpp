#include "quandora/stream.hpp"

#include <algorithm>
#include <type_traits>

#include "locale_grammar.hpp"
#include "scanning/letter_case.hpp"
#include "scanning/scan_loop.hpp"

namespace quandora {
namespace {

// Whether `byte` can belong to a phrase, in reader mode once folded to lower
// case. A byte that might be either counts as one, which only puts off a cut.
template <class Language>
bool may_hold(ScanMode mode, unsigned char byte) {
    const auto& phrase_bytes = Language::Entry::phrase_bytes;
    if (phrase_bytes.contains(static_cast<char>(byte))) return true;
    if (mode != ScanMode::Reader) return false;
    const bool capital = scanning::letter_case::is_ascii_upper(byte) ||
                         scanning::letter_case::is_latin1_upper_second(byte);
    return capital && phrase_bytes.contains(static_cast<char>(byte + 0x20));
}

// A text with no byte to cut after (a long line of phrases alone) is cut
// where no read that begins before the cut can reach the bytes not held yet,
// once this much of it waits to be scanned: so that a stream fed a byte at a
// time does not scan a few bytes per call.
constexpr std::size_t least_cut_short = 4096;

}  // namespace

PhraseStream::PhraseStream(Locale locale, ScanOptions options) : locale_(locale), options_(options) {}

bool PhraseStream::feed(std::string_view piece, PhraseSink on_phrase) {
    if (stopped_) return false;
    held_.append(piece);
    return scan_held(false, on_phrase);
}

bool PhraseStream::finish(PhraseSink on_phrase) {
    if (stopped_) return false;
    return scan_held(true, on_phrase);
}

// Scans held_ from scan_from_ up to a place where the text can be cut: just
// after a byte no phrase holds, with the context the mode reads after it
// already held; or, where there is none, before the last bytes that the
// reads of the phrases beginning before them cannot pass (may_cut_before_last).
// What lies before the cut, but for the context the mode reads before it, is
// let go.
bool PhraseStream::scan_held(bool last, PhraseSink on_phrase) {
    return with_language(locale_, [&]<class Language>(std::type_identity<Language>) {
        using Entry = typename Language::Entry;
        const ScanMode mode = options_.mode;
        const std::size_t context = scanning::context_bytes<Language>(mode);
        const std::uint64_t shift = held_start_;
        const auto on_shifted = [&](const PhraseMatch& match) {
            return on_phrase(PhraseMatch{match.expr, static_cast<std::size_t>(shift + match.start),
                                         static_cast<std::size_t>(shift + match.end)});
        };
        const auto& search = scanning::fastest_search<Entry::prefixes>();
        constexpr std::size_t window_blocks = scanning::StartFinder<Entry::prefixes>::max_window_blocks;
        std::size_t cut = held_.size();
        if (!last) {
            // The last byte no phrase holds, looked for among the bytes not
            // looked at before, so that a long run of phrase bytes fed a
            // byte at a time costs no more than fed at once.
            const std::size_t limit = held_.size() > context ? held_.size() - context : 0;
            const std::size_t looked = std::max(looked_until_, scan_from_);
            cut = limit;
            while (cut > looked && may_hold<Language>(mode, static_cast<unsigned char>(held_[cut - 1]))) --cut;
            if (cut <= looked) {
                looked_until_ = std::max(looked, limit);
                constexpr std::size_t margin = scanning::cut_margin<Language>(scanning::cut_run_bound);
                if (limit < scan_from_ + least_cut_short + margin) return true;  // nothing can be decided yet
                const std::string_view unscanned(held_.data() + scan_from_, limit - scan_from_);
                if (!scanning::may_cut_before_last<Language>(unscanned, margin, scanning::cut_run_bound))
                    return true;
                const std::size_t next = scanning::scan_part_until<Language>(
                    held_, scan_from_, limit, limit - margin, mode, search, window_blocks, on_shifted);
                if (next == scanning::scan_stopped) {
                    stopped_ = true;
                    return false;
                }
                let_go_before(next, context);
                return true;
            }
        }
        if (!scanning::scan_part<Language>(held_, scan_from_, cut, mode, search, window_blocks, on_shifted)) {
            stopped_ = true;
            return false;
        }
        let_go_before(cut, context);
        return true;
    });
}

// The text before `next`, where the next scan begins, is scanned: all of it
// but the context the mode reads before `next` is let go.
void PhraseStream::let_go_before(std::size_t next, std::size_t context) {
    const std::size_t keep_from = next > context ? next - context : 0;
    held_.erase(0, keep_from);
    held_start_ += keep_from;
    scan_from_ = next - keep_from;
    looked_until_ = scan_from_;
}

}  // namespace quandora
