#pragma once
// The sensor's end of the line: a pseudo-terminal linked at a path, or a real serial device.

#include <filesystem>
#include <stdexcept>
#include <string>

namespace co2::sensor {

struct LineError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// The link path is taken by something that is not a stale link.
struct LinkRefused : LineError {
    using LineError::LineError;
};

class SerialLine {
public:
    // A pseudo-terminal whose device is linked at `link` (parent folders are created). A stale link,
    // whose target is gone, is replaced; any other existing file or link is refused. The sensor
    // holds the device open itself, so that the tool can open and close it as often as it likes.
    // Its speed starts at `baud`; whoever opens the device may change it.
    static SerialLine pseudoTerminal(const std::filesystem::path &link, long baud);
    // A real serial device set to raw 8N1 at `baud`.
    static SerialLine device(const std::string &path, long baud);

    SerialLine(SerialLine &&other) noexcept;
    SerialLine &operator=(SerialLine &&) = delete;
    ~SerialLine(); // closes the line and removes the link if it still points at this line's device

    int fd() const { return fd_; }
    const std::string &deviceName() const { return deviceName_; }
    // The speed the line runs at now: on a pseudo-terminal the one the other end set last.
    long baud() const;

private:
    SerialLine(int fd, int heldDeviceFd, std::string deviceName, std::filesystem::path link);

    int fd_;
    int heldDeviceFd_;
    std::string deviceName_;
    std::filesystem::path link_;
};

} // namespace co2::sensor
