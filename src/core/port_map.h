#pragma once
// The port map: which serial devices are present, which COMn each one is opened as, which COMn are
// free for a new ports/COMn link, and what to tell a user whom the system refuses a device.
// Plain data in, plain data out: the platform layer lists devices and links, this decides.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace co2 {

// The port list offers COM1 to COM16.
constexpr int kFirstPortNumber = 1;
constexpr int kLastPortNumber = 16;

struct SerialDeviceEntry {
    std::string systemPath; // /dev/ttyUSB0 (Windows: COM3)
    std::string stableName; // /dev/serial/by-id/usb-…-if00-port0; empty when it has none
    std::optional<std::uint16_t> vendorId, productId;
    std::string serialNumber, description, manufacturer;
    std::string ownerGroup; // group owning the device node; empty when unknown
    bool permissionDenied = false; // the system refuses this user read and write access (EACCES)
};

// What stands at ports/COMn: the tool opens it in place of the built-in port, whatever it is.
enum class PortEntryKind {
    link, // a link
    loop, // a link whose links lead round in a loop
    notALink, // a file, a folder, a FIFO
};

// An entry ports/COMn in the program's folder, as a rule a link.
struct PortLinkEntry {
    int port = 0; // n
    std::string target; // what the link names; empty for what is no link
    std::string resolved; // the device it reaches at the end of every link; empty when it dangles
    PortEntryKind kind = PortEntryKind::link;
    bool permissionDenied = false; // the system refuses this user what the link reaches (EACCES)
};

// What a new link to the device names: the stable name, so that the map survives re-plugging
// (a USB adapter may come back as another ttyUSBn), else the system's name.
std::string linkTarget(const SerialDeviceEntry &device);

// The COMn a built-in port is without a link: /dev/ttyS3 is COM4, COM7 is COM7.
std::optional<int> builtInPortNumber(std::string_view systemPath);

// The n of an entry named COMn in ports/: COM1 to COM99, digits only, without a leading zero.
std::optional<int> linkPortNumber(std::string_view linkName);

// The COMn the tool opens as this device now: the lowest one whose link reaches it, else its
// built-in number when no link takes that number over.
std::optional<int> mappedPort(const SerialDeviceEntry &device, std::span<const PortLinkEntry> links);

// COMn without an entry in ports/ and not the built-in number of a present device, lowest first.
// A dangling link keeps its number: its device is unplugged, and the map waits for it.
std::vector<int> freePorts(std::span<const SerialDeviceEntry> devices, std::span<const PortLinkEntry> links);

// The device COMn opens now, as a tool tip of the port list names it. linkPath: "ports/COMn";
// builtInPath: the platform's own name for COMn, used when there is no link.
std::string portToolTip(int port, std::span<const PortLinkEntry> links, std::string_view builtInPath);

// The port map as text, one block a device, then the links whose device is absent and, where
// COMn can be mapped, the free COMn: what `co2tool --ports` prints.
std::string portMapReport(std::span<const SerialDeviceEntry> devices, std::span<const PortLinkEntry> links,
                          bool mappable = true);

// The devices the system refuses this user, each once: those listed, then those only a link reaches.
std::vector<std::string> refusedDevices(std::span<const SerialDeviceEntry> devices,
                                        std::span<const PortLinkEntry> links);

// For a device the system refuses: the owning group, the command that adds the user to it and
// that it takes a new login; for a device only root may open, how to grant access instead.
std::string permissionHint(std::string_view devicePath, std::string_view ownerGroup, std::string_view user);

} // namespace co2
