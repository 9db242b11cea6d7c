/*
 * Judges the two address texts of an address change and reads an address out of a reply. An empty
 * optional means opposite things here: no objection from the check, no address from the decoder.
 */
#include "ops/address.h"

#include "core/convert.h"

namespace co2 {

std::optional<std::string> checkAddressChange(std::string_view present, std::string_view target)
{
    const std::optional<double> presentAddress = readNumber(present);
    if (!presentAddress)
        return "你输入的原设备地址格式有误!";
    const std::optional<double> targetAddress = readNumber(target);
    if (!targetAddress)
        return "你输入的目标设备地址格式有误!";
    // The fraction is dropped before the range tests, so 249.9 counts as 249 and passes.
    const double newAddress = integerPart(*targetAddress);
    if (newAddress > 249)
        return "请指定正确的设备地址，正确值范围为1-249!";
    // Neither address may fail its conversion to a byte; the present one is formed first.
    const double oldAddress = integerPart(*presentAddress);
    if (oldAddress < 0 || oldAddress > 255)
        return "你输入的原设备地址有误，正确值范围为0-255!";
    // Tested after the present address, so a present 300 with a target of -1 reports the present
    // address.
    if (newAddress < 0)
        return "请指定正确的设备地址，正确值范围为1-249!";
    return std::nullopt;
}

std::optional<std::string> decodeAddress(std::span<const std::uint8_t> reply)
{
    // The size test comes first to keep the indexes in range. The bytes 01 06 0B 00 00 05 give "5"
    // from byte 5; a reply of another shape gives byte 3.
    const bool echoOfChange = reply.size() >= 6 && reply[1] == 0x06 && reply[2] == 0x0B && reply[3] == 0x00;
    if (echoOfChange)
        return plainInteger(reply[5]);
    if (reply.size() < 4)
        return std::nullopt;
    return plainInteger(reply[3]);
}

} // namespace co2
