#pragma once
// The sensor's control channel: a FIFO at a path, to which a test or a shell writes commands one
// a line ("gas 1040", see gas_model.h), as often as it likes. The sensor holds a writer of its own
// open, so the FIFO never reports the end when a writer goes away.

#include "serial_line.h"

#include <filesystem>
#include <string>
#include <vector>

namespace co2::sensor {

class ControlChannel {
public:
    // Makes the FIFO (a FIFO left at the path is taken over; any other file is refused with
    // LineError).
    explicit ControlChannel(std::filesystem::path path);
    ControlChannel(const ControlChannel &) = delete;
    ControlChannel &operator=(const ControlChannel &) = delete;
    ~ControlChannel(); // closes and removes the FIFO

    int fd() const { return readFd_; }
    // The complete lines that came since the last call.
    std::vector<std::string> takeLines();

private:
    std::filesystem::path path_;
    int readFd_ = -1;
    int keepAliveFd_ = -1;
    std::string pending_;
};

} // namespace co2::sensor
