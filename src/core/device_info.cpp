/*
 * Builds the device information request from the station text and cuts the text bytes out of its
 * reply, judging the reply by length alone.
 */
#include "core/device_info.h"

#include "core/convert.h"
#include "core/texts.h"

#include <algorithm>

namespace co2 {

RequestOrRefusal deviceInformationRequest(std::string_view station)
{
    const std::optional<std::uint8_t> address = byteFromRounded(station);
    if (!address)
        return Refusal{text::kBadStation};
    return Request{DeviceInformation, {*address, 0x26, 0x00, 0x00, 0x00, 0x05}, 16};
}

std::optional<DeviceTextBytes> deviceTextBytes(std::span<const std::uint8_t> reply)
{
    constexpr std::size_t first = 3;
    // Bytes 3 to 13 need 14 in all; subspan must not reach past the reply's end.
    if (reply.size() < first + kDeviceTextLength)
        return std::nullopt;
    DeviceTextBytes text{};
    std::ranges::copy(reply.subspan(first, kDeviceTextLength), text.begin());
    return text;
}

} // namespace co2
