/*
 * Builds the session log's lines as strings and leaves writing them to the caller. Tool, port,
 * value and label pass through csvField(); the other fields are joined as they are. The order of
 * the fields must match text::kSessionLogHeader, because the log reader finds its columns by that
 * header.
 */
#include "core/session_log_format.h"

#include "core/convert.h"
#include "core/exchange_values.h"
#include "core/texts.h"

#include <cstdio>
#include <cstdlib>

namespace co2 {

namespace {

std::string hexBytes(std::span<const std::uint8_t> bytes)
{
    std::string text = echoText(bytes);
    if (!text.empty())
        text.pop_back(); // the echo's space after the last group
    return text;
}

// The characters a spreadsheet takes as the start of a formula (or, tab and CR, uses to hide one).
bool startsLikeAFormula(std::string_view text)
{
    return !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
}

} // namespace

std::string isoDateTime(const LocalDateTime &time)
{
    // The sign is printed by itself, so hours and minutes come from the magnitude: -210 minutes
    // gives -03:30, where a signed remainder would print a second minus.
    const int offset = std::abs(time.utcOffsetMinutes);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03d%c%02d:%02d", time.year, time.month, time.day,
                  time.hour, time.minute, time.second, time.millisecond, time.utcOffsetMinutes < 0 ? '-' : '+',
                  offset / 60, offset % 60);
    return text;
}

std::string csvField(std::string_view text)
{
    // The apostrophe goes in before the test for quoting, so a text =1,2 ends up as "'=1,2" with
    // the quotes outermost.
    const std::string field = startsLikeAFormula(text) ? "'" + std::string(text) : std::string(text);
    if (field.find_first_of(",\"\r\n") == std::string::npos)
        return field;
    std::string quoted = "\"";
    for (const char c : field) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::string millisecondsText(std::chrono::nanoseconds time)
{
    // 1234567 ns are 1.234567 ms and come out as 1.2.
    return formatFixed(static_cast<double>(time.count()) / 1e6, 1);
}

std::string sessionLogHeader()
{
    return std::string(text::kSessionLogHeader) + "\r\n";
}

std::string sessionLogContextRow(const SessionContext &context, const LocalDateTime &start)
{
    // Mark and tool are quoted as one field; once unquoted it still starts with the mark, by which
    // readSessionLog() knows the row.
    std::string row = csvField(std::string(1, kContextRowMark) + ' ' + context.tool);
    for (const std::string &field :
         {isoDateTime(start), std::string(text::kLogPortKey), csvField(context.port), std::string(text::kLogRateKey),
          std::to_string(context.baud), std::string(text::kLogAddressKey), std::to_string(context.address)})
        row += ',' + field;
    return row + ",,\r\n"; // the address and label columns of the exchanges' rows
}

std::string sessionLogRow(const Exchange &exchange, const LocalDateTime &time, std::int64_t msSinceStart,
                          std::string_view value, std::string_view toolMark, std::string_view label)
{
    const std::string_view name = requestName(exchange);
    std::string row = isoDateTime(time);
    // The date and these nine fields make ten. A missing request kind, request, response time or
    // address stays as an empty field, so that the later columns keep their place.
    for (const std::string &field :
         {std::to_string(msSinceStart), name.empty() ? std::string{} : std::string(toolMark) + std::string(name),
          exchange.asked() ? hexBytes(exchange.request) : std::string{}, hexBytes(exchange.reply),
          std::string(verdictText(exchange.verdict)),
          exchange.responseTime ? millisecondsText(*exchange.responseTime) : std::string{}, csvField(value),
          exchange.asked() ? std::to_string(exchange.request[0]) : std::string{}, csvField(label)})
        row += ',' + field;
    return row + "\r\n";
}

} // namespace co2
