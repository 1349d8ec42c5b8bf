// The calling convention shared by every grammar rule, and the interface of a
// locale's grammar.
//
// Plumbing: internal to the core and its grammars, not installed, and free to
// change with the parser.
#pragma once

#include <cstddef>
#include <string_view>
#include <utility>
#include <variant>

#include "quandora/expr.hpp"
#include "quandora/failure.hpp"

namespace quandora {

// The text and a byte offset into it. A rule advances `pos` past what it reads;
// whoever wants to try something else from an earlier place sets it back.
struct Input {
    std::string_view text;
    std::size_t pos = 0;

    std::string_view rest() const { return text.substr(pos); }
    bool at_end() const { return pos >= text.size(); }
};

struct Failure {
    FailureValue value;
    // A recoverable failure lets an enclosing ordered choice try its next
    // alternative; a non-recoverable one ends every enclosing choice.
    bool recoverable = true;
};

// Either the value a rule read, or its failure.
template <class T>
class Reply {
public:
    using value_type = T;

    Reply(T value) : state_(std::move(value)) {}
    Reply(Failure failure) : state_(std::move(failure)) {}

    explicit operator bool() const { return state_.index() == 0; }
    bool ok() const { return state_.index() == 0; }

    T& operator*() { return std::get<0>(state_); }
    const T& operator*() const { return std::get<0>(state_); }
    const T* operator->() const { return &std::get<0>(state_); }

    Failure& failure() & { return std::get<1>(state_); }
    const Failure& failure() const& { return std::get<1>(state_); }
    Failure&& failure() && { return std::get<1>(std::move(state_)); }

private:
    std::variant<T, Failure> state_;
};

// A locale's grammar: reads one expression at in.pos. On success the position
// is just after the phrase; on failure it is wherever the grammar stopped.
class DateGrammar {
public:
    virtual ~DateGrammar() = default;
    virtual Reply<HumanDateExpr> read(Input& in) const = 0;
};

}  // namespace quandora
