#pragma once
// Calibration parameters: preparing a written value and the parameter decoder.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace co2 {

inline constexpr int kParameterRows = 3;

struct ValueRefused {
    std::string message; // "你输入的值有误!"
};

// Single precision throughout: x from the text; refused outside -65535..65535 (row 0 also above 5);
// row 0 x *= 10000; x < 0: x += 65536; refused when n = x rounded falls outside 0..65535 or the
// text is not a number. Returns x, ready for parameterWrite().
std::variant<ValueRefused, float> preparedParameterValue(std::string_view text, int row);

// Text for txtsetValue(paramIndex): value = byte3 * 256 + byte4; row 0 value / 10000 "#0.0000",
// rows 1 and 2 plain integer. Nothing when bytes 3 and 4 are missing or the row does not exist.
std::optional<std::string> decodeParameter(std::span<const std::uint8_t> reply, int paramIndex);

} // namespace co2
