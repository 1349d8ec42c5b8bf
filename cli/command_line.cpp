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
    std::optional<unsigned> jobs;
    bool recursive = false;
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

// A count of threads, 1 to most_jobs, in decimal.
std::optional<unsigned> parse_jobs(std::string_view text) {
    unsigned jobs = 0;
    if (text.empty() || text.size() > 3) return std::nullopt;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        jobs = jobs * 10 + static_cast<unsigned>(c - '0');
    }
    if (jobs < 1 || jobs > most_jobs) return std::nullopt;
    return jobs;
}

// One option: how it is written, which forms of the command take it, its
// help, and what it does. The parser, the usage lines and --help all read
// the table below, so an option is added or changed in one row.
struct Option {
    std::string_view name;
    std::string_view short_name;  // its one-letter spelling ("-j"), or none; a value may be joined to it
    std::string_view value_name;  // as the help calls the value; none for a flag
    bool phrase_form;             // an option of quandora PHRASE...
    bool extract_form;            // an option of quandora extract
    std::string_view help;        // its lines, without their indentation
    Apply apply;

    bool takes_value() const { return !value_name.empty(); }
    bool is_written(std::string_view written) const {
        return written == name || (!short_name.empty() && written == short_name);
    }
};

// --help and --version belong to neither form: they end the reading.
constexpr Option options[] = {
    {"--now", "", "YYYY-MM-DD", true, true,
     "the day that phrases are counted from (default:\n"
     "today's local date)",
     [](Settings& settings, std::string_view value) -> std::optional<Command> {
         settings.now = parse_iso_date(value);
         if (settings.now) return std::nullopt;
         return UsageError{"invalid date " + quoted(value) +
                           " for --now: expected YYYY-MM-DD, in the years 0001 to 9999"};
     }},
    {"--format", "", "FORMAT", true, false,
     "how the first form prints the date (default:\n"
     "%Y-%m-%d): %Y year, %m month, %d day, %j day of the\n"
     "year, %a sex, %A sexta-feira, %b mai, %B maio, %% a\n"
     "percent sign",
     [](Settings& settings, std::string_view value) -> std::optional<Command> {
         if (const std::optional<std::string> error = format_error(value)) {
             return UsageError{"invalid --format " + quoted(value) + ": " + *error};
         }
         settings.format = value;
         return std::nullopt;
     }},
    {"--json", "", "", false, true,
     "extract: one JSON object per phrase, one per line,\n"
     "with file, line, column, byte start and end, text,\n"
     "expression, date (null when none) and status (ok,\n"
     "absent, out_of_range)",
     [](Settings& settings, std::string_view) -> std::optional<Command> {
         settings.json = true;
         return std::nullopt;
     }},
    {"--words", "", "", false, true,
     "extract: every phrase that stands as a whole word,\n"
     "date or not (\"vou ter que\" gives a Tuesday)",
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
    {"--jobs", "-j", "N", false, true,
     "extract: scan on N threads (default: one per\n"
     "processor it may run on): several files at once,\n"
     "and a large file or stream in pieces cut at line\n"
     "feeds; the output is the same for every N",
     [](Settings& settings, std::string_view value) -> std::optional<Command> {
         settings.jobs = parse_jobs(value);
         if (settings.jobs) return std::nullopt;
         return UsageError{"invalid number " + quoted(value) + " for --jobs: expected 1 to " +
                           std::to_string(most_jobs)};
     }},
    {"--recursive", "-r", "", false, true,
     "extract: read the files under each directory FILE,\n"
     "in the byte order of their names, depth first;\n"
     "symbolic links and files other than regular ones\n"
     "found there are left alone",
     [](Settings& settings, std::string_view) -> std::optional<Command> {
         settings.recursive = true;
         return std::nullopt;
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
        std::string_view name = option_name(arg);
        const auto written_as = [](std::string_view written) {
            return std::find_if(std::begin(options), std::end(options),
                                [&](const Option& o) { return o.is_written(written); });
        };
        const Option* option = written_as(name);
        // The value: after "=" in the same argument, joined to a short name
        // ("-j4"), or the next argument.
        std::optional<std::string_view> joined_value;
        if (name.size() < arg.size()) joined_value = arg.substr(name.size() + 1);
        if (option == std::end(options) && arg[1] != '-') {
            const Option* short_option = written_as(arg.substr(0, 2));
            if (short_option != std::end(options) && short_option->takes_value()) {
                option = short_option;
                name = arg.substr(0, 2);
                joined_value = arg.substr(2);
            }
        }
        if (option == std::end(options)) return UsageError{"unknown option " + quoted(name)};

        std::string_view value;
        if (!option->takes_value()) {
            if (joined_value) return UsageError{"option " + quoted(name) + " takes no value"};
        } else if (joined_value) {
            value = *joined_value;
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

// "quandora extract [--name VALUE] ... OPERANDS", the options of one form in
// the order of the table, wrapped to 80 columns under the first.
std::string usage_line(std::string_view lead, std::string_view form, bool extract_form,
                       std::string_view operands) {
    std::string out(lead);
    out += form;
    const std::size_t indent = out.size() + 1;
    std::size_t line_start = 0;
    const auto add = [&](std::string_view item) {
        if (out.size() - line_start + 1 + item.size() > 80) {
            out += '\n';
            line_start = out.size();
            out.append(indent - 1, ' ');
        }
        out += ' ';
        out += item;
    };
    for (const Option& option : options) {
        if (!(extract_form ? option.extract_form : option.phrase_form)) continue;
        std::string item = "[";
        item += option.name;
        if (option.takes_value()) {
            item += ' ';
            item += option.value_name;
        }
        add(item + "]");
    }
    add(operands);
    out += '\n';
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

// How --help writes an option: its short name first, if it has one, then
// its name and value name: "-j, --jobs N", "    --now YYYY-MM-DD".
std::string written_in_help(const Option& option) {
    std::string out = option.short_name.empty() ? "    " : std::string(option.short_name) + ", ";
    out += option.name;
    if (option.takes_value()) {
        out += ' ';
        out += option.value_name;
    }
    return out;
}

// Each option as written, then its help in a column of its own.
std::string options_help() {
    std::size_t widest = 0;
    for (const Option& option : options) widest = std::max(widest, written_in_help(option).size());
    const std::size_t help_column = 2 + widest + 2;

    std::string out = "Options:\n";
    for (const Option& option : options) {
        const std::string written = written_in_help(option);
        out += "  ";
        out += written;
        out.append(help_column - 2 - written.size(), ' ');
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
        ExtractCommand command{.now = settings.now,
                               .json = settings.json,
                               .mode = settings.mode.value_or(ScanMode::Reader),
                               .jobs = settings.jobs,
                               .recursive = settings.recursive,
                               .files = {}};
        command.files.assign(read.operands.begin() + 1, read.operands.end());
        return command;
    }
    if (read.operands.empty()) return UsageError{"no phrase given"};
    PhraseCommand command{settings.now, settings.format.value_or("%Y-%m-%d"), {}};
    command.phrase_parts.assign(read.operands.begin(), read.operands.end());
    return command;
}

std::string usage_text() {
    return usage_line("Usage: ", "quandora", false, "PHRASE...") +
           usage_line("       ", "quandora extract", true, "[FILE...]");
}

std::string help_text() {
    return usage_text() + "\n" + std::string(help_before_options) + "\n" + options_help() + "\n" +
           std::string(help_after_options);
}

}  // namespace quandora::cli
