// Reading a whole text as one phrase, straight into where the caller keeps
// the expression.
//
// Plumbing between the core and the binding, not installed. An expression
// returned by value is written in pieces by the rule that reads it and then
// copied whole, at once, into the caller's result; the processor cannot serve
// that copy from the pieces' stores still in flight, and on a valid phrase the
// wait was most of parse's own time. Written in place, it is read again only
// later, by then from the cache.
#pragma once

#include <string_view>

#include "quandora/expr.hpp"
#include "quandora/locale.hpp"

namespace quandora {

// True when the whole of `input` is one phrase, then written to `out`. When
// false, `out` holds some value and parse() says what went wrong.
bool read_whole_phrase(std::string_view input, Locale locale, HumanDateExpr& out);

}  // namespace quandora
