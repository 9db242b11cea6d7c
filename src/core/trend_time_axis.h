#pragma once
// The trend's time axis labels each tick with its time of day while everything shown lies within
// one date; once it shows more than one (a run across midnight, days of readings) each label
// carries its date beneath, so that 00:10 after 23:50 reads as the next day.

#include "core/local_date_time.h"

#include <string>

namespace co2 {

bool axisShowsDates(const LocalDateTime &first, const LocalDateTime &last);
// "23:59:30", or with its date "23:59:30\n12-31".
std::string timeAxisLabel(const LocalDateTime &tick, bool withDate);

} // namespace co2
