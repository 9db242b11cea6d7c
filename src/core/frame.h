#pragma once
// The eight-byte request frame, its CRC-16/MODBUS and the hex texts of the send and receive boxes.

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace co2 {

// Device address, function code, two 16-bit fields (high byte first), CRC (low-order byte first).
using Frame = std::array<std::uint8_t, 8>;

// The CRC of a frame as the send sequences take it: HiByte is the CRC's low-order byte (frame
// byte 6, first on the line), LoByte its high-order byte (frame byte 7).
struct CrcBytes {
    std::int32_t HiByte = 0;
    std::uint8_t LoByte = 0;
};

// CRC-16/MODBUS (init 0xFFFF, reflected polynomial 0xA001, no final XOR) over all given bytes.
std::uint16_t crc16Modbus(std::span<const std::uint8_t> bytes);
// True when the last two bytes are the CRC of the bytes before them (low-order byte first).
bool hasValidCrc(std::span<const std::uint8_t> frame);
// The six bytes before the CRC with the CRC appended.
Frame frameWithCrc(const std::array<std::uint8_t, 6> &head);
// CRC over cmdstring[0..j]; j below 0 covers no byte (0xFFFF). j past the end is clamped.
CrcBytes Crc16(std::span<const std::uint8_t> cmdstring, std::int16_t j);

// Two upper-case hex digits: 0 -> "00", 10 -> "0A", 255 -> "FF".
std::string FormatHex(std::uint8_t bb);
// Send box: each byte's hex text followed by one space ("01 03 00 00 00 02 C4 0B ").
std::string echoText(std::span<const std::uint8_t> frame);
// Receive box: one space followed by each byte's hex text (" 01 03 04").
std::string receiveText(std::span<const std::uint8_t> bytes);

} // namespace co2
