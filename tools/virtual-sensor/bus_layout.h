#pragma once
// The devices of a bus as the command line gives them: a list of addresses ("3,7,12") or the text
// of a bus file, one device a line:
//   ADDRESS[, DEVICE TEXT[, BASE READING[, RESPONSE DELAY MS[, ROOM]]]]
// (address 1..249, base reading 400..2000 ppm, delay 0..60000 ms; what a line leaves out comes
// from the defaults). Devices that name the same ROOM measure its one air, each with the noise of
// its own readings; a device without one has a room of its own. Blank lines and lines starting
// with # are skipped.

#include "sensor_device.h"

#include <string>
#include <string_view>
#include <vector>

namespace co2::sensor {

struct BusLayout {
    std::vector<DeviceSettings> devices;
    std::string error; // empty when the text was read; else what is wrong, and where
};

// True for text that is a list of addresses rather than the name of a bus file.
bool isAddressList(std::string_view text);
// Each device gets the defaults with its own address and a seed of its own (defaults.seed + its
// position), so that the readings differ from device to device.
BusLayout readAddressList(std::string_view text, const DeviceSettings &defaults);
BusLayout readBusFile(std::string_view text, const DeviceSettings &defaults);

} // namespace co2::sensor
