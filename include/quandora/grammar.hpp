// The calling convention shared by every grammar rule, and the interface of a
// locale's grammar.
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

// The plain failure: recoverable, with an empty failure value. It is what
// almost every failed attempt of a scan reports, so a Reply holds it as a tag
// and builds a Failure only when someone asks for one.
struct PlainFailure {};

// Either the value a rule read, or its failure.
template <class T>
class Reply {
public:
    using value_type = T;

    Reply(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Reply(PlainFailure) : state_(std::in_place_index<1>) {}
    Reply(Failure failure) : state_(state_of(std::move(failure))) {}

    explicit operator bool() const { return state_.index() == 0; }
    bool ok() const { return state_.index() == 0; }
    bool is_plain_failure() const { return state_.index() == 1; }

    T& operator*() { return std::get<0>(state_); }
    const T& operator*() const { return std::get<0>(state_); }
    const T* operator->() const { return &std::get<0>(state_); }

    Failure& failure() & { return materialized_failure(); }
    const Failure& failure() const& {
        static const Failure plain{};
        return state_.index() == 1 ? plain : std::get<2>(state_);
    }
    Failure&& failure() && { return std::move(materialized_failure()); }

private:
    using State = std::variant<T, PlainFailure, Failure>;

    static State state_of(Failure failure) {
        if (failure.recoverable && failure.value.empty()) return State(std::in_place_index<1>);
        return State(std::in_place_index<2>, std::move(failure));
    }

    Failure& materialized_failure() {
        if (state_.index() == 1) state_.template emplace<2>();
        return std::get<2>(state_);
    }

    State state_;
};

// A locale's grammar: reads one expression at in.pos. On success the position
// is just after the phrase; on failure it is wherever the grammar stopped.
class DateGrammar {
public:
    virtual ~DateGrammar() = default;
    virtual Reply<HumanDateExpr> read(Input& in) const = 0;
};

}  // namespace quandora
