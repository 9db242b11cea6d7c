#pragma once
// Device information: the eleven text bytes of the reply.

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace co2 {

inline constexpr int kDeviceTextLength = 11;
using DeviceTextBytes = std::array<std::uint8_t, kDeviceTextLength>;

// Bytes 3 to 13 of the reply, or nothing when any of them is missing.
std::optional<DeviceTextBytes> deviceTextBytes(std::span<const std::uint8_t> reply);

} // namespace co2
