// quandora PHRASE...: the date of one phrase.
#pragma once

#include "command_line.hpp"
#include "quandora/calendar.hpp"

namespace quandora::cli {

// The exit status: 0 with the date printed; 1 when the arguments are not one
// phrase (the parse error report goes to standard error) or the phrase has
// no printable date; 2 when the output cannot be written.
int run_phrase(const PhraseCommand& command, CalendarDate now);

}  // namespace quandora::cli
