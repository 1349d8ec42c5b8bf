// Whole-input parsing and scanning extraction.
//
// Stable API: everything declared here.
#pragma once

#include <concepts>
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

// A borrowed reference to anything callable with a PhraseMatch, such as a
// lambda. It must outlive the call it is passed to, as a lambda written in
// the argument list does.
class PhraseVisitor {
public:
    template <class F>
        requires(std::invocable<F&, const PhraseMatch&> &&
                 !std::same_as<std::remove_cvref_t<F>, PhraseVisitor>)
    PhraseVisitor(F&& visitor) noexcept
        : object_(const_cast<void*>(static_cast<const void*>(std::addressof(visitor)))),
          call_([](void* object, const PhraseMatch& match) {
              (*static_cast<std::remove_reference_t<F>*>(object))(match);
          }) {}

    void operator()(const PhraseMatch& match) const { call_(object_, match); }

private:
    void* object_;
    void (*call_)(void*, const PhraseMatch&);
};

// scan() that hands each phrase to `on_phrase` as soon as it is found, in
// order, instead of collecting them: memory stays constant however many
// phrases a text holds. An exception thrown by `on_phrase` ends the scan and
// propagates.
void for_each_phrase(std::string_view input, Locale locale, ScanOptions options,
                     PhraseVisitor on_phrase);

}  // namespace quandora
