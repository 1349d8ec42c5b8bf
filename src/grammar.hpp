// The calling convention shared by every grammar rule, and the interface of a
// locale's grammar.
//
// Plumbing: internal to the core and its grammars, not installed, and free to
// change with the parser.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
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

// The plain failure: recoverable, with an empty failure value. It is what
// almost every failed attempt of a scan reports, so a Reply holds it as no
// more than an empty value and builds a Failure only when someone asks for one.
struct PlainFailure {};

// Either the value a rule read, or its failure.
template <class T>
class Reply {
public:
    using value_type = T;

    Reply(T value) : value_(std::move(value)) {}
    Reply(PlainFailure) {}
    Reply(Failure failure) {
        if (!failure.recoverable || !failure.value.empty())
            failure_ = std::make_unique<Failure>(std::move(failure));
    }

    explicit operator bool() const { return value_.has_value(); }
    bool ok() const { return value_.has_value(); }
    bool is_plain_failure() const { return !value_ && !failure_; }

    T& operator*() { return *value_; }
    const T& operator*() const { return *value_; }
    const T* operator->() const { return &*value_; }

    Failure& failure() & { return materialized_failure(); }
    const Failure& failure() const& {
        static const Failure plain{};
        return failure_ ? *failure_ : plain;
    }
    Failure&& failure() && { return std::move(materialized_failure()); }

private:
    Failure& materialized_failure() {
        if (!failure_) failure_ = std::make_unique<Failure>();
        return *failure_;
    }

    std::optional<T> value_;
    // Only a failure other than the plain one, which is rare, is stored.
    std::unique_ptr<Failure> failure_;
};

// A locale's grammar: reads one expression at in.pos. On success the position
// is just after the phrase; on failure it is wherever the grammar stopped.
class DateGrammar {
public:
    virtual ~DateGrammar() = default;
    virtual Reply<HumanDateExpr> read(Input& in) const = 0;
};

}  // namespace quandora
