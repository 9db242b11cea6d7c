#pragma once
// The line a tool probes on its own (the sensor finder, the bus survey): a serial facility of its
// own, opened in binary with a receive event for every byte, and the time-out of the one probe on
// the line. Closed again when the tool is done with it.

#include "platform/serial_facility.h"

#include <QTimer>

#include <cstdint>
#include <memory>

namespace co2 {

struct ProbeLine {
    explicit ProbeLine(std::unique_ptr<SerialFacility> facility) : port(std::move(facility))
    {
        timeout.setSingleShot(true);
        timeout.setTimerType(Qt::PreciseTimer);
    }
    ~ProbeLine() { port->setPortOpen(false); }
    ProbeLine(const ProbeLine &) = delete;
    ProbeLine &operator=(const ProbeLine &) = delete;

    // False when the port would not open.
    bool openAt(std::int32_t baud);

    std::unique_ptr<SerialFacility> port;
    QTimer timeout;
};

} // namespace co2
