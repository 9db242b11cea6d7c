#include "sensor_log.h"

#include "core/frame.h"

#include <charconv>
#include <cstdio>

namespace co2::sensor {

namespace {

constexpr std::string_view kRequest = "request ";
constexpr std::string_view kReply = " | reply ";
constexpr std::string_view kFault = " | fault ";

// Digits of a fixed width at text[at...]; -1 when they are not all there.
int fixedNumber(std::string_view text, std::size_t at, std::size_t width)
{
    int value = 0;
    if (at + width > text.size())
        return -1;
    const auto [end, error] = std::from_chars(text.data() + at, text.data() + at + width, value);
    return error == std::errc() && end == text.data() + at + width ? value : -1;
}

std::optional<Bytes> bytesOfHex(std::string_view text)
{
    Bytes bytes;
    if (text == "-")
        return bytes;
    for (std::size_t at = 0; at < text.size(); at += 3) {
        std::uint8_t value = 0;
        const auto [end, error] = std::from_chars(text.data() + at, text.data() + std::min(at + 2, text.size()), value, 16);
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
                         std::string_view faults)
{
    return std::string(kRequest) + hexText(request) + std::string(kReply) + hexText(reply) + std::string(kFault)
        + std::string(faults);
}

std::string timeOfDayText(int timeOfDayMs)
{
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", timeOfDayMs / 3600000, timeOfDayMs / 60000 % 60,
                  timeOfDayMs / 1000 % 60, timeOfDayMs % 1000);
    return text;
}

std::optional<LoggedExchange> parseExchange(std::string_view line)
{
    // "HH:MM:SS.mmm " then the exchange.
    const int hours = fixedNumber(line, 0, 2), minutes = fixedNumber(line, 3, 2), seconds = fixedNumber(line, 6, 2),
              millis = fixedNumber(line, 9, 3);
    if (hours < 0 || minutes < 0 || seconds < 0 || millis < 0 || line.size() < 13 || line[2] != ':'
        || line[5] != ':' || line[8] != '.' || line[12] != ' ')
        return std::nullopt;
    std::string_view rest = line.substr(13);
    if (!rest.starts_with(kRequest))
        return std::nullopt;
    rest.remove_prefix(kRequest.size());
    const std::size_t replyAt = rest.find(kReply);
    const std::size_t faultAt = rest.find(kFault);
    if (replyAt == std::string_view::npos || faultAt == std::string_view::npos || faultAt < replyAt)
        return std::nullopt;
    const auto request = bytesOfHex(rest.substr(0, replyAt));
    const auto reply = bytesOfHex(rest.substr(replyAt + kReply.size(), faultAt - replyAt - kReply.size()));
    if (!request || !reply)
        return std::nullopt;
    return LoggedExchange{((hours * 60 + minutes) * 60 + seconds) * 1000 + millis, *request, *reply,
                    std::string(rest.substr(faultAt + kFault.size()))};
}

} // namespace co2::sensor
