// Scanning a text that arrives in pieces: a pipe, a socket, a file read a
// block at a time, a stream larger than memory.
//
// Stable API: everything declared here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "quandora/locale.hpp"
#include "quandora/parse.hpp"

namespace quandora {

// Feed it the text a piece at a time, cut anywhere (inside a phrase or a
// character too), then finish it: it hands on exactly the phrases that
// scan() gives for the whole text, in order, in every mode, with spans
// counted in bytes from the start of the stream.
//
// It holds only what it cannot decide yet: the bytes since the last place
// where the text can be cut without changing a result (a byte that no phrase
// holds, or in a line of phrases alone a place that no reading of a phrase
// begun before it can pass), and in word and reader mode a few hundred bytes
// around it, the context those modes look at. So memory stays bounded on
// any text but one: a run of blanks or digits, which a phrase may hold at
// any length, is held whole with the few letters around it.
class PhraseStream {
public:
    explicit PhraseStream(Locale locale, ScanOptions options = {});

    // Scans what it can of the text so far. Returns false when on_phrase
    // asked to stop; the stream then hands on nothing more.
    bool feed(std::string_view piece, PhraseSink on_phrase);

    // The end of the text: scans what is held.
    bool finish(PhraseSink on_phrase);

    // Bytes held now, for a caller that watches memory.
    std::size_t held() const { return held_.size(); }

    // The stream offset before which every phrase has been handed on: the
    // next phrase begins at or after it, so a caller that keeps the text to
    // quote the phrases may let go of what lies before it.
    std::uint64_t scanned_until() const { return held_start_ + scan_from_; }

private:
    bool scan_held(bool last, PhraseSink on_phrase);
    void let_go_before(std::size_t next, std::size_t context);

    Locale locale_;
    ScanOptions options_;
    std::string held_;             // context already scanned, then the text not scanned yet
    std::size_t scan_from_ = 0;    // where in held_ the text not scanned yet begins
    std::size_t looked_until_ = 0; // held_ from scan_from_ to here holds no place to cut
    std::uint64_t held_start_ = 0; // the stream offset of held_[0]
    bool stopped_ = false;
};

}  // namespace quandora
