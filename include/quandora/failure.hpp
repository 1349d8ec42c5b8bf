// What a failing grammar rule carries, and what the report renders.
//
// Stable API: the types, read through DateParseError::detail. No failure of
// the "pt-BR" grammar fills them; they are there for the report format.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace quandora {

// Names the construct that was being read.
struct Label {
    std::string text;
    friend bool operator==(const Label&, const Label&) = default;
};

struct ExpectedChar {
    char32_t character;
    friend bool operator==(const ExpectedChar&, const ExpectedChar&) = default;
};

struct ExpectedLiteral {
    std::string text;
    friend bool operator==(const ExpectedLiteral&, const ExpectedLiteral&) = default;
};

struct ExpectedDescription {
    std::string text;
    friend bool operator==(const ExpectedDescription&, const ExpectedDescription&) = default;
};

using ContextEntry = std::variant<Label, ExpectedChar, ExpectedLiteral, ExpectedDescription>;

// Context entries in the order they were attached, and an optional cause
// (an underlying error reduced to its one-line text). Empty for every
// failure of the "pt-BR" grammar, and then it owns no heap memory.
struct FailureValue {
    std::vector<ContextEntry> context;
    std::optional<std::string> cause;

    bool empty() const { return context.empty() && !cause; }
    friend bool operator==(const FailureValue&, const FailureValue&) = default;
};

}  // namespace quandora
