// quandora: Brazilian-Portuguese date phrases on the command line.
#include <unistd.h>

#include <new>
#include <optional>
#include <span>
#include <string>
#include <variant>

#include "command_line.hpp"
#include "dates.hpp"
#include "extract.hpp"
#include "input_text.hpp"
#include "output.hpp"
#include "phrase.hpp"
#include "quandora/version.hpp"

namespace quandora::cli {
namespace {

// Both calls sit inside the try because either may throw WriteFailed. The flush can't be dropped:
// Output has no destructor that writes its buffer, so a short text would be lost.
int print_to_stdout(std::string_view text) {
    Output output(STDOUT_FILENO);
    try {
        output.append(text);
        output.flush();
    } catch (const WriteFailed&) {
        print_error("write error");
        return 2;
    }
    return 0;
}

// The reference date: --now, or else today's.
template <class Command, class Run>
int with_now(const Command& command, Run run) {
    // The clock is asked only when --now is absent, so a failing clock doesn't matter to a caller
    // who gave the date.
    const std::optional<CalendarDate> now = command.now ? command.now : today();
    if (!now) {
        print_error("cannot read today's date from the clock; give one with --now");
        return 2;
    }
    return run(command, *now);
}

// Maps each kind of command to its exit status; std::visit needs an overload here for every
// alternative that read_command_line can return.
struct Run {
    int operator()(const PhraseCommand& c) const { return with_now(c, run_phrase); }
    int operator()(const ExtractCommand& c) const { return with_now(c, run_extract); }
    int operator()(const ShowHelp&) const {
        return print_to_stdout(help_text());
    }
    int operator()(const ShowVersion&) const {
        return print_to_stdout("quandora " + std::string(version) + "\n");
    }
    int operator()(const UsageError& e) const {
        print_error(e.message);
        std::string text = usage_text();
        text += "Try 'quandora --help' for more information.\n";
        (void)!::write(STDERR_FILENO, text.data(), text.size());
        return 2;
    }
};

}  // namespace
}  // namespace quandora::cli

int main(int argc, char** argv) {
    using namespace quandora::cli;
    // Comes before any command runs, since a mapped input can raise SIGBUS as soon as it is read.
    install_bus_error_handler();
    try {
        // Skips the program's name. With argc 3 the span holds argv[1] and argv[2]; with argc 0 it
        // is empty instead of having a length of -1.
        const std::span<char* const> args(argv + (argc > 0 ? 1 : 0), argc > 0 ? argc - 1 : 0);
        return std::visit(Run{}, read_command_line(args));
    } catch (const std::bad_alloc&) {
        print_error("out of memory");
        return 2;
    }
}
