/*
 * Reads a baud rate out of a settings text and builds such a text from a rate. The parser splits
 * at the first comma, compares the rest with two fixed endings and looks the number up in a table,
 * so spaces or other parameters are refused.
 */
#include "core/line_settings.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace co2 {

namespace {

// The rates the communications control offers; others are refused.
constexpr std::array<std::int32_t, 15> supportedRates{110,   300,   600,   1200,  2400,   4800,   9600,  14400,
                                                      19200, 38400, 56000, 57600, 115200, 128000, 256000};

// Parity letter in either case, as programs commonly write "9600,n,8,1".
constexpr std::string_view lineSuffixUpper = ",N,8,1";
constexpr std::string_view lineSuffixLower = ",n,8,1";

} // namespace

std::optional<std::int32_t> parseLineSettings(std::string_view settings)
{
    const auto comma = settings.find(',');
    if (comma == std::string_view::npos || comma == 0)
        return std::nullopt;
    const std::string_view suffix = settings.substr(comma);
    if (suffix != lineSuffixUpper && suffix != lineSuffixLower)
        return std::nullopt;

    const std::string_view digits = settings.substr(0, comma);
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::int32_t rate = 0;
    // A number too large for 32 bits comes back as an error and is refused instead of wrapping.
    // Leading zeros pass: "09600" gives 9600.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), rate);
    if (error != std::errc{} || end != digits.data() + digits.size())
        return std::nullopt;
    if (std::find(supportedRates.begin(), supportedRates.end(), rate) == supportedRates.end())
        return std::nullopt;
    return rate;
}

// The rate is not checked here: one outside the table gives a text that parseLineSettings refuses.
std::string lineSettingsFor(std::int32_t baud)
{
    return std::to_string(baud) + std::string(lineSuffixUpper);
}

} // namespace co2
