#pragma once
// Several sensors on one RS-485 line, each at its own address. A request goes to every device;
// the ones it is for answer. A broadcast (address 0) is never answered. When several devices
// answer at once (two at one address, or the address read at 250), both drivers are on the line
// together: where the bytes overlap the line carries their wired AND (a driven 0 wins over a 1),
// the longer reply's tail goes out as it is.

#include "fault_plan.h"
#include "sensor_device.h"
#include "sensor_log.h"

#include <optional>
#include <vector>

namespace co2::sensor {

inline constexpr std::uint8_t broadcastAddress = 0;

// What goes on the line for one request, and who put it there.
struct BusTransmission {
    Transmission transmission;
    int responseDelayMs = 0; // of the (first) device that answered
    std::optional<Answerer> answeredBy; // none: every device stayed silent
};

// The byte streams of two drivers that start together: overlapping bytes ANDed, the longer tail kept.
Bytes wiredAnd(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b);

class SensorBus {
public:
    SensorBus(const std::vector<DeviceSettings> &devices, FaultPlan faults);

    BusTransmission answer(std::span<const std::uint8_t> request);

    // One second of the room for every device.
    void advanceOneSecond();
    // The true concentration of every device's gas (see DeviceSettings::gas).
    void setGas(double ppm);

    const std::vector<SensorDevice> &devices() const { return devices_; }

private:
    std::vector<SensorDevice> devices_;
    FaultPlan faults_;
};

} // namespace co2::sensor
