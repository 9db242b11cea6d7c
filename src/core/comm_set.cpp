/*
 * Reads and writes the port and rate pair of the settings file; both numbers pass through a 16-bit
 * range check when read.
 */
#include "core/comm_set.h"

#include "core/convert.h"

namespace co2 {

namespace {

constexpr std::string_view kFieldEnds = ",\r\n";

std::optional<std::int16_t> fieldValue(std::string_view field)
{
    const std::optional<double> number = readNumber(field);
    // A rate of 38400 exceeds 32767, so it gives nothing and the whole setting is refused.
    return number ? toInt16(*number) : std::nullopt;
}

} // namespace

std::optional<CommSetting> parseCommSet(std::string_view content)
{
    const std::size_t firstEnd = content.find_first_of(kFieldEnds);
    if (firstEnd == std::string_view::npos)
        return std::nullopt; // no second field
    const std::optional<std::int16_t> port = fieldValue(content.substr(0, firstEnd));

    std::size_t secondBegin = firstEnd + 1;
    if (content.substr(firstEnd, 2) == "\r\n")
        ++secondBegin; // a line end ends the first field as a comma does
    const std::string_view rest = content.substr(secondBegin);
    // Without a further field end the rest of the text is the rate, so a missing final line end
    // does no harm.
    const std::optional<std::int16_t> rate = fieldValue(rest.substr(0, rest.find_first_of(kFieldEnds)));

    if (!port || !rate)
        return std::nullopt;
    return CommSetting{*port, *rate};
}

std::string formatCommSet(std::int16_t port, std::int16_t rate)
{
    return plainInteger(port) + "," + plainInteger(rate) + "\r\n";
}

} // namespace co2
