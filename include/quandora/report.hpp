// The plain-text report of a failed parse.
//
// Stable API: report() and the text it writes.
#pragma once

#include <string>

#include "quandora/parse.hpp"

namespace quandora {

// Repeats the input with a caret under the failure position; an input that
// holds a line feed gets a header with line and column and a numbered gutter.
// A pure function of the error; never fails.
std::string report(const DateParseError& error);

}  // namespace quandora
