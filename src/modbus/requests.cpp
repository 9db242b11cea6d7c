/*
 * Builds the six request bytes, mostly from texts, together with the kind and the receive
 * threshold. A conversion that fails leaves its byte empty instead of stopping the build, so a
 * caller asks complete() before relying on all six.
 */
#include "modbus/requests.h"

#include "core/convert.h"

#include <algorithm>

namespace co2 {

bool Request::complete() const
{
    return std::ranges::all_of(bytes, [](const std::optional<std::uint8_t>& b) { return b.has_value(); });
}

namespace {

// Row 0 is register 4; rows up to 251 fit the byte.
std::uint8_t registerOfRow(int row) { return static_cast<std::uint8_t>(row + 4); }

} // namespace

Request measurementQuery(std::string_view station, std::string_view function,
                         std::string_view start, std::string_view count)
{
    Request request{MeasurementQuery,
                    {byteFromIntegerPart(station), byteFromRounded(function), 0x00, byteFromIntegerPart(start),
                     0x00, byteFromIntegerPart(count)}};
    // A count of 2 gives 9; the largest byte, 255, gives 515, well within 16 bits.
    request.threshold = static_cast<std::int16_t>(request.bytes[5].value_or(0) * 2 + 5);
    return request;
}

Request parameterRead(std::string_view station, std::string_view function, int row)
{
    return {ParameterRead,
            {byteFromIntegerPart(station), byteFromRounded(function), 0x00, registerOfRow(row), 0x00, 0x01},
            7};
}

Request parameterWrite(std::string_view station, int row, float x)
{
    // Both stay empty when x has no 32-bit integer, which leaves the request incomplete.
    std::optional<std::uint8_t> high;
    std::optional<std::uint8_t> low;
    if (const std::optional<std::int32_t> n = toInt32(x)) {
        // An x of 1000 gives 3 and 232.
        high = toByte(*n / 256); // integer division and remainder truncate toward zero
        low = toByte(*n % 256);
    }
    return {ParameterWrite, {byteFromIntegerPart(station), 0x06, 0x0A, registerOfRow(row), high, low}, 6};
}

Request addressRead() { return {AddressRequest, {0xFA, 0x25, 0x02, 0x00, 0x00, 0x01}, 6}; }

Request addressChange(std::string_view present, std::string_view target)
{
    return {AddressRequest,
            {byteFromIntegerPart(present), 0x06, 0x0B, 0x00, 0x00, byteFromIntegerPart(target)},
            6};
}

Request deviceInformation(std::string_view station)
{
    // The station is rounded here, while the other requests take its integer part: 2.7 becomes 3
    // here and 2 there.
    return {DeviceInformation, {byteFromRounded(station), 0x26, 0x00, 0x00, 0x00, 0x05}, 16};
}

} // namespace co2
