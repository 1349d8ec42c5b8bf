// The command line of the quandora program.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "quandora/calendar.hpp"
#include "quandora/parse.hpp"

namespace quandora::cli {

// quandora PHRASE... (the options are in the table in command_line.cpp)
struct PhraseCommand {
    std::optional<CalendarDate> now;  // today's local date when absent
    std::string_view format = "%Y-%m-%d";
    std::vector<std::string_view> phrase_parts;  // the operands, joined by spaces into the phrase
};

// The most threads that --jobs takes.
inline constexpr unsigned most_jobs = 256;

// quandora extract [FILE...]
struct ExtractCommand {
    std::optional<CalendarDate> now;
    bool json = false;
    ScanMode mode = ScanMode::Reader;
    std::optional<unsigned> jobs;  // one per processor it may run on when absent
    bool recursive = false;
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

// Both made from the option table: the usage lines alone, and the whole
// help, which begins with them.
std::string usage_text();
std::string help_text();

}  // namespace quandora::cli
