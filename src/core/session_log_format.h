#pragma once
// The session log's CSV: a header and one row per judged exchange (unasked bytes with neither
// request kind nor request), RFC 4180 quoting, CRLF line ends. The file starts with a UTF-8 byte-order mark so that
// spreadsheets pick the encoding.

#include "core/exchange_observer.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace co2 {

inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// A local date and time as the caller's time zone gives it.
struct LocalDateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;
    int utcOffsetMinutes = 0;
};

// ISO 8601 with milliseconds and the UTC offset: "2026-12-31T11:02:03.456+08:00".
std::string isoDateTime(const LocalDateTime &time);

// The field as it stands, or quoted (inner quotes doubled) when it holds a comma, quote or line end.
// A text starting with = + - @, tab or CR gets a leading ' so that a spreadsheet shows it as text
// rather than computing it as a formula.
std::string csvField(std::string_view text);

// A time in milliseconds with one decimal and a decimal point whatever the locale: a decimal
// comma would add a field.
std::string millisecondsText(std::chrono::nanoseconds time);

std::string sessionLogHeader();
// time: when the request was written; msSinceStart: since the log was opened; value: the decoded
// value as text (see decodedValue); then the request's address (none for unasked bytes) and the
// label a tool gives that address.
std::string sessionLogRow(const Exchange &exchange, const LocalDateTime &time, std::int64_t msSinceStart,
                          std::string_view value, std::string_view label = {});

} // namespace co2
