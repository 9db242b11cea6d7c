#pragma once
// Cuts the received byte stream into request frames. A frame starts at the first byte after the
// previous frame; its length follows from the function code (8 bytes for every request except the
// multiple writes 0x0F and 0x10, 9 + byte count). When the bytes at the front do not end in a valid
// CRC, the first byte is dropped and the search slides on, so garbage and broken frames are skipped.

#include "sensor_device.h"

#include <vector>

namespace co2::sensor {

class FrameScanner {
public:
    // Adds received bytes; returns the frames completed by them, in order.
    std::vector<Bytes> feed(std::span<const std::uint8_t> bytes);
    // The line fell silent: whatever is still buffered cannot become a frame and is dropped.
    void endOfSilence();
    // Bytes dropped since the last call (resync and silence), in arrival order.
    Bytes takeDiscarded();
    bool hasPending() const { return !buffer_.empty(); }

private:
    Bytes buffer_;
    Bytes discarded_;
};

} // namespace co2::sensor
