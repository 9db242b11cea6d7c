#pragma once
// Device address: the address read, the checked address change and the address decoder.

#include "core/request.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace co2 {

// FA 25 02 00 00 01, threshold 6.
Request addressReadRequest();

// Present address (txtSetID(0)) must be numeric text whose integer part is 0..255; target
// (txtSetID(1)) numeric text with integer part 0..249. The first failing test refuses. Order:
// present not numeric, target not numeric, target above 249 (the 1-249 message), present outside
// 0..255 ("你输入的原设备地址有误，正确值范围为0-255!"), target negative (the 1-249 message).
// Otherwise present, 06, 0B 00, 00, target (integer parts); threshold 6.
RequestOrRefusal addressChangeRequest(std::string_view present, std::string_view target);

// Text for txtSetID(0) and txtStationID: byte 3 as a plain integer; for the standard echo of an
// address change (function 6, register 0x0B00 in bytes 1..3) the new address from byte 5.
// Nothing when the needed byte is missing.
std::optional<std::string> decodeAddress(std::span<const std::uint8_t> reply);

} // namespace co2
