/*
 * Carries one request to the simulated devices and merges what they send back into a single line
 * result. Devices are asked in vector order, and a reply that isn't empty goes through the fault
 * plan, whose verdict can undo what the request changed in that device. The first replier fills
 * the result and later ones are merged into it, so the order decides whose details are the
 * starting point.
 */
#include "sensor_bus.h"

#include <algorithm>

namespace co2::sensor {

Bytes wiredAnd(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b)
{
    const auto longer = a.size() >= b.size() ? a : b;
    Bytes line(longer.begin(), longer.end());
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        line[i] = a[i] & b[i];
    return line;
}

SensorBus::SensorBus(const std::vector<DeviceSettings> &devices, FaultPlan faults) : faults_(std::move(faults))
{
    for (const DeviceSettings &settings : devices)
        devices_.emplace_back(settings);
}

void SensorBus::advanceOneSecond()
{
    for (SensorDevice &device : devices_)
        device.advanceOneSecond();
}

void SensorBus::setGas(double ppm)
{
    for (SensorDevice &device : devices_)
        device.setGas(ppm);
}

BusTransmission SensorBus::answer(std::span<const std::uint8_t> request)
{
    BusTransmission out;
    out.transmission.faults = "-";
    // The empty check must come first because request[0] is read next. A broadcast returns before
    // a device sees it, so even a broadcast write changes nothing.
    if (request.empty() || request[0] == broadcastAddress)
        return out;
    std::vector<std::string> faults;
    for (SensorDevice &device : devices_) {
        const std::uint8_t address = device.address(); // the address it answers from, before a change
        // Copied before answer(), which can change the address and calibration and draw from the
        // noise generator.
        const SensorDevice before = device;
        Bytes reply = device.answer(request);
        if (reply.empty())
            continue;
        Transmission sent = faults_.apply(request, std::move(reply), address);
        // A refusal puts back the entire copy, address and noise generator included, while a lost
        // write puts back the calibration alone.
        if (sent.refused)
            device = before;
        else if (sent.writeLost)
            device.setCalibration(before.calibration());
        // Names are saved here because sent may be moved from just below.
        if (sent.faults != "-")
            faults.push_back(sent.faults);
        if (!out.answeredBy) {
            out.transmission = std::move(sent);
            out.responseDelayMs = device.responseDelayMs();
            out.answeredBy = Answerer{address, false};
            continue;
        }
        // Both start driving together: the first one's timing, the bytes of both.
        out.transmission.echo = wiredAnd(out.transmission.echo, sent.echo);
        out.transmission.reply = wiredAnd(out.transmission.reply, sent.reply);
        out.responseDelayMs = std::min(out.responseDelayMs, device.responseDelayMs());
        // No single device owns merged bytes, so the requested address is recorded, such as 250
        // for an address read.
        out.answeredBy = Answerer{request[0], true};
    }
    // The first replier's names came along with its transmission and are also in the list, so the
    // text is rebuilt from nothing.
    out.transmission.faults.clear();
    for (const std::string &names : faults)
        out.transmission.faults += (out.transmission.faults.empty() ? "" : ",") + names;
    if (out.transmission.faults.empty())
        out.transmission.faults = "-";
    return out;
}

} // namespace co2::sensor
