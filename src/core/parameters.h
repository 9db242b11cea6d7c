#pragma once
// Calibration parameters: the read request, the checked value of a write and its request, and the
// parameter decoder.

#include "core/request.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace co2 {

inline constexpr int kParameterRows = 3;

// Register row + 4, count 1, threshold 7: txtStationID integer part, txtFunID rounded, 0,
// register, 0, 1. A byte its conversion cannot form is sent as 0.
RequestOrRefusal parameterReadRequest(std::string_view station, std::string_view function, int row);
// The value, in single precision throughout: x from the text; refused outside -65535..65535 (row 0
// also above 5); row 0 x *= 10000; x < 0: x += 65536; refused when n = x rounded (halves to even)
// falls outside 0..65535 or the text is not a number. Then the device address: refused with its
// message when txtStationID's integer part is no byte. The request: function 6, register
// 0x0A00 + row + 4, bytes 4 and 5 = n / 256 and n % 256; threshold 6.
RequestOrRefusal parameterWriteRequest(std::string_view station, int row, std::string_view valueText);

// A register value in its row's form: row 0 value / 10000 "#0.0000", rows 1 and 2 plain integer.
// Nothing when the row does not exist.
std::optional<std::string> parameterText(int row, int value);

// Text for txtsetValue(paramIndex): parameterText of byte3 * 256 + byte4. Nothing when bytes 3 and
// 4 are missing or the row does not exist.
std::optional<std::string> decodeParameter(std::span<const std::uint8_t> reply, int paramIndex);

} // namespace co2
