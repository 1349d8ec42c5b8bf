// The rules of locale "pt-BR", built from its words (pt_br_words.hpp).
//
// Each rule follows the shared calling convention (grammar.hpp): on success
// the position is just after what it read; on failure it is where the rule
// stopped (token rules and keyword tables consume nothing when they fail).
// Every failure is recoverable and carries an empty failure value. A rule
// reads its keywords from their tables, never from a fixed row, so that a
// word added to a table is a word the rule reads.
#pragma once

#include <cstdint>
#include <limits>
#include <tuple>
#include <utility>

#include "../combinators.hpp"
#include "pt_br_words.hpp"
#include "quandora/expr.hpp"

namespace quandora::locales::pt_br {

namespace rules {

using namespace quandora::combinators;

// A run of ASCII digits as an unsigned 64-bit number. A run too large for
// that fails at its start instead of wrapping or clamping.
struct DigitNumber {
    [[gnu::always_inline]] Reply<std::uint64_t> operator()(Input& in) const {
        const std::size_t start = in.pos;
        auto digits = digit_run(in);
        if (!digits) return failed<std::uint64_t>(std::move(digits));
        constexpr std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
        std::uint64_t value = 0;
        for (const char c : *digits) {
            const auto digit = static_cast<std::uint64_t>(c - '0');
            if (value > (max - digit) / 10) {
                in.pos = start;
                return no_match();
            }
            value = value * 10 + digit;
        }
        return value;
    }
    constexpr void add_bytes(ByteSet& set) const { add_bytes_of(digit_run, set); }
    constexpr Reach reach() const { return reach_of(digit_run); }
};

// Keeps the I-th value of a sequence.
template <std::size_t I>
inline constexpr auto keep = [](const auto& values) { return std::get<I>(values); };

}  // namespace rules

inline constexpr auto relative_day_rule = rules::one_of(relative_day_words);

inline constexpr auto number_word_rule = rules::one_of(number_words);
inline constexpr auto cardinal_number_rule = rules::choice(rules::DigitNumber{}, rules::Use<number_word_rule>{});

// introducer, blanks, count, blanks, "dia", optional "s"
inline constexpr auto in_n_days_introducer_rule = rules::keyword_choice<in_n_days_introducers>();
inline constexpr auto in_n_days_rule = rules::map(
    rules::sequence(rules::Use<in_n_days_introducer_rule>{}, rules::blanks, rules::Use<cardinal_number_rule>{},
                    rules::blanks, rules::keyword(day_word), rules::optional(rules::single_char_keyword(plural_mark))),
    rules::keep<2>);

inline constexpr auto weekday_name_rule = rules::one_of(weekday_spellings);

// [demonstrative, blanks] weekday: a demonstrative without blanks after it is
// given back and the weekday is read from the start.
inline constexpr auto demonstrative_rule = rules::one_of(demonstratives);
inline constexpr auto this_week_weekday_rule = rules::map(
    rules::sequence(rules::optional(rules::sequence(rules::Use<demonstrative_rule>{}, rules::blanks)),
                    rules::Use<weekday_name_rule>{}),
    rules::keep<1>);

// next-week word, blanks, weekday: nothing is given back once the word matched,
// so a failure stays right after the word or right after the blanks.
inline constexpr auto next_week_word_rule = rules::one_of(next_week_words);
inline constexpr auto next_week_weekday_rule = rules::map(
    rules::sequence(rules::Use<next_week_word_rule>{}, rules::blanks, rules::Use<weekday_name_rule>{}),
    rules::keep<2>);

inline constexpr auto ordinal_word_rule = rules::one_of(ordinal_words);
inline constexpr auto month_name_rule = rules::one_of(month_names);

// ordinal, blanks, weekday, blanks, "de", blanks, month
inline constexpr auto ordinal_weekday_of_month_rule = rules::map(
    rules::sequence(rules::Use<ordinal_word_rule>{}, rules::blanks, rules::Use<weekday_name_rule>{}, rules::blanks,
                    rules::keyword(month_link), rules::blanks, rules::Use<month_name_rule>{}),
    [](const auto& values) {
        return OrdinalWeekdayOfMonth{std::get<0>(values), std::get<2>(values), std::get<6>(values)};
    });

}  // namespace quandora::locales::pt_br
