/*
 * Matches serial devices with numbered link entries and puts the outcome into words. reaches
 * decides whether a link leads to a device; mappedPort builds on it to give a device its number,
 * where a link comes before the number in the device's own path. freePorts lists the numbers that
 * neither a link nor a present device takes. portMapReport joins all this into one text and reuses
 * portToolTip for links that lead to no listed device.
 */
#include "core/port_map.h"

#include "core/convert.h"
#include "core/texts.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace co2 {

namespace {

std::optional<int> numberAfter(std::string_view text, std::string_view prefix)
{
    if (!text.starts_with(prefix) || text.size() == prefix.size())
        return std::nullopt;
    const std::string_view digits = text.substr(prefix.size());
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The whole rest must be a number: "COM3x" stops at the x and gives nothing.
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

// The pointer leads into the caller's span and is valid only as long as its entries; with two
// entries for one port the first is taken.
const PortLinkEntry *linkFor(int port, std::span<const PortLinkEntry> links)
{
    const auto found = std::find_if(links.begin(), links.end(),
                                    [port](const PortLinkEntry &l) { return l.port == port; });
    return found == links.end() ? nullptr : &*found;
}

bool reaches(const PortLinkEntry &link, const SerialDeviceEntry &device)
{
    // Without the emptiness tests two missing names would count as equal.
    return (!link.resolved.empty() && link.resolved == device.systemPath) || link.target == device.systemPath
        || (!device.stableName.empty() && link.target == device.stableName);
}

} // namespace

std::string linkTarget(const SerialDeviceEntry &device)
{
    return device.stableName.empty() ? device.systemPath : device.stableName;
}

std::optional<int> builtInPortNumber(std::string_view systemPath)
{
    // The ttyS names count from 0 and the ports from 1, so /dev/ttyS0 is port 1; an index that
    // leads past kLastPortNumber gives nothing.
    if (const auto index = numberAfter(systemPath, "/dev/ttyS"); index && *index + 1 <= kLastPortNumber)
        return *index + 1;
    // A COM name keeps its own number, and no upper limit applies here.
    if (const auto n = numberAfter(systemPath, "COM"); n && *n >= kFirstPortNumber)
        return *n;
    return std::nullopt;
}

std::optional<int> linkPortNumber(std::string_view linkName)
{
    // COM and one or two digits, the first not 0 (from_chars alone would take a minus sign).
    const auto n = numberAfter(linkName, "COM");
    // Index 3 exists once n is set, since numberAfter refuses the bare prefix. "COM12" passes,
    // "COM07" and "COM123" do not.
    return n && linkName.size() <= 5 && linkName[3] >= '1' && linkName[3] <= '9' ? n : std::nullopt;
}

std::optional<int> mappedPort(const SerialDeviceEntry &device, std::span<const PortLinkEntry> links)
{
    std::optional<int> lowest;
    for (const PortLinkEntry &link : links) {
        // Several links may reach one device; taking the lowest number makes the answer
        // independent of their order.
        if (reaches(link, device) && (!lowest || link.port < *lowest))
            lowest = link.port;
    }
    if (lowest)
        return lowest;
    const auto builtIn = builtInPortNumber(device.systemPath);
    // An entry holding that number blocks it, even one that leads elsewhere: with a COM3 link to
    // another device, /dev/ttyS2 gets no port from its path.
    if (builtIn && !linkFor(*builtIn, links))
        return builtIn;
    return std::nullopt;
}

std::vector<int> freePorts(std::span<const SerialDeviceEntry> devices, std::span<const PortLinkEntry> links)
{
    std::vector<int> free;
    for (int n = kFirstPortNumber; n <= kLastPortNumber; ++n) {
        const bool builtInPresent = std::any_of(devices.begin(), devices.end(), [n](const SerialDeviceEntry &d) {
            // An optional without a value never equals n, so a device without a built-in number
            // blocks nothing.
            return builtInPortNumber(d.systemPath) == n;
        });
        // A link whose device is absent still takes its number.
        if (!linkFor(n, links) && !builtInPresent)
            free.push_back(n);
    }
    return free;
}

std::string portToolTip(int port, std::span<const PortLinkEntry> links, std::string_view builtInPath)
{
    const PortLinkEntry *link = linkFor(port, links);
    if (!link)
        return std::string(builtInPath);
    std::string text = "ports/COM" + std::to_string(port);
    if (link->kind == PortEntryKind::notALink)
        return text + text::kEntryNotALink;
    text = fillIn(text::kLeadsTo, {text, link->target});
    if (link->kind == PortEntryKind::loop)
        return text + text::kLinkLoop;
    if (link->resolved.empty())
        return text + text::kDeviceAbsent;
    // resolved is filled from here on; it is named only when it differs from the target already
    // shown.
    if (link->resolved != link->target)
        text += fillIn(text::kLinkReaches, {link->resolved});
    if (link->permissionDenied)
        text += text::kLinkRefused;
    return text;
}

std::string portMapReport(std::span<const SerialDeviceEntry> devices, std::span<const PortLinkEntry> links,
                          bool mappable)
{
    std::string report;
    if (devices.empty())
        report += std::string(text::kNoSerialDevices) + "\n";
    for (const SerialDeviceEntry &device : devices) {
        const auto port = mappedPort(device, links);
        report += fillIn(text::kLeadsTo, {device.systemPath, port ? "COM" + std::to_string(*port) : text::kNotMapped})
            + "\n";
        if (!device.stableName.empty())
            report += fillIn(text::kStableNameLine, {device.stableName}) + "\n";
        if (device.vendorId && device.productId) {
            char identity[16];
            std::snprintf(identity, sizeof identity, "%04x:%04x", *device.vendorId, *device.productId);
            report += fillIn(text::kUsbLine, {identity})
                + (device.serialNumber.empty() ? "" : fillIn(text::kSerialNumberPart, {device.serialNumber})) + "\n";
        }
        if (!device.description.empty())
            report += fillIn(text::kDescriptionLine, {device.description})
                + (device.manufacturer.empty() ? "" : fillIn(text::kManufacturerPart, {device.manufacturer})) + "\n";
        if (device.permissionDenied)
            report += fillIn(text::kRefusedLine, {device.ownerGroup.empty() ? "root" : device.ownerGroup}) + "\n";
    }
    for (const PortLinkEntry &link : links) {
        // A link that reaches a listed device gets no line of its own, even when the device line
        // shows another, lower port.
        const bool reachesPresent = std::any_of(devices.begin(), devices.end(),
                                                [&](const SerialDeviceEntry &d) { return reaches(link, d); });
        if (!reachesPresent && link.port >= kFirstPortNumber && link.port <= kLastPortNumber)
            report += portToolTip(link.port, links, {}) + "\n";
    }
    if (!mappable)
        return report;
    std::string free;
    for (const int n : freePorts(devices, links))
        free += (free.empty() ? "COM" : " COM") + std::to_string(n);
    return report + fillIn(text::kFreePortsLine, {free.empty() ? text::kNoFreePorts : free}) + "\n";
}

std::vector<std::string> refusedDevices(std::span<const SerialDeviceEntry> devices,
                                        std::span<const PortLinkEntry> links)
{
    std::vector<std::string> paths;
    for (const SerialDeviceEntry &device : devices) {
        if (device.permissionDenied)
            paths.push_back(device.systemPath);
    }
    for (const PortLinkEntry &link : links) {
        // The search covers the devices and the earlier links, so a path refused in both places is
        // listed once.
        if (link.permissionDenied && std::find(paths.begin(), paths.end(), link.resolved) == paths.end())
            paths.push_back(link.resolved);
    }
    return paths;
}

std::string permissionHint(std::string_view devicePath, std::string_view ownerGroup, std::string_view user)
{
    // An empty group name is treated as root.
    const bool rootOnly = ownerGroup.empty() || ownerGroup == "root";
    return fillIn(rootOnly ? text::kRootPermissionHint : text::kGroupPermissionHint, {devicePath, ownerGroup, user});
}

} // namespace co2
