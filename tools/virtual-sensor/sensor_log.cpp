/*
 * Writes a bus exchange as one line of text and reads such a line back. exchangeText joins the hex
 * bytes, fault names and answering address with fixed labels, and timeOfDayText makes the time
 * stamp that parseExchange expects in front of them. Parsing cuts the line at the same labels and
 * gives nullopt as soon as a part doesn't fit.
 */
#include "sensor_log.h"

#include "core/frame.h"

#include <charconv>
#include <cstdio>

namespace co2::sensor {

namespace {

// Writer and parser share these labels, spaces included, so a changed label makes lines written
// earlier unreadable.
constexpr std::string_view kRequest = "request ";
constexpr std::string_view kReply = " | reply ";
constexpr std::string_view kFault = " | fault ";
constexpr std::string_view kDevice = " | device ";
constexpr std::string_view kCollision = " | collision ";

// Digits of a fixed width at text[at...]; -1 when they are not all there.
int fixedNumber(std::string_view text, std::size_t at, std::size_t width)
{
    int value = 0;
    if (at + width > text.size())
        return -1;
    const auto [end, error] = std::from_chars(text.data() + at, text.data() + at + width, value);
    // The end must be reached as well, so "1:" isn't taken as the number 1 at width 2.
    return error == std::errc() && end == text.data() + at + width ? value : -1;
}

std::optional<Bytes> bytesOfHex(std::string_view text)
{
    Bytes bytes;
    // A dash stands for no bytes and gives an empty vector, unlike nullopt, which means the text
    // is malformed.
    if (text == "-")
        return bytes;
    // Each step covers two digits and a separator: in "FA 25" the bytes start at 0 and 3.
    for (std::size_t at = 0; at < text.size(); at += 3) {
        std::uint8_t value = 0;
        // The min keeps the end inside the text; a lone last digit then stops short of at + 2 and
        // is rejected.
        const auto [end, error] = std::from_chars(text.data() + at, text.data() + std::min(at + 2, text.size()), value,
                                                  16);
        if (error != std::errc() || end != text.data() + at + 2 || (at + 2 < text.size() && text[at + 2] != ' '))
            return std::nullopt;
        bytes.push_back(value);
    }
    if (bytes.empty())
        return std::nullopt;
    return bytes;
}

} // namespace

std::string hexText(std::span<const std::uint8_t> bytes)
{
    if (bytes.empty())
        return "-";
    return receiveText(bytes).substr(1);
}

std::string exchangeText(std::span<const std::uint8_t> request, std::span<const std::uint8_t> reply,
                         std::string_view faults, std::optional<Answerer> answeredBy)
{
    std::string text = std::string(kRequest) + hexText(request) + std::string(kReply) + hexText(reply)
        + std::string(kFault) + std::string(faults);
    if (!answeredBy)
        return text + std::string(kDevice) + "-";
    return text + std::string(answeredBy->collision ? kCollision : kDevice) + std::to_string(answeredBy->address);
}

std::string timeOfDayText(int timeOfDayMs)
{
    char text[32];
    // For example, 3723004 gives 01:02:03.004.
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", timeOfDayMs / 3600000, timeOfDayMs / 60000 % 60,
                  timeOfDayMs / 1000 % 60, timeOfDayMs % 1000);
    return text;
}

std::optional<LoggedExchange> parseExchange(std::string_view line)
{
    // "HH:MM:SS.mmm " then the exchange.
    const int hours = fixedNumber(line, 0, 2), minutes = fixedNumber(line, 3, 2), seconds = fixedNumber(line, 6, 2),
              millis = fixedNumber(line, 9, 3);
    // The size test stands before the indexing, so a short line is rejected without reading past
    // its end.
    if (hours < 0 || minutes < 0 || seconds < 0 || millis < 0 || line.size() < 13 || line[2] != ':' || line[5] != ':'
        || line[8] != '.' || line[12] != ' ')
        return std::nullopt;
    std::string_view rest = line.substr(13);
    if (!rest.starts_with(kRequest))
        return std::nullopt;
    rest.remove_prefix(kRequest.size());
    const std::size_t replyAt = rest.find(kReply);
    const std::size_t faultAt = rest.find(kFault);
    // The order matters because the reply's length below is an unsigned difference that would wrap
    // if the fault label came first.
    if (replyAt == std::string_view::npos || faultAt == std::string_view::npos || faultAt < replyAt)
        return std::nullopt;
    const auto request = bytesOfHex(rest.substr(0, replyAt));
    const auto reply = bytesOfHex(rest.substr(replyAt + kReply.size(), faultAt - replyAt - kReply.size()));
    if (!request || !reply)
        return std::nullopt;
    std::string_view faults = rest.substr(faultAt + kFault.size());
    std::optional<Answerer> answeredBy;
    // The address part sits behind the fault names, so it is read and then cut off. A line with
    // neither label is still accepted, with no answerer.
    for (const std::string_view part : {kDevice, kCollision}) {
        const std::size_t partAt = faults.find(part);
        if (partAt == std::string_view::npos)
            continue;
        const std::string_view number = faults.substr(partAt + part.size());
        unsigned address = 0;
        const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), address);
        // The number has to fill the rest of the line and fit one byte; a dash means that nobody
        // answered.
        if (number != "-" && (error != std::errc() || end != number.data() + number.size() || address > 255))
            return std::nullopt;
        if (number != "-")
            answeredBy = Answerer{static_cast<std::uint8_t>(address), part == kCollision};
        faults = faults.substr(0, partAt);
    }
    // The reverse of timeOfDayText: 01:02:03.004 becomes 3723004.
    return LoggedExchange{((hours * 60 + minutes) * 60 + seconds) * 1000 + millis, *request, *reply,
                          std::string(faults), answeredBy};
}

} // namespace co2::sensor
