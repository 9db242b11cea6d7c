/*
 * Computes and checks the MODBUS CRC, builds request frames and writes bytes as hex text. The CRC
 * functions share crc16Modbus, and the CRC travels low byte first, both when frameWithCrc appends
 * it and when hasValidCrc compares it. The text functions share FormatHex.
 */
#include "core/frame.h"

#include <algorithm>

namespace co2 {

std::uint16_t crc16Modbus(std::span<const std::uint8_t> bytes)
{
    std::uint16_t crc = 0xFFFF;
    for (const std::uint8_t b : bytes) {
        crc ^= b;
        // Bits go in lowest first, so the polynomial 0x8005 appears mirrored as 0xA001.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001) : static_cast<std::uint16_t>(crc >> 1);
    }
    return crc;
}

bool hasValidCrc(std::span<const std::uint8_t> frame)
{
    if (frame.size() < 3)
        return false;
    const std::uint16_t crc = crc16Modbus(frame.first(frame.size() - 2));
    return frame[frame.size() - 2] == (crc & 0xFF) && frame[frame.size() - 1] == (crc >> 8);
}

Frame frameWithCrc(const std::array<std::uint8_t, 6> &head)
{
    Frame frame{};
    std::ranges::copy(head, frame.begin());
    const std::uint16_t crc = crc16Modbus(std::span(frame).first(head.size()));
    frame[6] = static_cast<std::uint8_t>(crc & 0xFF);
    frame[7] = static_cast<std::uint8_t>(crc >> 8);
    return frame;
}

CrcBytes Crc16(std::span<const std::uint8_t> cmdstring, std::int16_t j)
{
    // j is the last index covered, so 5 takes 6 bytes; -1 or less takes none and gives 0xFFFF.
    const auto covered = static_cast<std::size_t>(std::clamp<int>(j + 1, 0, static_cast<int>(cmdstring.size())));
    const std::uint16_t crc = crc16Modbus(cmdstring.first(covered));
    return {crc & 0xFF, static_cast<std::uint8_t>(crc >> 8)};
}

std::string FormatHex(std::uint8_t bb)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    return {digits[bb >> 4], digits[bb & 0x0F]};
}

std::string echoText(std::span<const std::uint8_t> frame)
{
    std::string text;
    text.reserve(frame.size() * 3);
    // Bytes 01 03 become "01 03 " with a trailing space; receiveText puts the space in front.
    for (const std::uint8_t b : frame)
        text += FormatHex(b) + ' ';
    return text;
}

std::string receiveText(std::span<const std::uint8_t> bytes)
{
    std::string text;
    text.reserve(bytes.size() * 3);
    for (const std::uint8_t b : bytes)
        text += ' ' + FormatHex(b);
    return text;
}

} // namespace co2
