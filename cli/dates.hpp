// Dates as the program reads and prints them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "quandora/calendar.hpp"
#include "quandora/resolve.hpp"

namespace quandora::cli {

// YYYY-MM-DD exactly, a day of the years 0001 to 9999.
std::optional<CalendarDate> parse_iso_date(std::string_view text);

// Today's date in the local time zone; nothing when the clock cannot be read.
std::optional<CalendarDate> today();

// Why a resolved phrase has no date to print.
enum class NoDate {
    Absent,      // the phrase names a day that does not exist
    OutOfRange,  // the day lies outside the years 1 to 9999, or beyond the calendar
};

// A date is printed only inside the years 1 to 9999, where every format
// field has its fixed width and every other tool can read it back (the
// Python module raises OverflowError outside them too).
std::variant<CalendarDate, NoDate> printable_date(const Resolution& resolution);

// What is wrong with a --format text, or nothing when every % starts one of
// %Y %m %d %j %a %A %b %B %%.
std::optional<std::string> format_error(std::string_view format);

// `date` written by a format that format_error accepts.
void append_formatted(std::string& out, std::string_view format, CalendarDate date);

void append_iso(std::string& out, CalendarDate date);

}  // namespace quandora::cli
