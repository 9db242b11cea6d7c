#pragma once
// What the send sequences and the reply handler tell whoever watches the line: each request
// written and each serial event, with the time from a monotonic clock. Listeners only watch.

#include "core/exchange_observer.h"

#include <cstdint>
#include <span>

namespace co2 {

class TransactionListener {
public:
    virtual ~TransactionListener() = default;
    // The frame went to the port; unread: the bytes its send discarded without a receive event.
    virtual void requestWritten(std::int16_t kind, const Frame &frame, std::span<const std::uint8_t> unread,
                                MonotonicTime at)
        = 0;
    // A serial event; bytes: what the reply handler took (empty for an event other than a receive event).
    virtual void serialEvent(int commEvent, std::span<const std::uint8_t> bytes, MonotonicTime at) = 0;
};

} // namespace co2
