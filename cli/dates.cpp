/*
 * Turns command-line text into calendar dates and dates back into text. A reference day comes from
 * a strict YYYY-MM-DD argument or the local clock, and a phrase's resolution is narrowed to a date
 * whose year lies in the four-digit range, or to the reason there is none. The two writers append
 * to the caller's string and report no errors, so the format and the year range have to be checked
 * before they run.
 */
#include "dates.hpp"

#include <ctime>

#include "names.hpp"

namespace quandora::cli {
namespace {

// The digits of `value`, zero-padded to `width`.
void append_number(std::string& out, unsigned value, std::size_t width) {
    // Ten digits hold the largest 32-bit value, 4294967295. They are stored lowest first and
    // written out backwards: 5 at width 2 gives "05", while a number wider than the width is kept
    // whole.
    char digits[10];
    std::size_t n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (std::size_t i = n; i < width; ++i) out += '0';
    while (n > 0) out += digits[--n];
}

unsigned day_of_year(const YearMonthDay& d) {
    constexpr unsigned days_before_month[] = {0,   31,  59,  90,  120, 151,
                                              181, 212, 243, 273, 304, 334};
    // A year is leap exactly when its 29 February can be made. For 2024-03-01 the sum below is 59
    // + 1 + 1 = 61.
    const bool leap_year = CalendarDate::from_ymd(d.year, 2, 29).has_value();
    return days_before_month[d.month - 1] + d.day + (leap_year && d.month > 2 ? 1 : 0);
}

// True for empty text too, so the caller has to fix the length first.
bool is_digits(std::string_view text) {
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

unsigned to_number(std::string_view digits) {
    unsigned value = 0;
    for (const char c : digits) value = value * 10 + static_cast<unsigned>(c - '0');
    return value;
}

}  // namespace

std::optional<CalendarDate> parse_iso_date(std::string_view text) {
    // With the length fixed at ten, the substrings below stay in bounds and four year digits
    // cannot overflow the conversion.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const std::string_view year = text.substr(0, 4), month = text.substr(5, 2),
                           day = text.substr(8, 2);
    if (!is_digits(year) || !is_digits(month) || !is_digits(day)) return std::nullopt;
    const auto y = static_cast<std::int32_t>(to_number(year));
    if (y < first_four_digit_year) return std::nullopt;
    return CalendarDate::from_ymd(y, to_number(month), to_number(day));
}

std::optional<CalendarDate> today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (now == static_cast<std::time_t>(-1) || !localtime_r(&now, &local)) return std::nullopt;
    // The C library counts tm_year from 1900 and tm_mon from 0.
    return CalendarDate::from_ymd(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                                  static_cast<unsigned>(local.tm_mday));
}

std::variant<CalendarDate, NoDate> printable_date(const Resolution& resolution) {
    if (std::holds_alternative<Absent>(resolution)) return NoDate::Absent;
    const auto* date = std::get_if<CalendarDate>(&resolution);
    if (!date) return NoDate::OutOfRange;
    const std::int32_t year = date->year();
    if (year < first_four_digit_year || year > last_four_digit_year) return NoDate::OutOfRange;
    return *date;
}

std::optional<std::string> format_error(std::string_view format) {
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') continue;
        // Stepping past the character after the % consumes "%%" as a pair, so in "%%Y" the Y is
        // plain text.
        if (++i == format.size()) return "it ends with a lone %";
        if (std::string_view("YmdjaAbB%").find(format[i]) == std::string_view::npos) {
            // Shown as a byte value when it is not a printable ASCII character.
            const auto byte = static_cast<unsigned char>(format[i]);
            if (byte >= 0x21 && byte <= 0x7E) return std::string("unknown field %") + format[i];
            return "unknown field after % (byte " + std::to_string(byte) + ")";
        }
    }
    return std::nullopt;
}

void append_formatted(std::string& out, std::string_view format, CalendarDate date) {
    const YearMonthDay d = date.ymd();
    const Names& weekday = names_of(date.weekday());
    const Names& month = names_of(static_cast<MonthOfYear>(d.month - 1));
    for (std::size_t i = 0; i < format.size(); ++i) {
        // A % in last place is copied as it stands, which keeps the read of the next character in
        // bounds.
        if (format[i] != '%' || i + 1 == format.size()) {
            out += format[i];
            continue;
        }
        switch (format[++i]) {
            case 'Y': append_number(out, static_cast<unsigned>(d.year), 4); break;
            case 'm': append_number(out, d.month, 2); break;
            case 'd': append_number(out, d.day, 2); break;
            case 'j': append_number(out, day_of_year(d), 3); break;
            case 'a': out += weekday.portuguese_short; break;
            case 'A': out += weekday.portuguese; break;
            case 'b': out += month.portuguese_short; break;
            case 'B': out += month.portuguese; break;
            default: out += format[i]; break;  // "%%"
        }
    }
}

void append_iso(std::string& out, CalendarDate date) {
    const YearMonthDay d = date.ymd();
    append_number(out, static_cast<unsigned>(d.year), 4);
    out += '-';
    append_number(out, d.month, 2);
    out += '-';
    append_number(out, d.day, 2);
}

}  // namespace quandora::cli
