/*
 * Writes a tick's time of day, with month and day on a second line if asked, and tells whether two
 * moments differ in date.
 */
#include "core/trend_time_axis.h"

#include <cstdio>

namespace co2 {

bool axisShowsDates(const LocalDateTime &first, const LocalDateTime &last)
{
    return first.year != last.year || first.month != last.month || first.day != last.day;
}

std::string timeAxisLabel(const LocalDateTime &tick, bool withDate)
{
    // The dated label takes 14 characters and the terminator.
    char text[24];
    if (withDate)
        std::snprintf(text, sizeof text, "%02d:%02d:%02d\n%02d-%02d", tick.hour, tick.minute, tick.second, tick.month,
                      tick.day);
    else
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", tick.hour, tick.minute, tick.second);
    return text;
}

} // namespace co2
