/*
 * Turns the text of an address list or a bus file into device settings. Both readers cut their
 * text with fields(), start every device as a copy of the defaults from nextDevice() and let
 * readDevice() overwrite what the text gives. The first bad entry throws the whole layout away, so
 * a result holds either devices or an error. The pieces are views into the caller's text, which
 * must stay alive until the reader returns.
 */
#include "bus_layout.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>

namespace co2::sensor {

namespace {

constexpr std::uint8_t lowestBusAddress = 1; // 0 is the broadcast
constexpr long lowestReading = 400, highestReading = 2000, longestDelayMs = 60'000;

std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::vector<std::string_view> fields(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        // Without a further separator end is npos, and substr cuts the oversized count down to the
        // rest of the text. Empty text still yields one empty piece, so parts[0] exists for
        // readDevice().
        parts.push_back(trimmed(text.substr(start, end - start)));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

std::optional<long> number(std::string_view text, long low, long high)
{
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so "12x" is refused only because end
    // falls short of the text's end.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

// One device from its fields (address first), or the reason it is none.
std::string readDevice(const std::vector<std::string_view> &parts, DeviceSettings &device)
{
    const auto address = number(parts[0], lowestBusAddress, highestAddress);
    if (!address)
        return "the address \"" + std::string(parts[0]) + "\" is not 1..249";
    device.address = static_cast<std::uint8_t>(*address);
    // An empty field keeps the default: "7,,600" sets the address and the base reading and leaves
    // the device text alone.
    if (parts.size() > 1 && !parts[1].empty())
        device.text = makeDeviceText(
            std::span(reinterpret_cast<const std::uint8_t *>(parts[1].data()), parts[1].size()));
    if (parts.size() > 2 && !parts[2].empty()) {
        const auto reading = number(parts[2], lowestReading, highestReading);
        if (!reading)
            return "the base reading \"" + std::string(parts[2]) + "\" is not 400..2000";
        device.co2Ppm = static_cast<double>(*reading);
    }
    if (parts.size() > 3 && !parts[3].empty()) {
        const auto delay = number(parts[3], 0, longestDelayMs);
        if (!delay)
            return "the response delay \"" + std::string(parts[3]) + "\" is not 0..60000 ms";
        device.responseDelayMs = static_cast<int>(*delay);
    }
    if (parts.size() > 5)
        return "more than five fields (address, device text, base reading, response delay, room)";
    return {};
}

DeviceSettings nextDevice(const DeviceSettings &defaults, const BusLayout &layout)
{
    DeviceSettings device = defaults;
    // Counts the devices accepted so far, not lines: with a default seed of 1 the devices get 1,
    // 2, 3, and comment lines use up none.
    device.seed = defaults.seed + static_cast<std::uint32_t>(layout.devices.size());
    return device;
}

} // namespace

bool isAddressList(std::string_view text)
{
    // "3,7," passes here too; its empty last entry is then refused by readAddressList().
    return !text.empty()
        && std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || c == ','; });
}

BusLayout readAddressList(std::string_view text, const DeviceSettings &defaults)
{
    BusLayout layout;
    for (const std::string_view address : fields(text, ',')) {
        DeviceSettings device = nextDevice(defaults, layout);
        if (std::string error = readDevice({address}, device); !error.empty())
            return {{}, std::move(error)};
        layout.devices.push_back(device);
    }
    return layout;
}

BusLayout readBusFile(std::string_view text, const DeviceSettings &defaults)
{
    BusLayout layout;
    std::map<std::string_view, std::uint32_t> rooms; // the seed of each room's air: its first device's
    int lineNumber = 0;
    for (const std::string_view line : fields(text, '\n')) {
        ++lineNumber;
        // The line is already trimmed, so an indented # counts as well. Skipped lines were counted
        // above, which keeps the number in an error true to the file.
        if (line.empty() || line.front() == '#')
            continue;
        DeviceSettings device = nextDevice(defaults, layout);
        const std::vector<std::string_view> parts = fields(line, ',');
        if (std::string error = readDevice(parts, device); !error.empty())
            return {{}, "line " + std::to_string(lineNumber) + ": " + error};
        // try_emplace leaves an existing entry alone: if the first and third devices name one room
        // and have seeds 1 and 3, both get room seed 1.
        if (parts.size() > 4 && !parts[4].empty())
            device.roomSeed = rooms.try_emplace(parts[4], device.seed).first->second;
        layout.devices.push_back(device);
    }
    if (layout.devices.empty())
        layout.error = "no device on the bus";
    return layout;
}

} // namespace co2::sensor
