#include "command_line.hpp"

#include <algorithm>
#include <array>
#include <iterator>

#include "dates.hpp"
#include "text_escape.hpp"

namespace quandora::cli {
namespace {

// What the options of a command line set, before the form is known.
struct Settings {
    std::optional<CalendarDate> now;
    std::optional<std::string_view> format;
    bool json = false;
    std::optional<ScanMode> mode;
};

// Sets the scan mode of extract; two different ones contradict each other.
std::optional<Command> set_mode(Settings& settings, ScanMode mode) {
    if (settings.mode && *settings.mode != mode) return UsageError{"--all and --words exclude each other"};
    settings.mode = mode;
    return std::nullopt;
}

std::string quoted(std::string_view text) {
    std::string out = "'";
    append_shown(out, text);
    out += '\'';
    return out;
}

// What an option does with its value (empty for a flag): nothing more to do,
// or the command that the reading ends with (help, version, a usage error).
using Apply = std::optional<Command> (*)(Settings&, std::string_view value);

// One option: how it is written, which forms of the command take it, its
// help, and what it does. The parser, the usage lines and --help all read
// the table below, so an option is added or changed in one row.
struct Option {
    std::string_view name;
    std::string_view alias;       // another spelling, left out of the help; or none
    std::string_view value_name;  // as the help calls the value; none for a flag
    bool phrase_form;             // an option of quandora PHRASE...
    bool extract_form;            // an option of quandora extract
    std::string_view help;        // its lines, without their indentation
    Apply apply;

    bool takes_value() const { return !value_name.empty(); }
    bool is_written(std::string_view written) const {
        return written == name || (!alias.empty() && written == alias);
    }
};

// --help and --version belong to neither form: they end the reading.
constexpr Option options[] = {
    {"--now", "", "YYYY-MM-DD", true, true,
     "the day that phrases are counted from (default: today's\n"
     "local date)",
     [](Settings& settings, std::string_view value) -> std::optional<Command> {
         settings.now = parse_iso_date(value);
         if (settings.now) return std::nullopt;
         return UsageError{"invalid date " + quoted(value) +
                           " for --now: expected YYYY-MM-DD, in the years 0001 to 9999"};
     }},
    {"--format", "", "FORMAT", true, false,
     "how the first form prints the date (default: %Y-%m-%d):\n"
     "%Y year, %m month, %d day, %j day of the year,\n"
     "%a sex, %A sexta-feira, %b mai, %B maio, %% a percent sign",
     [](Settings& settings, std::string_view value) -> std::optional<Command> {
         if (const std::optional<std::string> error = format_error(value)) {
             return UsageError{"invalid --format " + quoted(value) + ": " + *error};
         }
         settings.format = value;
         return std::nullopt;
     }},
    {"--json", "", "", false, true,
     "extract: one JSON object per phrase, one per line, with\n"
     "file, line, column, byte start and end, text, expression,\n"
     "date (null when none) and status (ok, absent,\n"
     "out_of_range)",
     [](Settings& settings, std::string_view) -> std::optional<Command> {
         settings.json = true;
         return std::nullopt;
     }},
    {"--words", "", "", false, true,
     "extract: every phrase that stands as a whole word, date\n"
     "or not (\"vou ter que\" gives a Tuesday)",
     [](Settings& settings, std::string_view) -> std::optional<Command> {
         return set_mode(settings, ScanMode::WholeWords);
     }},
    {"--all", "", "", false, true,
     "extract: every phrase wherever it begins, also inside\n"
     "words, exactly as the library's extract_all (\"aqui\"\n"
     "gives the Thursday hidden in \"qui\")",
     [](Settings& settings, std::string_view) -> std::optional<Command> {
         return set_mode(settings, ScanMode::Anywhere);
     }},
    {"--help", "-h", "", false, false, "print this help and exit",
     [](Settings&, std::string_view) -> std::optional<Command> { return ShowHelp{}; }},
    {"--version", "", "", false, false, "print the version and exit",
     [](Settings&, std::string_view) -> std::optional<Command> { return ShowVersion{}; }},
};

constexpr std::size_t option_count = std::size(options);

struct ReadOptions {
    Settings settings;
    std::array<bool, option_count> given{};  // by row of the option table
    std::vector<char*> operands;
};

// Splits "--name=value" at the "=".
std::string_view option_name(std::string_view arg) { return arg.substr(0, arg.find('=')); }

std::variant<ReadOptions, Command> read_options(std::span<char* const> args) {
    ReadOptions read;
    bool only_operands = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (only_operands || arg.size() < 2 || arg[0] != '-') {
            read.operands.push_back(args[i]);
            continue;
        }
        if (arg == "--") {
            only_operands = true;
            continue;
        }
        const std::string_view name = option_name(arg);
        const Option* const option = std::find_if(std::begin(options), std::end(options),
                                                  [&](const Option& o) { return o.is_written(name); });
        if (option == std::end(options)) return UsageError{"unknown option " + quoted(name)};

        // The value: after "=" in the same argument, or the next argument.
        std::string_view value;
        const bool has_inline_value = name.size() < arg.size();
        if (!option->takes_value()) {
            if (has_inline_value) return UsageError{"option " + quoted(name) + " takes no value"};
        } else if (has_inline_value) {
            value = arg.substr(name.size() + 1);
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            return UsageError{"option " + quoted(name) + " needs a value"};
        }

        if (std::optional<Command> end = option->apply(read.settings, value)) {
            return std::move(*end);
        }
        read.given[static_cast<std::size_t>(option - std::begin(options))] = true;
    }
    return read;
}

// An option given to the form that does not take it; options are checked in
// the order of the table.
std::optional<UsageError> misplaced_option(const ReadOptions& read, bool extract_form) {
    for (std::size_t row = 0; row < option_count; ++row) {
        const Option& option = options[row];
        if (!read.given[row] || (extract_form ? option.extract_form : option.phrase_form)) continue;
        const std::string name(option.name);
        return UsageError{extract_form ? name + " is not an option of 'quandora extract'"
                                       : name + " is an option of 'quandora extract' only"};
    }
    return std::nullopt;
}

// "[--name VALUE]" for each option of one form, in the order of the table.
std::string usage_options(bool extract_form) {
    std::string out;
    for (const Option& option : options) {
        if (!(extract_form ? option.extract_form : option.phrase_form)) continue;
        out += " [";
        out += option.name;
        if (option.takes_value()) {
            out += ' ';
            out += option.value_name;
        }
        out += ']';
    }
    return out;
}

// The help around the options.
constexpr std::string_view help_before_options =
    "Reads date phrases written in Brazilian Portuguese: hoje, amanhã, depois de\n"
    "amanhã, daqui 3 dias, em dez dias, sexta, esta sexta-feira, próxima sexta,\n"
    "primeira segunda de março, ...\n"
    "\n"
    "The first form reads its arguments, joined by single spaces, as one phrase\n"
    "and prints its date. The second finds the phrases in the FILEs (standard\n"
    "input when there is none, and for -) and prints each one with where it\n"
    "stands and its date, one per line:\n"
    "  FILE:LINE:COLUMN: TEXT<tab>DATE\n"
    "By default it finds a phrase where a reader would take it for a date:\n"
    "written with capitals too (Hoje, PRÓXIMA SEXTA), but not \"ter\" the verb,\n"
    "\"segunda\" the ordinal, \"hoje em dia\" or a word inside an identifier.\n"
    "--words finds every phrase that stands as a whole word, as written (its\n"
    "keywords are lower case); --all every phrase wherever it begins. In\n"
    "  Vou ter aula hoje; hoje em dia é assim. Próxima sexta, aqui.\n"
    "the default finds hoje, Próxima sexta; --words ter, hoje, hoje, sexta;\n"
    "--all ter, hoje, hoje, sexta, qui. (in \"aqui.\").\n"
    "Lines and columns count from 1, columns in characters. DATE is - for a day\n"
    "that does not exist (a fifth Monday of a month that has four) and\n"
    "out-of-range for a day outside the years 1 to 9999.\n";

constexpr std::string_view help_after_options =
    "Exit status: 0 when a phrase was read or found, 1 when none was (or the\n"
    "phrase names no printable day), 2 for a usage error, a file that could not\n"
    "be read, or output that could not be written.\n"
    "\n"
    "Examples:\n"
    "  quandora --now 2024-05-15 próxima sexta           # 2024-05-24\n"
    "  quandora --format '%A, %d de %B' depois de amanhã\n"
    "  quandora extract --now 2024-05-15 notas.txt\n"
    "  git log --format=%s | quandora extract --words --json\n";

// Each option with its value name, then its help in a column of its own.
std::string options_help() {
    const auto written_width = [](const Option& option) {
        return option.name.size() + (option.takes_value() ? 1 + option.value_name.size() : 0);
    };
    std::size_t widest = 0;
    for (const Option& option : options) widest = std::max(widest, written_width(option));
    const std::size_t help_column = 2 + widest + 2;

    std::string out = "Options:\n";
    for (const Option& option : options) {
        out += "  ";
        out += option.name;
        if (option.takes_value()) {
            out += ' ';
            out += option.value_name;
        }
        out.append(help_column - 2 - written_width(option), ' ');
        std::string_view help = option.help;
        for (std::size_t lf; (lf = help.find('\n')) != std::string_view::npos;) {
            out += help.substr(0, lf + 1);
            out.append(help_column, ' ');
            help.remove_prefix(lf + 1);
        }
        out += help;
        out += '\n';
    }
    return out;
}

}  // namespace

Command read_command_line(std::span<char* const> args) {
    std::variant<ReadOptions, Command> read_or_end = read_options(args);
    if (auto* command = std::get_if<Command>(&read_or_end)) return std::move(*command);
    const ReadOptions& read = std::get<ReadOptions>(read_or_end);
    const Settings& settings = read.settings;

    const bool extract_form =
        !read.operands.empty() && std::string_view(read.operands.front()) == "extract";
    if (std::optional<UsageError> error = misplaced_option(read, extract_form)) return *error;
    if (extract_form) {
        ExtractCommand command{settings.now, settings.json, settings.mode.value_or(ScanMode::Reader), {}};
        command.files.assign(read.operands.begin() + 1, read.operands.end());
        return command;
    }
    if (read.operands.empty()) return UsageError{"no phrase given"};
    PhraseCommand command{settings.now, settings.format.value_or("%Y-%m-%d"), {}};
    command.phrase_parts.assign(read.operands.begin(), read.operands.end());
    return command;
}

std::string usage_text() {
    return "Usage: quandora" + usage_options(false) + " PHRASE...\n" +
           "       quandora extract" + usage_options(true) + " [FILE...]\n";
}

std::string help_text() {
    return usage_text() + "\n" + std::string(help_before_options) + "\n" + options_help() + "\n" +
           std::string(help_after_options);
}

}  // namespace quandora::cli
