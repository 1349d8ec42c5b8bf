// Resolution of each kind of expression against the reference date.
#include <cstdint>
#include <optional>

#include "quandora/resolve.hpp"

namespace quandora {
namespace {

// A failed day addition can only mean the result left the calendar's range.
Resolution added(CalendarDate now, std::uint64_t count) {
    const std::optional<CalendarDate> date = now.add_days(count);
    if (!date) return RangeFailure{};
    return *date;
}

struct Resolver {
    CalendarDate now;

    Resolution operator()(const RelativeDay& e) const {
        if (e.kind == RelativeDayKind::Today) return now;
        return added(now, static_cast<std::uint64_t>(e.kind));
    }
    Resolution operator()(const InNDays& e) const { return added(now, e.count); }
    Resolution operator()(const ThisWeekWeekday& e) const {
        return added(now, days_until_weekday(now.weekday(), e.weekday));
    }
    Resolution operator()(const NextWeekWeekday& e) const {
        return added(now, days_until_weekday(now.weekday(), e.weekday) + 7);
    }
    // Always the month of the reference year, even when it already lies in
    // the past. The ordinal becomes n in 8-bit arithmetic, as stored.
    Resolution operator()(const OrdinalWeekdayOfMonth& e) const {
        const auto n = static_cast<std::uint8_t>(e.ordinal + 1);
        const unsigned month = static_cast<unsigned>(e.month) + 1;
        const std::optional<CalendarDate> date =
            CalendarDate::nth_weekday_of_month(now.year(), month, e.weekday, n);
        if (!date) return Absent{};
        return *date;
    }
};

}  // namespace

Resolution relative_to(const HumanDateExpr& expr, CalendarDate now) {
    return std::visit(Resolver{now}, expr);
}

}  // namespace quandora
