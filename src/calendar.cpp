// Compile-time checks of the calendar's conversions, which are inline in the
// header.
#include "quandora/calendar.hpp"

#include <cstdint>

namespace quandora {

static_assert(calendar_detail::days_from_civil(1970, 1, 1) == 0);
static_assert(calendar_detail::civil_from_days(-1).year == 1969 &&
              calendar_detail::civil_from_days(-1).day == 31);

}  // namespace quandora
