#include "core/parameters.h"

#include "core/convert.h"
#include "core/operations.h"
#include "core/texts.h"

#include <cmath>

namespace co2 {

namespace {

// n, the value the write sends, or nothing when the text is refused.
std::optional<std::uint16_t> writtenValue(std::string_view text, int row)
{
    const std::nullopt_t refused = std::nullopt;
    const std::optional<double> number = readNumber(text);
    // Far outside the accepted range: refused before it is narrowed to single precision.
    if (!number || std::fabs(*number) > 1e6)
        return refused;
    float x = static_cast<float>(*number);
    if (x > 65535.0f || x < -65535.0f)
        return refused;
    if (row == 0) {
        if (x > 5.0f)
            return refused;
        x = x * 10000.0f;
    }
    if (x < 0.0f)
        x = x + 65536.0f;
    // A value just below zero rounds to 65536, one below -65536 after scaling stays negative.
    const double n = rounded(x);
    if (n < 0 || n > 65535)
        return refused;
    return static_cast<std::uint16_t>(n);
}

// Request bytes 2 and 3: the row's register by its kind's rule.
std::array<std::uint8_t, 2> registerBytes(CmdKind kind, int row)
{
    const std::uint16_t number = operationOf(kind).rows->registerOf(row);
    return {static_cast<std::uint8_t>(number >> 8), static_cast<std::uint8_t>(number & 0xFF)};
}

} // namespace

RequestOrRefusal parameterReadRequest(std::string_view station, std::string_view function, int row)
{
    const auto [high, low] = registerBytes(ParameterRead, row);
    return Request{ParameterRead,
                   {byteFromIntegerPart(station).value_or(0), byteFromRounded(function).value_or(0), high, low, 0x00,
                    0x01},
                   7};
}

RequestOrRefusal parameterWriteRequest(std::string_view station, int row, std::string_view valueText)
{
    const std::optional<std::uint16_t> n = writtenValue(valueText, row);
    if (!n)
        return Refusal{text::kBadParameterValue};
    const std::optional<std::uint8_t> address = byteFromIntegerPart(station);
    if (!address)
        return Refusal{text::kBadStation};
    const auto [high, low] = registerBytes(ParameterWrite, row);
    return Request{ParameterWrite,
                   {*address, 0x06, high, low, static_cast<std::uint8_t>(*n / 256),
                    static_cast<std::uint8_t>(*n % 256)},
                   6};
}

std::optional<std::string> parameterText(int row, int value)
{
    if (row < 0 || row >= kParameterRows)
        return std::nullopt;
    if (row == 0)
        return formatFixed(value / 10000.0, 4);
    return plainInteger(value);
}

std::optional<std::string> decodeParameter(std::span<const std::uint8_t> reply, int paramIndex)
{
    if (reply.size() < 5)
        return std::nullopt;
    return parameterText(paramIndex, reply[3] * 256 + reply[4]);
}

} // namespace co2
