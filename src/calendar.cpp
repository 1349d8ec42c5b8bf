// The calendar's less frequent queries; the conversions between day counts and
// civil dates are inline in the header.
#include "quandora/calendar.hpp"

#include <cstdint>

namespace quandora {

static_assert(calendar_detail::days_from_civil(1970, 1, 1) == 0);
static_assert(calendar_detail::civil_from_days(-1).year == 1969 &&
              calendar_detail::civil_from_days(-1).day == 31);

std::optional<CalendarDate> CalendarDate::nth_weekday_of_month(std::int32_t year, unsigned month,
                                                               DayOfWeek weekday, std::uint8_t n) {
    if (n == 0) return std::nullopt;
    const auto first = from_ymd(year, month, 1);
    if (!first) return std::nullopt;
    const unsigned offset =
        days_until_weekday(calendar_detail::weekday_of_days(first->days_), weekday);
    const unsigned day = 7 * (n - 1u) + offset + 1;
    if (day > calendar_detail::days_in_month(year, month)) return std::nullopt;
    return CalendarDate(first->days_ + (day - 1));
}

}  // namespace quandora
