#pragma once
// Runs the bus of devices on a line until a stop signal: reads requests, answers them with the
// line's timing, and logs one line per exchange on standard output (sensor_log.h).

#include "control_channel.h"
#include "line_timing.h"
#include "sensor_bus.h"
#include "serial_line.h"

#include <csignal>

namespace co2::sensor {

// Commands on `control` (when there is one) apply as they come, each logged as "control <line>"
// (or "control refused <line>"). Returns 0 after a stop signal (SIGINT, SIGTERM), 1 when a real
// device went away.
int runSensor(const SerialLine &line, SensorBus &bus, const LineTiming &timing, ControlChannel *control);

} // namespace co2::sensor
