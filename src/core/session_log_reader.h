#pragma once
// A session log read back, as the trend window's 打开记录… shows it: the readings (valid replies
// to a measurement query, as the live trend takes them) at their reply's time, and the link's
// counts from every row's verdict and response time.
//
// Lines before the header are passed over, and so are the context rows after it (their first
// field starts with '#'); the header is known by its columns, which may stand among others. Every
// other line must be a row of as many fields, RFC 4180 quoting (a quoted field may hold line
// ends), CRLF or LF line ends. The sensor finder's rows (marked before their request kind) are
// read but not counted: its probes went on a line of its own, as the live trend does not count
// them either.
//
// The rows are spaced by their milliseconds since the log started, as the log kept them by the
// monotonic clock; a context row between rows, or a row whose milliseconds go back, starts a log
// continued later, placed after the one before by the wall clock.

#include "core/link_quality.h"
#include "core/trend_store.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace co2 {

struct SessionLogHistory {
    TrendStore trend;
    LinkQuality quality;
    std::uint64_t rows = 0, requests = 0, lateReplies = 0; // the window's exchanges
};

struct SessionLogError {
    std::size_t line = 0; // of the file, from 1; 0 when no line is the header
    std::string reason; // for the user, naming the line
};

// content: the file as it is, with or without its byte-order mark.
std::variant<SessionLogHistory, SessionLogError> readSessionLog(std::string_view content);

// Milliseconds since the epoch of a time as the log writes it ("2026-12-31T11:02:03.456+08:00");
// nothing when it is not one.
std::optional<std::int64_t> epochMsOfIsoDateTime(std::string_view text);

} // namespace co2
