#pragma once
// The simulated CO2 sensor as a MODBUS RTU slave: its registers and the reply to each request.
//
// Reply layouts (CRC-16/MODBUS, low-order byte first, closes every reply):
//   read (function 3)          [addr][03][2n][n registers, high byte first][CRC]
//   write (function 6)         the request repeated (8 bytes); for 0x0B00 the new address applies after it
//   address read (0x25)        [request addr][25][01][own address][CRC]  (6 bytes, address at byte 3)
//   device information (0x26)  [addr][26][0B][11 text bytes][CRC]        (16 bytes)
//   exception                  [addr][function | 0x80][code][CRC]        (5 bytes)

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <span>
#include <vector>

namespace co2::sensor {

using Bytes = std::vector<std::uint8_t>;
using DeviceText = std::array<std::uint8_t, 11>;

inline constexpr std::uint8_t addressReadAddress = 250; // answered by every sensor, whatever its address
inline constexpr std::uint16_t registerLimit = 0x0100; // function 3 reads registers 0 .. registerLimit-1

enum class Register : std::uint16_t {
    co2Ppm = 0,
    temperatureMilli = 1, // degrees Celsius x 1000
    humidityMilli = 2, // percent relative humidity x 1000
    pressureCenti = 3, // hPa x 100
    rangeScaling = 4, // coefficient x 10000
    zeroCalibration = 5,
    displayMinimum = 6,
};

inline constexpr std::uint16_t calibrationWriteBase = 0x0A04; // 0x0A04 + i writes register 4 + i
inline constexpr std::uint16_t addressChangeRegister = 0x0B00;
inline constexpr std::uint16_t addressReadRegister = 0x0200;
inline constexpr std::uint8_t highestAddress = 249;

enum class ExceptionCode : std::uint8_t { illegalFunction = 1, illegalDataAddress = 2, illegalDataValue = 3 };

// Text padded with spaces or cut to eleven bytes.
DeviceText makeDeviceText(std::span<const std::uint8_t> text);
// The frame with its CRC appended.
Bytes withCrc(Bytes frame);

struct DeviceSettings {
    std::uint8_t address = 1;
    DeviceText text = makeDeviceText(std::span<const std::uint8_t>{});
    std::uint32_t seed = 1; // of the sensor's own reading noise, and of its room's air unless roomSeed says
    std::optional<std::uint32_t> roomSeed; // the air of a room shared with the sensors given the same seed
    double co2Ppm = 650.0; // the reading the random walk starts from
    int responseDelayMs = 3; // the sensor's own processing time, after the turnaround silence
};

class SensorDevice {
public:
    explicit SensorDevice(const DeviceSettings &settings);

    // The reply to one frame that ends in its CRC; empty where a real slave stays silent
    // (bad CRC, another address, a frame too short to be a request).
    Bytes answer(std::span<const std::uint8_t> request);

    // One second of the room: the concentration and the climate drift a little.
    void advanceOneSecond();

    std::uint8_t address() const { return address_; }
    int responseDelayMs() const { return responseDelayMs_; }
    // Register value as the sensor measures it; a read of the CO2 register adds the noise of one
    // reading (a ppm either way). Registers without a meaning read 0.
    std::uint16_t registerValue(std::uint16_t index) const;

private:
    Bytes readRegisters(std::uint8_t function, std::uint16_t start, std::uint16_t count);
    Bytes writeRegister(std::span<const std::uint8_t> request, std::uint16_t reg, std::uint16_t value);
    Bytes exception(std::uint8_t function, ExceptionCode code) const;

    std::uint8_t address_;
    DeviceText text_;
    std::mt19937 air_; // the room's drift
    std::mt19937 noise_; // the reading's noise
    int responseDelayMs_;
    double co2Ppm_;
    double temperatureMilli_ = 23500.0;
    double humidityMilli_ = 45000.0;
    double pressureCenti_ = 10132.0;
    std::array<std::uint16_t, 3> calibration_{10000, 4000, 300};
};

} // namespace co2::sensor
