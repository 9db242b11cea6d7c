#include "core/port_map.h"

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
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

const PortLinkEntry *linkFor(int port, std::span<const PortLinkEntry> links)
{
    const auto found = std::find_if(links.begin(), links.end(), [port](const PortLinkEntry &l) { return l.port == port; });
    return found == links.end() ? nullptr : &*found;
}

bool reaches(const PortLinkEntry &link, const SerialDeviceEntry &device)
{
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
    if (const auto index = numberAfter(systemPath, "/dev/ttyS"); index && *index + 1 <= kLastPortNumber)
        return *index + 1;
    if (const auto n = numberAfter(systemPath, "COM"); n && *n >= kFirstPortNumber)
        return *n;
    return std::nullopt;
}

std::optional<int> mappedPort(const SerialDeviceEntry &device, std::span<const PortLinkEntry> links)
{
    std::optional<int> lowest;
    for (const PortLinkEntry &link : links) {
        if (reaches(link, device) && (!lowest || link.port < *lowest))
            lowest = link.port;
    }
    if (lowest)
        return lowest;
    const auto builtIn = builtInPortNumber(device.systemPath);
    if (builtIn && !linkFor(*builtIn, links))
        return builtIn;
    return std::nullopt;
}

std::vector<int> freePorts(std::span<const SerialDeviceEntry> devices, std::span<const PortLinkEntry> links)
{
    std::vector<int> free;
    for (int n = kFirstPortNumber; n <= kLastPortNumber; ++n) {
        const bool builtInPresent = std::any_of(devices.begin(), devices.end(), [n](const SerialDeviceEntry &d) {
            return builtInPortNumber(d.systemPath) == n;
        });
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
    std::string text = "ports/COM" + std::to_string(port) + " → " + link->target;
    if (link->resolved.empty())
        return text + "（设备不存在）";
    if (link->resolved != link->target)
        text += "（" + link->resolved + "）";
    return text;
}

std::string portMapReport(std::span<const SerialDeviceEntry> devices, std::span<const PortLinkEntry> links,
                          bool mappable)
{
    std::string report;
    if (devices.empty())
        report += "未发现串口设备\n";
    for (const SerialDeviceEntry &device : devices) {
        const auto port = mappedPort(device, links);
        report += device.systemPath + " → " + (port ? "COM" + std::to_string(*port) : std::string("未映射")) + "\n";
        if (!device.stableName.empty())
            report += "  固定名称：" + device.stableName + "\n";
        if (device.vendorId && device.productId) {
            char identity[16];
            std::snprintf(identity, sizeof identity, "%04x:%04x", *device.vendorId, *device.productId);
            report += std::string("  USB：") + identity
                + (device.serialNumber.empty() ? "" : "，序列号 " + device.serialNumber) + "\n";
        }
        if (!device.description.empty())
            report += "  描述：" + device.description
                + (device.manufacturer.empty() ? "" : "（" + device.manufacturer + "）") + "\n";
        if (device.permissionDenied)
            report += "  无权打开（所属组 " + (device.ownerGroup.empty() ? std::string("root") : device.ownerGroup) + "）\n";
    }
    for (const PortLinkEntry &link : links) {
        const bool reachesPresent = std::any_of(devices.begin(), devices.end(), [&](const SerialDeviceEntry &d) {
            return reaches(link, d);
        });
        if (!reachesPresent && link.port >= kFirstPortNumber && link.port <= kLastPortNumber)
            report += portToolTip(link.port, links, {}) + "\n";
    }
    if (!mappable)
        return report;
    report += "可映射的空闲端口：";
    const std::vector<int> free = freePorts(devices, links);
    for (std::size_t i = 0; i < free.size(); ++i)
        report += (i ? " COM" : "COM") + std::to_string(free[i]);
    return report + (free.empty() ? "无\n" : "\n");
}

std::string permissionHint(std::string_view devicePath, std::string_view ownerGroup, std::string_view user)
{
    std::string text = "无权打开 " + std::string(devicePath) + "：";
    if (ownerGroup.empty() || ownerGroup == "root")
        return text + "该设备只允许 root 使用。请让管理员用 udev 规则把它交给 dialout 组，"
                      "再执行 sudo usermod -aG dialout " + std::string(user) + "，然后注销并重新登录。";
    return text + "该设备属于 " + std::string(ownerGroup) + " 组。请执行 sudo usermod -aG " + std::string(ownerGroup)
        + " " + std::string(user) + " 把用户加入该组，然后注销并重新登录后生效。";
}

} // namespace co2
