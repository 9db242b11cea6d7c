#pragma once
// Device information: its request and the eleven text bytes of the reply.

#include "core/request.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace co2 {

inline constexpr int kDeviceTextLength = 11;
using DeviceTextBytes = std::array<std::uint8_t, kDeviceTextLength>;

// txtStationID rounded, 26 00 00 00 05, threshold 16; refused with the device address message
// when the rounded address is no byte.
RequestOrRefusal deviceInformationRequest(std::string_view station);

// Bytes 3 to 13 of the reply, or nothing when any of them is missing.
std::optional<DeviceTextBytes> deviceTextBytes(std::span<const std::uint8_t> reply);

} // namespace co2
