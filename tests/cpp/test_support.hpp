// Shared helpers of the test suite: readable printing of the core's values and
// a runner that reports both the reply of a grammar rule and where it left the
// position.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "grammar.hpp"
#include "quandora/quandora.hpp"

namespace quandora {

inline const char* name_of(DayOfWeek day) {
    constexpr const char* names[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                     "Friday", "Saturday", "Sunday"};
    const auto index = static_cast<unsigned>(day);
    return index < 7 ? names[index] : "DayOfWeek(?)";
}

inline const char* name_of(MonthOfYear month) {
    constexpr const char* names[] = {"January", "February", "March",     "April",
                                     "May",     "June",     "July",      "August",
                                     "September", "October", "November", "December"};
    const auto index = static_cast<unsigned>(month);
    return index < 12 ? names[index] : "MonthOfYear(?)";
}

inline const char* name_of(RelativeDayKind kind) {
    switch (kind) {
        case RelativeDayKind::Today: return "Today";
        case RelativeDayKind::Tomorrow: return "Tomorrow";
        case RelativeDayKind::DayAfterTomorrow: return "DayAfterTomorrow";
    }
    return "RelativeDayKind(?)";
}

// gtest finds these by argument-dependent lookup; without them scoped enums
// and the expression structs print as raw bytes.
inline void PrintTo(DayOfWeek day, std::ostream* os) { *os << name_of(day); }
inline void PrintTo(MonthOfYear month, std::ostream* os) { *os << name_of(month); }
inline void PrintTo(RelativeDayKind kind, std::ostream* os) { *os << name_of(kind); }

inline void PrintTo(const RelativeDay& e, std::ostream* os) {
    *os << "RelativeDay{" << name_of(e.kind) << "}";
}
inline void PrintTo(const InNDays& e, std::ostream* os) { *os << "InNDays{" << e.count << "}"; }
inline void PrintTo(const ThisWeekWeekday& e, std::ostream* os) {
    *os << "ThisWeekWeekday{" << name_of(e.weekday) << "}";
}
inline void PrintTo(const NextWeekWeekday& e, std::ostream* os) {
    *os << "NextWeekWeekday{" << name_of(e.weekday) << "}";
}
inline void PrintTo(const OrdinalWeekdayOfMonth& e, std::ostream* os) {
    *os << "OrdinalWeekdayOfMonth{" << static_cast<unsigned>(e.ordinal) << ", "
        << name_of(e.weekday) << ", " << name_of(e.month) << "}";
}

inline void PrintTo(const YearMonthDay& d, std::ostream* os) {
    *os << d.year << "-" << d.month << "-" << d.day;
}
inline void PrintTo(const CalendarDate& d, std::ostream* os) { PrintTo(d.ymd(), os); }
inline void PrintTo(const Absent&, std::ostream* os) { *os << "Absent"; }
inline void PrintTo(const RangeFailure&, std::ostream* os) { *os << "RangeFailure"; }

inline void PrintTo(const PhraseMatch& m, std::ostream* os) {
    *os << "[" << m.start << "," << m.end << ") ";
    std::visit([os](const auto& e) { PrintTo(e, os); }, m.expr);
}

inline void PrintTo(const DateParseError& e, std::ostream* os) {
    *os << "DateParseError{" << ::testing::PrintToString(e.input_text) << " at "
        << e.failure_offset << (e.detail.empty() ? "" : ", with detail") << "}";
}

}  // namespace quandora

namespace quandora::testing {

// A date that must exist; a typo in a test table fails loudly here.
inline CalendarDate ymd(std::int32_t year, unsigned month, unsigned day) {
    const auto date = CalendarDate::from_ymd(year, month, day);
    EXPECT_TRUE(date.has_value()) << year << "-" << month << "-" << day << " is not a date";
    return date.value_or(*CalendarDate::from_ymd(1970, 1, 1));
}

// What one run of a rule gave: the value (absent on failure), where the
// position ended, and whether a failure was the plain recoverable one that
// every rule of the grammar is meant to report.
template <class T>
struct RuleRun {
    std::optional<T> value;
    std::size_t pos = 0;
    bool plain_failure = false;
};

template <class Rule>
auto run_rule(const Rule& rule, std::string_view text, std::size_t start = 0) {
    Input in{text, start};
    auto reply = rule(in);
    using T = typename decltype(reply)::value_type;
    RuleRun<T> result;
    result.pos = in.pos;
    if (reply) {
        result.value = *reply;
    } else {
        result.plain_failure = reply.failure().recoverable && reply.failure().value.empty();
    }
    return result;
}

// One row of a rule table: the text, the value expected (nullopt for a
// failure) and where the position must stand afterwards, counted in bytes from
// the start of the text.
template <class T>
struct RuleCase {
    std::string_view text;
    std::optional<T> expected;
    std::size_t pos;
};

template <class T>
void PrintTo(const RuleCase<T>& c, std::ostream* os) {
    *os << ::testing::PrintToString(std::string(c.text));
}

// Runs the rule on the text at offset 0 and again behind a prefix, so a rule
// that confuses positions relative to the rest with absolute ones shows up.
template <class Rule, class T>
void expect_rule(const Rule& rule, const RuleCase<T>& c) {
    for (const std::string_view prefix : {std::string_view{}, std::string_view{"x\xC3\xA7 "}}) {
        SCOPED_TRACE(prefix.empty() ? "at the start of the text" : "behind a prefix");
        const std::string text = std::string(prefix) + std::string(c.text);
        const auto got = run_rule(rule, text, prefix.size());
        EXPECT_EQ(got.value, c.expected);
        EXPECT_EQ(got.pos, prefix.size() + c.pos);
        if (!c.expected) {
            EXPECT_TRUE(got.plain_failure) << "failure must be recoverable and empty";
        }
    }
}

}  // namespace quandora::testing
