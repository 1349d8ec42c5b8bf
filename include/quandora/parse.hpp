// Whole-input parsing and scanning extraction.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "quandora/expr.hpp"
#include "quandora/failure.hpp"

namespace quandora {

enum class Locale : std::uint8_t { PtBr };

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
std::vector<PhraseMatch> scan(std::string_view input, Locale locale);

// scan() without the spans.
std::vector<HumanDateExpr> extract_all(std::string_view input, Locale locale);

}  // namespace quandora
