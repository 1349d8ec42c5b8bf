// Whole-input parsing and scanning extraction.
//
// Stable API: everything declared here but for_each_phrase_in_piece, which is
// plumbing for the Python binding.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "quandora/expr.hpp"
#include "quandora/failure.hpp"
#include "quandora/locale.hpp"

namespace quandora {

// Why a whole-input parse failed: the complete input, the byte offset where
// reading stopped (on a character boundary, at most input_text.size()), and
// the grammar's failure value.
struct DateParseError {
    std::string input_text;
    std::size_t failure_offset = 0;
    FailureValue detail;

    friend bool operator==(const DateParseError&, const DateParseError&) = default;
};

using ParseResult = std::variant<HumanDateExpr, DateParseError>;

// Reads the whole input as exactly one phrase; nothing is trimmed.
ParseResult parse(std::string_view input, Locale locale);

// A phrase found by the scanner and its byte span [start, end) in the text.
struct PhraseMatch {
    HumanDateExpr expr;
    std::size_t start = 0;
    std::size_t end = 0;

    friend bool operator==(const PhraseMatch&, const PhraseMatch&) = default;
};

// Every phrase of the text, left to right, without overlap. Never fails.
// A phrase is found wherever it begins, also inside a word: "aqui" holds
// "qui" (Thursday) and "quando" holds "qua" (Wednesday).
std::vector<PhraseMatch> scan(std::string_view input, Locale locale);

// scan() without the spans.
std::vector<HumanDateExpr> extract_all(std::string_view input, Locale locale);

struct ScanOptions {
    // Word mode. A phrase is tried only where a word begins and kept only when
    // it ends where a word ends (or with a full stop, as in "dom."); otherwise
    // the scan goes on at the next word start. So "aqui", "quando" and
    // "desta" give nothing, while "desta sexta", "(próxima sexta)" and
    // "sexta-feira" give their phrases.
    //
    // Word characters are the ASCII letters and digits, the Latin letters
    // U+00C0 to U+024F except U+00D7 and U+00F7 (the signs × and ÷), and the
    // combining diacritical marks U+0300 to U+036F, which continue the word
    // of the letter they follow. Every other character, and every byte that
    // is not part of well-formed UTF-8, separates words.
    bool whole_words = false;
};

std::vector<PhraseMatch> scan(std::string_view input, Locale locale, ScanOptions options);
std::vector<HumanDateExpr> extract_all(std::string_view input, Locale locale, ScanOptions options);

// A borrowed reference to a callable that takes each phrase the scanner finds
// and returns whether to go on. It must not outlive the callable (a lambda
// written in the argument list lives long enough).
class PhraseSink {
public:
    template <class Fn>
        requires(!std::is_same_v<std::remove_cvref_t<Fn>, PhraseSink> &&
                 std::is_invocable_r_v<bool, Fn&, const PhraseMatch&>)
    PhraseSink(Fn&& fn)  // NOLINT: implicit, so that a lambda can be passed directly
        : object_(const_cast<void*>(static_cast<const void*>(std::addressof(fn)))),
          call_([](void* object, const PhraseMatch& match) -> bool {
              return (*static_cast<std::remove_reference_t<Fn>*>(object))(match);
          }) {}

    bool operator()(const PhraseMatch& match) const { return call_(object_, match); }

private:
    void* object_;
    bool (*call_)(void*, const PhraseMatch&);
};

// scan() handing each phrase to `on_phrase` as soon as it is found, with
// nothing collected in between: memory stays constant however many phrases a
// text holds. Returns false when on_phrase asked to stop. An exception thrown
// by on_phrase ends the scan and passes through.
bool for_each_phrase(std::string_view input, Locale locale, PhraseSink on_phrase);
bool for_each_phrase(std::string_view input, Locale locale, ScanOptions options,
                     PhraseSink on_phrase);

// Plumbing, for the Python binding: may change in any release.
// Scanning a text that arrives in consecutive pieces, for a caller that
// converts a long text a piece at a time. `piece` is the text not scanned yet,
// or as much of it as the caller has; `is_last` says that nothing follows it.
// Hands to on_phrase (spans relative to `piece`) every phrase that begins
// before the returned offset, exactly as a scan of the whole text would, and
// returns that offset: the caller passes the piece from there on, with more
// text after it, to the next call. The offset is piece.size() when `is_last`;
// otherwise it lies just after the last byte that no phrase can contain, and
// is 0 when the piece holds none (the caller then needs a longer piece).
// When on_phrase asks to stop, returns at once, and the offset means nothing.
std::size_t for_each_phrase_in_piece(std::string_view piece, bool is_last, Locale locale,
                                     PhraseSink on_phrase);

}  // namespace quandora
