#pragma once
// A local date and time as the caller's time zone gives it.

namespace co2 {

struct LocalDateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;
    int utcOffsetMinutes = 0;
};

} // namespace co2
