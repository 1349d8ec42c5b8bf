// quandora extract: every phrase of the inputs, one line each.
#pragma once

#include "command_line.hpp"
#include "quandora/calendar.hpp"

namespace quandora::cli {

// The exit status: 0 when a phrase was found, 1 when none, 2 when an input
// could not be read or the output not written (the other inputs are still
// read after an unreadable one).
int run_extract(const ExtractCommand& command, CalendarDate now);

}  // namespace quandora::cli
