#pragma once
// The session log's CSV: a header and one row per judged exchange (unasked bytes with neither
// request kind nor request), RFC 4180 quoting, CRLF line ends. The file starts with a UTF-8 byte-order mark so that
// spreadsheets pick the encoding.
//
// Every row has the header's ten fields. Right after the header, and again where a later run
// continues the file, comes a context row whose first field starts with '#':
//
//   # co2tool 1.0,2026-12-31T11:02:03.456+08:00,端口,COM3,波特率,19200,地址,1,,
//
// (the tool and its version, when the log started, then key and value of the window's port, baud
// rate and bus address, two fields left empty). A reader of the exchanges skips every row whose first field starts with
// '#': a data row's first field is always a date. Rows of the sensor finder's probes carry
// "查找传感器/" before their request kind ("查找传感器/读地址").

#include "core/exchange_observer.h"
#include "core/local_date_time.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace co2 {

inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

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

// What the context row records: the window's settings when the log (or one of its files) starts.
struct SessionContext {
    std::string tool; // "co2tool 1.0"
    std::string port; // "COM3"
    std::int32_t baud = 0;
    int address = 0;
};
inline constexpr char kContextRowMark = '#';
std::string sessionLogContextRow(const SessionContext &context, const LocalDateTime &start);
// time: when the request was written; msSinceStart: since the log was opened; value: the decoded
// value as text (see decodedValue); then the request's address (none for unasked bytes) and the
// label a tool gives that address. A row of another tool's own probe (the sensor finder's) has its
// mark before the request kind.
std::string sessionLogRow(const Exchange &exchange, const LocalDateTime &time, std::int64_t msSinceStart,
                          std::string_view value, std::string_view toolMark = {}, std::string_view label = {});

} // namespace co2
