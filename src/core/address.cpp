/*
 * Builds the requests that read and change a sensor's address, and takes the address out of the
 * reply to either. Input that cannot be used comes back as a refusal with its text.
 */
#include "core/address.h"

#include "core/convert.h"
#include "core/texts.h"

namespace co2 {

Request addressReadRequest()
{
    return {AddressRequest, {0xFA, 0x25, 0x02, 0x00, 0x00, 0x01}, 6};
}

RequestOrRefusal addressChangeRequest(std::string_view present, std::string_view target)
{
    const std::optional<double> presentAddress = readNumber(present);
    if (!presentAddress)
        return Refusal{text::kBadPresentAddress};
    const std::optional<double> targetAddress = readNumber(target);
    if (!targetAddress)
        return Refusal{text::kBadTargetAddress};
    const double newAddress = integerPart(*targetAddress);
    // The order of the checks picks the message: target 250 with present 300 reports the target,
    // target -1 with present 300 the present address. The fraction is already gone, so 249.9
    // passes as 249.
    if (newAddress > 249)
        return Refusal{text::kTargetAddressOutOfRange};
    // Neither address may fail its conversion to a byte; the present one is formed first.
    const double oldAddress = integerPart(*presentAddress);
    if (oldAddress < 0 || oldAddress > 255)
        return Refusal{text::kPresentAddressOutOfRange};
    if (newAddress < 0)
        return Refusal{text::kTargetAddressOutOfRange};
    return Request{AddressRequest,
                   {static_cast<std::uint8_t>(oldAddress), 0x06, 0x0B, 0x00, 0x00,
                    static_cast<std::uint8_t>(newAddress)},
                   6};
}

std::optional<std::string> decodeAddress(std::span<const std::uint8_t> reply)
{
    // The echo of a change carries the new address in byte 5, a read reply in byte 3.
    const bool echoOfChange = reply.size() >= 6 && reply[1] == 0x06 && reply[2] == 0x0B && reply[3] == 0x00;
    if (echoOfChange)
        return plainInteger(reply[5]);
    if (reply.size() < 4)
        return std::nullopt;
    return plainInteger(reply[3]);
}

} // namespace co2
