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
// already held. What lies before the cut, but for the context the mode reads
// before it, is let go.
bool PhraseStream::scan_held(bool last, PhraseSink on_phrase) {
    return with_language(locale_, [&]<class Language>(std::type_identity<Language>) {
        const ScanMode mode = options_.mode;
        const std::size_t context = scanning::context_bytes<Language>(mode);
        std::size_t cut = held_.size();
        if (!last) {
            // The last byte no phrase holds, looked for among the bytes not
            // looked at before, so that a long run of phrase bytes fed a
            // byte at a time costs no more than fed at once.
            const std::size_t limit = held_.size() > context ? held_.size() - context : 0;
            const std::size_t looked = std::max(looked_until_, scan_from_);
            cut = limit;
            while (cut > looked && may_hold<Language>(mode, static_cast<unsigned char>(held_[cut - 1]))) --cut;
            if (cut <= looked) {  // nothing can be decided yet
                looked_until_ = std::max(looked, limit);
                return true;
            }
        }
        using Entry = typename Language::Entry;
        const std::uint64_t shift = held_start_;
        const bool go_on = scanning::scan_part<Language>(
            held_, scan_from_, cut, mode, scanning::fastest_search<Entry::prefixes>(),
            scanning::StartFinder<Entry::prefixes>::max_window_blocks, [&](const PhraseMatch& match) {
                return on_phrase(PhraseMatch{match.expr, static_cast<std::size_t>(shift + match.start),
                                             static_cast<std::size_t>(shift + match.end)});
            });
        if (!go_on) {
            stopped_ = true;
            return false;
        }
        const std::size_t keep_from = cut > context ? cut - context : 0;
        held_.erase(0, keep_from);
        held_start_ += keep_from;
        scan_from_ = cut - keep_from;
        looked_until_ = scan_from_;
        return true;
    });
}

}  // namespace quandora
