#include "ops/parameters.h"

#include "core/convert.h"

#include <cmath>

namespace co2 {

std::variant<ValueRefused, float> preparedParameterValue(std::string_view text, int row)
{
    const ValueRefused refused{"你输入的值有误!"};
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
    return x;
}

std::optional<std::string> decodeParameter(std::span<const std::uint8_t> reply, int paramIndex)
{
    if (reply.size() < 5 || paramIndex < 0 || paramIndex >= kParameterRows)
        return std::nullopt;
    const int value = reply[3] * 256 + reply[4];
    if (paramIndex == 0)
        return formatFixed(value / 10000.0, 4);
    return plainInteger(value);
}

} // namespace co2
