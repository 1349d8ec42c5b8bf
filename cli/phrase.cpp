/*
 * Resolves one phrase to a date and prints it as a single line. run_phrase joins the arguments,
 * parses them, resolves the expression against the reference date, and formats the result; the
 * first step to fail reports on standard error and ends the run.
 */
#include "phrase.hpp"

#include <unistd.h>

#include <cstring>
#include <string>
#include <variant>

#include "dates.hpp"
#include "output.hpp"
#include "quandora/quandora.hpp"
#include "text_escape.hpp"

namespace quandora::cli {
namespace {

// Puts one space between arguments, so the words may come quoted together or apart: "a" and "b c"
// give "a b c". No parts give an empty phrase.
std::string joined(const std::vector<std::string_view>& parts) {
    std::string phrase;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) phrase += ' ';
        phrase += parts[i];
    }
    return phrase;
}

// The report repeats the phrase, which may hold anything the caller passed.
void print_report(const DateParseError& error) {
    std::string text;
    append_terminal_safe(text, report(error));
    (void)!::write(STDERR_FILENO, text.data(), text.size());
}

}  // namespace

int run_phrase(const PhraseCommand& command, CalendarDate now) {
    const std::string phrase = joined(command.phrase_parts);
    const ParseResult parsed = parse(phrase, Locale::PtBr);
    if (const auto* error = std::get_if<DateParseError>(&parsed)) {
        print_report(*error);
        return 1;
    }
    // Two things can leave no date: the expression names no existing day, or the day can't be
    // printed. Both arrive as NoDate.
    const std::variant<CalendarDate, NoDate> date =
        printable_date(relative_to(std::get<HumanDateExpr>(parsed), now));
    if (const auto* missing = std::get_if<NoDate>(&date)) {
        // A phrase that parsed is keywords and blanks: safe to repeat.
        if (*missing == NoDate::Absent) {
            print_error("no such day in " + std::to_string(now.year()) + ": " + phrase);
        } else {
            print_error("the day lies outside the years 1 to 9999: " + phrase);
        }
        return 1;
    }
    std::string line;
    append_formatted(line, command.format, std::get<CalendarDate>(date));
    line += '\n';
    Output output(STDOUT_FILENO);
    try {
        output.append(line);
        // Sends the line out; without it the line would stay in the buffer and be lost.
        output.flush();
    } catch (const WriteFailed& e) {
        print_error(std::string("write error: ") + std::strerror(e.error));
        return 2;
    }
    return 0;
}

}  // namespace quandora::cli
