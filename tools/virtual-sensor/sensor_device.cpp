/*
 * Simulates a sensor that turns a request frame into a reply while its readings drift over time. A
 * frame first passes the checks that lead to silence, then those that lead to an exception, and
 * only then reaches a register read, a register write, the address read or the device text.
 * Replies built here are closed by withCrc, while an accepted write sends the request back as it
 * came. Drift and reading noise come from separate generators, so reading a register doesn't
 * disturb the room's course.
 */
#include "sensor_device.h"

#include "core/frame.h"

#include <algorithm>
#include <cmath>

namespace co2::sensor {

namespace {

constexpr std::uint8_t readHolding = 0x03;
constexpr std::uint8_t writeSingle = 0x06;
constexpr std::uint8_t readAddress = 0x25;
constexpr std::uint8_t readDeviceInformation = 0x26;
constexpr std::size_t requestLength = 8;

std::uint16_t field(std::span<const std::uint8_t> frame, std::size_t at)
{
    // High byte first: 0x0A, 0x04 gives 0x0A04. The caller must make sure that at + 1 lies inside
    // the frame.
    return static_cast<std::uint16_t>(frame[at] << 8 | frame[at + 1]);
}

// A step of a random walk held inside [low, high] by reflection at the edges.
double walk(double value, double step, double low, double high)
{
    value += step;
    if (value < low)
        value = 2 * low - value;
    // With the CO2 limits, 1998 plus a step of 5 gives 2003, which is reflected to 1997. One
    // reflection is enough only while steps are small against the width of the range.
    if (value > high)
        value = 2 * high - value;
    return value;
}

// A generator of its own for each stream of draws from one seed.
std::mt19937 generator(std::uint32_t seed, std::uint32_t stream)
{
    // Both numbers enter the sequence, so air and noise differ even when they start from the same
    // seed.
    std::seed_seq sequence{seed, stream};
    return std::mt19937(sequence);
}

constexpr std::uint32_t airStream = 0, noiseStream = 1;
constexpr double lowestCo2 = 400.0, highestCo2 = 2000.0;

} // namespace

DeviceText makeDeviceText(std::span<const std::uint8_t> text)
{
    DeviceText padded;
    padded.fill(' ');
    std::copy_n(text.begin(), std::min(text.size(), padded.size()), padded.begin());
    return padded;
}

Bytes withCrc(Bytes frame)
{
    // The CRC has to be taken before the pushes below, or it would cover its own bytes.
    const std::uint16_t crc = crc16Modbus(frame);
    frame.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<std::uint8_t>(crc >> 8));
    return frame;
}

// Sensors with the same roomSeed draw the same air steps, yet each keeps the noise of its own
// seed.
SensorDevice::SensorDevice(const DeviceSettings &settings)
    : address_(settings.address), text_(settings.text),
      air_(generator(settings.roomSeed.value_or(settings.seed), airStream)),
      noise_(generator(settings.seed, noiseStream)), responseDelayMs_(settings.responseDelayMs),
      co2Ppm_(settings.co2Ppm)
{
}

std::uint16_t SensorDevice::registerValue(std::uint16_t index) const
{
    // Register numbers without a case fall through to the 0 at the end. For calibration, index 5
    // becomes 5 - 4 = 1, the second array element.
    switch (static_cast<Register>(index)) {
    case Register::co2Ppm: return static_cast<std::uint16_t>(std::lround(co2Ppm_));
    case Register::temperatureMilli: return static_cast<std::uint16_t>(std::lround(temperatureMilli_));
    case Register::humidityMilli: return static_cast<std::uint16_t>(std::lround(humidityMilli_));
    case Register::pressureCenti: return static_cast<std::uint16_t>(std::lround(pressureCenti_));
    case Register::rangeScaling:
    case Register::zeroCalibration:
    case Register::displayMinimum: return calibration_[index - static_cast<std::uint16_t>(Register::rangeScaling)];
    }
    return 0;
}

void SensorDevice::advanceOneSecond()
{
    std::normal_distribution<double> co2Step(0.0, 6.0);
    std::normal_distribution<double> climateStep(0.0, 1.0);
    // The draws share air_, so their order is part of what a seed produces: swapping these lines
    // gives a different course. Sensors in one room stay in step only if they are advanced equally
    // often.
    co2Ppm_ = walk(co2Ppm_, co2Step(air_), lowestCo2, highestCo2);
    temperatureMilli_ = walk(temperatureMilli_, 20.0 * climateStep(air_), 18000.0, 28000.0);
    // The upper limit of 65000 keeps the rounded value inside a 16-bit register.
    humidityMilli_ = walk(humidityMilli_, 50.0 * climateStep(air_), 30000.0, 65000.0);
    pressureCenti_ = walk(pressureCenti_, 0.5 * climateStep(air_), 9900.0, 10300.0);
}

Bytes SensorDevice::answer(std::span<const std::uint8_t> request)
{
    // Four bytes are an address, a function and the CRC, so request[0] and request[1] exist after
    // this check.
    if (request.size() < 4 || !hasValidCrc(request))
        return {};
    const std::uint8_t to = request[0];
    const std::uint8_t function = request[1];
    const bool forAddressRead = function == readAddress && to == addressReadAddress;
    if (to != address_ && !forAddressRead)
        return {};
    // Tested before the length, so an unknown function gets illegalFunction whatever the size of
    // its frame.
    if (function != readHolding && function != writeSingle && function != readAddress
        && function != readDeviceInformation)
        return exception(function, ExceptionCode::illegalFunction);
    if (request.size() != requestLength)
        return exception(function, ExceptionCode::illegalDataValue);

    const std::uint16_t reg = field(request, 2);
    const std::uint16_t value = field(request, 4);
    switch (function) {
    case readHolding: return readRegisters(function, reg, value);
    case writeSingle: return writeRegister(request, reg, value);
    case readAddress:
        if (reg != addressReadRegister)
            return exception(function, ExceptionCode::illegalDataAddress);
        // The first byte repeats the address that was asked, possibly 250; the device's own
        // address is the data byte.
        return withCrc({to, function, 0x01, address_});
    default: { // device information
        if (reg != 0)
            return exception(function, ExceptionCode::illegalDataAddress);
        Bytes reply{address_, function, static_cast<std::uint8_t>(text_.size())};
        reply.insert(reply.end(), text_.begin(), text_.end());
        return withCrc(std::move(reply));
    }
    }
}

Bytes SensorDevice::readRegisters(std::uint8_t function, std::uint16_t start, std::uint16_t count)
{
    // The limit also keeps the byte count below in one byte: 125 * 2 = 250.
    if (count < 1 || count > 125)
        return exception(function, ExceptionCode::illegalDataValue);
    // The sum is computed as int and can't wrap at 16 bits. Start 0x00FF with count 1 reaches
    // 0x0100 and passes; count 2 is refused.
    if (start + count > registerLimit)
        return exception(function, ExceptionCode::illegalDataAddress);
    Bytes reply{address_, function, static_cast<std::uint8_t>(count * 2)};
    std::uniform_int_distribution<int> readingNoise(-1, 1);
    for (std::uint16_t i = start; i < start + count; ++i) {
        std::uint16_t v = registerValue(i);
        // Noise is drawn only when the read covers this register. The clamp keeps a reading of 400
        // with noise -1 at 400.
        if (static_cast<Register>(i) == Register::co2Ppm)
            v = static_cast<std::uint16_t>(
                std::clamp(v + readingNoise(noise_), static_cast<int>(lowestCo2), static_cast<int>(highestCo2)));
        reply.push_back(static_cast<std::uint8_t>(v >> 8));
        reply.push_back(static_cast<std::uint8_t>(v & 0xFF));
    }
    return withCrc(std::move(reply));
}

Bytes SensorDevice::writeRegister(std::span<const std::uint8_t> request, std::uint16_t reg, std::uint16_t value)
{
    const Bytes echo(request.begin(), request.end());
    // 0x0A05 lands in calibration_[1], which is read back as register 5.
    if (reg >= calibrationWriteBase && reg < calibrationWriteBase + calibration_.size()) {
        calibration_[reg - calibrationWriteBase] = value;
        return echo;
    }
    if (reg == addressChangeRegister) {
        // Checked before the cast to one byte, so 0x0105 is refused instead of becoming address 5.
        if (value > highestAddress)
            return exception(writeSingle, ExceptionCode::illegalDataValue);
        address_ = static_cast<std::uint8_t>(value);
        return echo;
    }
    return exception(writeSingle, ExceptionCode::illegalDataAddress);
}

Bytes SensorDevice::exception(std::uint8_t function, ExceptionCode code) const
{
    // The high bit marks the function as failed, so 0x06 becomes 0x86. The address is the device's
    // own, even when the request went to 250.
    return withCrc({address_, static_cast<std::uint8_t>(function | 0x80), static_cast<std::uint8_t>(code)});
}

} // namespace co2::sensor
