// The command line of the quandora program.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "quandora/calendar.hpp"

namespace quandora::cli {

// quandora [--now DATE] [--format FMT] PHRASE...
struct PhraseCommand {
    std::optional<CalendarDate> now;  // today's local date when absent
    std::string_view format = "%Y-%m-%d";
    std::vector<std::string_view> words;
};

// quandora extract [--now DATE] [--json] [--words] [FILE...]
struct ExtractCommand {
    std::optional<CalendarDate> now;
    bool json = false;
    bool whole_words = false;
    std::vector<const char*> files;  // none means standard input
};

struct ShowHelp {};
struct ShowVersion {};

struct UsageError {
    std::string message;
};

using Command = std::variant<PhraseCommand, ExtractCommand, ShowHelp, ShowVersion, UsageError>;

// Options may stand anywhere among the operands, until "--"; the first operand
// "extract" selects the second form. `args` leaves out the program name.
Command read_command_line(std::span<char* const> args);

extern const std::string_view usage_text;
extern const std::string_view help_text;

}  // namespace quandora::cli
