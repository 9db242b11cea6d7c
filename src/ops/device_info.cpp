/*
 * Cuts the device text out of a reply; with three bytes ahead of it, a reply needs at least 14
 * bytes.
 */
#include "ops/device_info.h"

#include <algorithm>

namespace co2 {

std::optional<DeviceTextBytes> deviceTextBytes(std::span<const std::uint8_t> reply)
{
    constexpr std::size_t first = 3;
    if (reply.size() < first + kDeviceTextLength)
        return std::nullopt;
    DeviceTextBytes text{};
    std::ranges::copy(reply.subspan(first, kDeviceTextLength), text.begin());
    return text;
}

} // namespace co2
