// Whole-input parsing and scanning extraction.
//
// Stable API: everything declared here.
#pragma once

#include <cstddef>
#include <cstdint>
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

// Where a scan looks for phrases.
enum class ScanMode : std::uint8_t {
    // Every phrase wherever it begins, also inside a word: "aqui" holds "qui"
    // (Thursday) and "quando" holds "qua" (Wednesday). The scan of the
    // Python module.
    Anywhere,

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
    WholeWords,

    // Reader mode: a phrase where a person reading the text would take it for
    // a date. It is a whole word as a reader sees words, where an identifier
    // is one word (letters joined by "_" or digits, or by a "." with a letter
    // or digit on both sides: smtp.hostname.dom, tel_dom_fmt); an
    // abbreviation's own full stop ("dom.") stays part of the phrase.
    //
    // A phrase written with capitals, the first letter of its words or all of
    // it ("Hoje", "Próxima Sexta", "HOJE"), is read as that same phrase, and
    // its span covers it as written.
    //
    // A word that is a date only in some places needs the context of one: the
    // abbreviations "ter", "seg", "qua", "qui", "sex" and "dom" count after a
    // preposition of time, before a time, with their full stop or in a list
    // of weekdays; "segunda", "terça", "quarta", "quinta" and "sexta" do not
    // count as ordinals ("segunda vez", "a quinta série"); "hoje em dia" is
    // no day; "em dois dias" is no date where it is a duration ("li o livro
    // em dois dias"). The phrases are those of the language: nothing outside
    // it ("semana que vem", "ontem") is found.
    Reader,
};

struct ScanOptions {
    ScanMode mode = ScanMode::Anywhere;
};

// Every phrase of the text, left to right, without overlap. Never fails.
std::vector<PhraseMatch> scan(std::string_view input, Locale locale, ScanOptions options = {});

// scan() without the spans.
std::vector<HumanDateExpr> extract_all(std::string_view input, Locale locale, ScanOptions options = {});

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
bool for_each_phrase(std::string_view input, Locale locale, ScanOptions options, PhraseSink on_phrase);

inline bool for_each_phrase(std::string_view input, Locale locale, PhraseSink on_phrase) {
    return for_each_phrase(input, locale, ScanOptions{}, on_phrase);
}

}  // namespace quandora
