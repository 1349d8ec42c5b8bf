// Any expression (all five kinds, any payload bytes, values outside the enums
// included) resolved against any date of the calendar's range, and the
// calendar operations themselves. Dates are judged by a day count of the
// fuzzer's own, independent of the calendar's arithmetic.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <optional>
#include <variant>

#include "fuzz_support.hpp"
#include "quandora/calendar.hpp"
#include "quandora/resolve.hpp"

namespace {

using namespace quandora;

// C++ division truncates toward zero, so one is taken off when there is a remainder and the signs
// differ: floor_div(-1, 4) is 0 - 1 = -1. serial needs this for year 0 and earlier, where its y is
// negative.
constexpr std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

constexpr bool is_leap(std::int64_t year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// The month must be 1 to 12, since it indexes the table directly; callers holding an unchecked
// month have to test it first.
constexpr unsigned month_length(std::int64_t year, unsigned month) {
    constexpr unsigned lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && is_leap(year) ? 29 : lengths[month - 1];
}

// Days since 0001-01-01 of the proleptic Gregorian calendar (negative before).
constexpr std::int64_t serial(std::int64_t year, unsigned month, unsigned day) {
    // Days before each month in a common year; the leap day is added separately, and only for
    // months after February.
    constexpr unsigned before_month[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    const std::int64_t y = year - 1;
    // Counts leap days in the complete years before this one, which is why y is used and not year.
    const std::int64_t leap_days = floor_div(y, 4) - floor_div(y, 100) + floor_div(y, 400);
    // For 2000-03-01, y is 1999: 365 * 1999 = 729635, leap days 499 - 19 + 4 = 484, then 59 + 1 +
    // 1 - 1 = 60, giving 730179.
    return 365 * y + leap_days + before_month[month - 1] + (month > 2 && is_leap(year)) + day - 1;
}

static_assert(serial(1, 1, 1) == 0);
// The two century years pin both sides of the leap rule at compile time: 2000 divides by 400 and
// has a 29 February, 1900 does not.
static_assert(serial(2000, 3, 1) - serial(2000, 2, 28) == 2);
static_assert(serial(1900, 3, 1) - serial(1900, 2, 28) == 1);

std::int64_t serial(const CalendarDate& d) {
    const YearMonthDay parts = d.ymd();
    // The combined parts and the single accessors must agree, because the other checks use either
    // form.
    FUZZ_CHECK(parts.year == d.year() && parts.month == d.month() && parts.day == d.day());
    return serial(parts.year, parts.month, parts.day);
}

// 2024-05-15 was a Wednesday.
constexpr std::int64_t known_wednesday = serial(2024, 5, 15);

// Weekdays count from Monday as 0, so Wednesday is 2. The remainder keeps the sign of the dividend
// and lies in -6 to 6; adding 7 makes it non-negative. The day before the known Wednesday gives
// (-1 + 7 + 2) % 7 = 1, a Tuesday.
unsigned weekday_of(std::int64_t day_serial) {
    const std::int64_t shift = (day_serial - known_wednesday) % 7;
    return static_cast<unsigned>((shift + 7 + 2) % 7);
}

const std::int64_t first_serial = serial(CalendarDate::min_year, 1, 1);
const std::int64_t last_serial = serial(CalendarDate::max_year, 12, 31);

// A valid date: its parts give it back, and its weekday fits the day count.
void check_date(const CalendarDate& d) {
    FUZZ_CHECK(d.year() >= CalendarDate::min_year && d.year() <= CalendarDate::max_year);
    FUZZ_CHECK(d.month() >= 1 && d.month() <= 12);
    FUZZ_CHECK(d.day() >= 1 && d.day() <= month_length(d.year(), d.month()));
    // from_ymd returns an optional, and an empty one never equals a date, so this also fails if
    // the calendar rejects its own parts.
    FUZZ_CHECK(CalendarDate::from_ymd(d.year(), d.month(), d.day()) == d);
    FUZZ_CHECK(static_cast<unsigned>(d.weekday()) == weekday_of(serial(d)));
}

// add_days against the day count: a date exactly `count` days on, or absent
// exactly when the count is over the limit or the result leaves the range.
std::optional<CalendarDate> checked_add(const CalendarDate& from, std::uint64_t count) {
    const std::optional<CalendarDate> result = from.add_days(count);
    // The limit is tested before the cast. A count of 2^64 - 1 would turn into -1 as a signed
    // value and seem to fit.
    const bool fits = count <= CalendarDate::max_day_count &&
                      serial(from) + static_cast<std::int64_t>(count) <= last_serial;
    FUZZ_CHECK(result.has_value() == fits);
    if (result) {
        check_date(*result);
        FUZZ_CHECK(serial(*result) == serial(from) + static_cast<std::int64_t>(count));
    }
    return result;
}

// The ranges reach past the valid ones on both sides, so from_ymd is tested on refusals as well as
// on dates. Whatever the input, a valid date comes back.
CalendarDate consume_date(FuzzedDataProvider& data) {
    const auto year = data.ConsumeIntegralInRange<std::int32_t>(CalendarDate::min_year - 2,
                                                                 CalendarDate::max_year + 2);
    const auto month = data.ConsumeIntegralInRange<unsigned>(0, 13);
    const auto day = data.ConsumeIntegralInRange<unsigned>(0, 32);
    // The month test has to stand before month_length, whose table has no entry for month 0 or 13;
    // short-circuiting keeps those away.
    const bool exists = year >= CalendarDate::min_year && year <= CalendarDate::max_year &&
                        month >= 1 && month <= 12 && day >= 1 && day <= month_length(year, month);
    const std::optional<CalendarDate> made = CalendarDate::from_ymd(year, month, day);
    FUZZ_CHECK(made.has_value() == exists);
    if (made) {
        FUZZ_CHECK(made->year() == year && made->month() == month && made->day() == day);
        return *made;
    }
    // Pull the parts into range so that every input still yields a date.
    const std::int32_t y = year < CalendarDate::min_year   ? CalendarDate::min_year
                           : year > CalendarDate::max_year ? CalendarDate::max_year
                                                           : year;
    // Year and month are settled before the day, whose upper limit depends on both: month 13 with
    // day 32 becomes 31 December, and 31 February becomes the 28th or 29th.
    const unsigned m = month < 1 ? 1 : month > 12 ? 12 : month;
    const unsigned d = day < 1 ? 1 : day > month_length(y, m) ? month_length(y, m) : day;
    // Dereferencing without a test relies on the clamping above having produced an existing date.
    return *CalendarDate::from_ymd(y, m, d);
}

// A uniform 64-bit count would nearly always be over the limit, so three of the four choices keep
// to narrower ranges, one of them straddling max_day_count by 8 on each side.
std::uint64_t consume_count(FuzzedDataProvider& data) {
    switch (data.ConsumeIntegralInRange(0, 3)) {
        case 0: return data.ConsumeIntegralInRange<std::uint64_t>(0, 16);
        case 1: return data.ConsumeIntegralInRange<std::uint64_t>(CalendarDate::max_day_count - 8,
                                                                   CalendarDate::max_day_count + 8);
        case 2: return data.ConsumeIntegralInRange<std::uint64_t>(0, 200'000'000);
        default: return data.ConsumeIntegral<std::uint64_t>();
    }
}

// Enum payloads are cast from whole bytes without a range test, so relative_to also meets values
// that name no enumerator. For those expected_resolution makes no prediction.
HumanDateExpr consume_expr(FuzzedDataProvider& data) {
    const auto byte = [&] { return data.ConsumeIntegral<std::uint8_t>(); };
    switch (data.ConsumeIntegralInRange(0, 4)) {
        case 0: return RelativeDay{static_cast<RelativeDayKind>(byte())};
        case 1: return InNDays{consume_count(data)};
        case 2: return ThisWeekWeekday{static_cast<DayOfWeek>(byte())};
        case 3: return NextWeekWeekday{static_cast<DayOfWeek>(byte())};
        default: {
            const std::uint8_t ordinal = byte();
            const auto weekday = static_cast<DayOfWeek>(byte());
            const auto month = static_cast<MonthOfYear>(byte());
            return OrdinalWeekdayOfMonth{ordinal, weekday, month};
        }
    }
}

// Which date a resolution must give, for payloads inside the enums; nullopt
// when the day count leaves the range.
struct Expected {
    // Exactly one outcome is set in each value built here: a range failure, an absence or a date.
    // The brace initialisers depend on this member order.
    bool range_failure = false;
    bool absent = false;
    std::optional<CalendarDate> date;
};

Expected by_adding(const CalendarDate& now, std::uint64_t count) {
    const std::optional<CalendarDate> date = checked_add(now, count);
    return date ? Expected{false, false, date} : Expected{true, false, std::nullopt};
}

// The calendar's weekday distance, held to the fuzzer's own weekdays: within
// a week each weekday comes once, so landing on the target makes it the first.
unsigned days_until(const CalendarDate& now, unsigned target) {
    // The distance is 0 when now already falls on the target. From Wednesday (2) to Monday (0) it
    // is 5. The target must be 0 to 6.
    const unsigned days = days_until_weekday(now.weekday(), static_cast<DayOfWeek>(target));
    FUZZ_CHECK(days < 7 && weekday_of(serial(now) + days) == target);
    return days;
}

// The n-th given weekday of the month, found by walking the month's days.
Expected nth_weekday_by_walking(std::int32_t year, unsigned month, unsigned weekday, unsigned n) {
    unsigned seen = 0;
    for (unsigned day = 1; day <= month_length(year, month); ++day) {
        const CalendarDate d = *CalendarDate::from_ymd(year, month, day);
        // The counter moves only on a matching weekday, because && stops before ++seen otherwise.
        // It is 1 at the first match, so n counts from one and an n of 0 is never found.
        if (static_cast<unsigned>(d.weekday()) == weekday && ++seen == n) return {false, false, d};
    }
    // The month ran out first, as with a fifth Monday in a month that has four.
    return {false, true, std::nullopt};
}

// An empty result means that no prediction is made, for a payload outside the enums; it does not
// mean that the date is absent.
std::optional<Expected> expected_resolution(const HumanDateExpr& expr, const CalendarDate& now) {
    if (const auto* e = std::get_if<RelativeDay>(&expr)) {
        const auto kind = static_cast<unsigned>(e->kind);
        if (kind > 2) return std::nullopt;
        // The kind's number doubles as the count of days to add: 0 is now itself, 1 and 2 go
        // through the range check in by_adding.
        return kind == 0 ? Expected{false, false, now} : by_adding(now, kind);
    }
    if (const auto* e = std::get_if<InNDays>(&expr)) return by_adding(now, e->count);
    if (const auto* e = std::get_if<ThisWeekWeekday>(&expr)) {
        const auto day = static_cast<unsigned>(e->weekday);
        if (day > 6) return std::nullopt;
        return by_adding(now, days_until(now, day));
    }
    if (const auto* e = std::get_if<NextWeekWeekday>(&expr)) {
        const auto day = static_cast<unsigned>(e->weekday);
        if (day > 6) return std::nullopt;
        // Always 7 to 13 days on: on a Wednesday, Wednesday gives 7 and Monday gives 5 + 7 = 12.
        return by_adding(now, days_until(now, day) + 7);
    }
    const auto& e = std::get<OrdinalWeekdayOfMonth>(expr);
    const auto day = static_cast<unsigned>(e.weekday);
    const auto month = static_cast<unsigned>(e.month);
    if (day > 6 || month > 11) return std::nullopt;
    // Ordinals count from zero, so 4 is the fifth. No month has a sixth of any weekday, as 31 days
    // hold at most five.
    if (e.ordinal > 4) return Expected{false, true, std::nullopt};
    // Month and ordinal are zero-based in the expression, while the walk takes both from one.
    return nth_weekday_by_walking(now.year(), month + 1, day, e.ordinal + 1u);
}

void check_resolution(const HumanDateExpr& expr, const CalendarDate& now) {
    const Resolution result = relative_to(expr, now);
    // A variant left without a value reports an index far above 2, so this rules that state out
    // too.
    FUZZ_CHECK(result.index() <= 2);
    if (const auto* date = std::get_if<CalendarDate>(&result)) check_date(*date);
    if (std::holds_alternative<Absent>(result))
        FUZZ_CHECK(std::holds_alternative<OrdinalWeekdayOfMonth>(expr));
    // An ordinal weekday never adds days, so it never leaves the range.
    if (std::holds_alternative<RangeFailure>(result))
        FUZZ_CHECK(!std::holds_alternative<OrdinalWeekdayOfMonth>(expr));

    const std::optional<Expected> expected = expected_resolution(expr, now);
    // The checks above hold for any payload; those below need a prediction.
    if (!expected) return;
    FUZZ_CHECK(std::holds_alternative<RangeFailure>(result) == expected->range_failure);
    FUZZ_CHECK(std::holds_alternative<Absent>(result) == expected->absent);
    if (expected->date) FUZZ_CHECK(std::get<CalendarDate>(result) == *expected->date);
}

// Resolution on civil parts gives the outcome of the day-count road, as parts,
// when the parts name a date; RangeFailure when they do not.
void check_civil_resolution(const HumanDateExpr& expr, const YearMonthDay& parts) {
    const CivilResolution civil = relative_to(expr, parts);
    const std::optional<CalendarDate> now = CalendarDate::from_ymd(parts.year, parts.month, parts.day);
    if (!now) {
        // This holds for ordinal expressions too, although they never give a RangeFailure from a
        // valid date.
        FUZZ_CHECK(std::holds_alternative<RangeFailure>(civil));
        return;
    }
    const Resolution result = relative_to(expr, *now);
    // Comparing indexes relies on both variants listing their outcomes in the same order.
    FUZZ_CHECK(civil.index() == result.index());
    if (const auto* date = std::get_if<CalendarDate>(&result))
        FUZZ_CHECK(std::get<YearMonthDay>(civil) == date->ymd());
}

void check_calendar(const CalendarDate& now, std::uint64_t a, std::uint64_t b) {
    check_date(now);
    const std::optional<CalendarDate> after_a = checked_add(now, a);
    if (after_a) {
        // The weekday moves on by the count, modulo 7.
        FUZZ_CHECK((static_cast<unsigned>(now.weekday()) + a % 7) % 7 ==
                   static_cast<unsigned>(after_a->weekday()));
        // Adding in two steps is adding the sum.
        const std::optional<CalendarDate> after_ab = checked_add(*after_a, b);
        // An unsigned sum that wraps comes out below a. A sum over max_day_count is left out as
        // well, since add_days refuses it in one step even where two smaller steps succeed.
        if (after_ab && a + b >= a && a + b <= CalendarDate::max_day_count)
            FUZZ_CHECK(now.add_days(a + b) == after_ab);
    }
    // The next day is the next in the month, or the first of the next month.
    if (const std::optional<CalendarDate> next = checked_add(now, 1)) {
        // Skipped on the last day of the range, where checked_add gives nothing.
        if (now.day() < month_length(now.year(), now.month())) {
            FUZZ_CHECK(next->year() == now.year() && next->month() == now.month() &&
                       next->day() == now.day() + 1);
        } else {
            FUZZ_CHECK(next->day() == 1);
            FUZZ_CHECK(now.month() == 12 ? next->month() == 1 && next->year() == now.year() + 1
                                         : next->month() == now.month() + 1 &&
                                               next->year() == now.year());
        }
    }
    FUZZ_CHECK(serial(now) >= first_serial && serial(now) <= last_serial);
}

void check_nth_weekday(FuzzedDataProvider& data) {
    const auto year = data.ConsumeIntegralInRange<std::int32_t>(CalendarDate::min_year - 1,
                                                                 CalendarDate::max_year + 1);
    const auto month = data.ConsumeIntegralInRange<unsigned>(0, 13);
    const auto weekday = data.ConsumeIntegralInRange<unsigned>(0, 6);
    const auto n = data.ConsumeIntegral<std::uint8_t>();
    const std::optional<CalendarDate> found =
        CalendarDate::nth_weekday_of_month(year, month, static_cast<DayOfWeek>(weekday), n);
    const bool month_exists = year >= CalendarDate::min_year && year <= CalendarDate::max_year &&
                              month >= 1 && month <= 12;
    // Leaving here also protects the walk, which dereferences from_ymd and so needs an existing
    // year and month.
    if (!month_exists || n == 0) {
        FUZZ_CHECK(!found);
        return;
    }
    const Expected expected = nth_weekday_by_walking(year, month, weekday, n);
    // Two empty optionals compare equal, so an n beyond the month's last such weekday must be
    // refused by the calendar as well.
    FUZZ_CHECK(found == expected.date);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    // The order of the consume calls decides what each input byte means, so changing it gives
    // saved inputs a different meaning. Exhausted data yields the lowest value of each range: an
    // empty input becomes 1 January of min_year.
    const CalendarDate now = consume_date(data);
    const HumanDateExpr expr = consume_expr(data);
    check_resolution(expr, now);
    const std::uint64_t a = consume_count(data);
    const std::uint64_t b = consume_count(data);
    check_calendar(now, a, b);
    check_nth_weekday(data);
    check_civil_resolution(expr, now.ymd());
    // These parts need not name a date, which reaches the refusal branch. Braces fix left-to-right
    // evaluation, so year, month and day are drawn in that order.
    check_civil_resolution(expr, {data.ConsumeIntegralInRange<std::int32_t>(CalendarDate::min_year - 1,
                                                                           CalendarDate::max_year + 1),
                                  data.ConsumeIntegralInRange<unsigned>(0, 13),
                                  data.ConsumeIntegralInRange<unsigned>(0, 32)});
    return 0;
}
