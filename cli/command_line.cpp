#include "command_line.hpp"

#include "dates.hpp"
#include "text_escape.hpp"

namespace quandora::cli {
namespace {

struct Options {
    std::optional<CalendarDate> now;
    std::optional<std::string_view> format;
    bool json = false;
    bool whole_words = false;
    std::vector<char*> operands;
};

std::string quoted(std::string_view text) {
    std::string out = "'";
    append_shown(out, text);
    out += '\'';
    return out;
}

// An option's value: after "=" in the same argument, or the next argument.
std::optional<std::string_view> option_value(std::string_view arg, std::string_view name,
                                             std::span<char* const> args, std::size_t& i) {
    if (arg.size() > name.size()) return arg.substr(name.size() + 1);
    if (i + 1 >= args.size()) return std::nullopt;
    return std::string_view(args[++i]);
}

// Splits "--name=value" at the "=".
std::string_view option_name(std::string_view arg) { return arg.substr(0, arg.find('=')); }

std::variant<Options, Command> read_options(std::span<char* const> args) {
    Options options;
    bool only_operands = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (only_operands || arg.size() < 2 || arg[0] != '-') {
            options.operands.push_back(args[i]);
            continue;
        }
        if (arg == "--") {
            only_operands = true;
            continue;
        }
        const std::string_view name = option_name(arg);
        const bool has_inline_value = name.size() < arg.size();
        if (name == "--help" || name == "-h" || name == "--version" || name == "--json" ||
            name == "--words") {
            if (has_inline_value) return UsageError{"option " + quoted(name) + " takes no value"};
            if (name == "--help" || name == "-h") return ShowHelp{};
            if (name == "--version") return ShowVersion{};
            (name == "--json" ? options.json : options.whole_words) = true;
        } else if (name == "--now" || name == "--format") {
            const std::optional<std::string_view> value = option_value(arg, name, args, i);
            if (!value) return UsageError{"option " + quoted(name) + " needs a value"};
            if (name == "--now") {
                options.now = parse_iso_date(*value);
                if (!options.now) {
                    return UsageError{"invalid date " + quoted(*value) +
                                      " for --now: expected YYYY-MM-DD, in the years 0001 to 9999"};
                }
            } else {
                if (const std::optional<std::string> error = format_error(*value)) {
                    return UsageError{"invalid --format " + quoted(*value) + ": " + *error};
                }
                options.format = *value;
            }
        } else {
            return UsageError{"unknown option " + quoted(name)};
        }
    }
    return options;
}

}  // namespace

Command read_command_line(std::span<char* const> args) {
    std::variant<Options, Command> read = read_options(args);
    if (auto* command = std::get_if<Command>(&read)) return std::move(*command);
    Options& options = std::get<Options>(read);

    if (!options.operands.empty() && std::string_view(options.operands.front()) == "extract") {
        if (options.format) return UsageError{"--format is not an option of 'quandora extract'"};
        ExtractCommand command{options.now, options.json, options.whole_words, {}};
        command.files.assign(options.operands.begin() + 1, options.operands.end());
        return command;
    }
    if (options.json || options.whole_words) {
        return UsageError{std::string(options.json ? "--json" : "--words") +
                          " is an option of 'quandora extract' only"};
    }
    if (options.operands.empty()) return UsageError{"no phrase given"};
    PhraseCommand command{options.now, options.format.value_or("%Y-%m-%d"), {}};
    command.words.assign(options.operands.begin(), options.operands.end());
    return command;
}

const std::string_view usage_text =
    "Usage: quandora [--now YYYY-MM-DD] [--format FORMAT] PHRASE...\n"
    "       quandora extract [--now YYYY-MM-DD] [--json] [--words] [FILE...]\n";

const std::string_view help_text =
    "Reads date phrases written in Brazilian Portuguese: hoje, amanhã, depois de\n"
    "amanhã, daqui 3 dias, em dez dias, sexta, esta sexta-feira, próxima sexta,\n"
    "primeira segunda de março, ...\n"
    "\n"
    "The first form reads its arguments, joined by single spaces, as one phrase\n"
    "and prints its date. The second finds every phrase in the FILEs (standard\n"
    "input when there is none, and for -) and prints each one with where it\n"
    "stands and its date, one per line:\n"
    "  FILE:LINE:COLUMN: TEXT<tab>DATE\n"
    "Lines and columns count from 1, columns in characters. DATE is - for a day\n"
    "that does not exist (a fifth Monday of a month that has four) and\n"
    "out-of-range for a day outside the years 1 to 9999.\n"
    "\n"
    "Options:\n"
    "  --now YYYY-MM-DD  the day that phrases are counted from (default: today's\n"
    "                    local date)\n"
    "  --format FORMAT   how the first form prints the date (default: %Y-%m-%d):\n"
    "                    %Y year, %m month, %d day, %j day of the year,\n"
    "                    %a sex, %A sexta-feira, %b mai, %B maio, %% a percent sign\n"
    "  --json            extract: one JSON object per phrase, one per line, with\n"
    "                    file, line, column, byte start and end, text, expression,\n"
    "                    date (null when none) and status (ok, absent,\n"
    "                    out_of_range)\n"
    "  --words           extract: only phrases that stand as whole words (without\n"
    "                    it, \"aqui\" gives the Thursday hidden in \"qui\")\n"
    "  --help            print this help and exit\n"
    "  --version         print the version and exit\n"
    "\n"
    "Exit status: 0 when a phrase was read or found, 1 when none was (or the\n"
    "phrase names no printable day), 2 for a usage error, a file that could not\n"
    "be read, or output that could not be written.\n"
    "\n"
    "Examples:\n"
    "  quandora --now 2024-05-15 próxima sexta           # 2024-05-24\n"
    "  quandora --format '%A, %d de %B' depois de amanhã\n"
    "  quandora extract --now 2024-05-15 notas.txt\n"
    "  git log --format=%s | quandora extract --words --json\n";

}  // namespace quandora::cli
