#pragma once
// The sensor's log on standard output, written by the sensor and read by the tests: after the
// ready line, one line per exchange,
//   "HH:MM:SS.mmm request <hex> | reply <hex> | fault <names> | device <address>"
// ("device -" when no device answered, "collision <address>" when several did), and
// "HH:MM:SS.mmm ignored <hex>" for bytes that formed no request.

#include "sensor_device.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace co2::sensor {

// Hex text of bytes, "-" for none: "01 03 00 00".
std::string hexText(std::span<const std::uint8_t> bytes);

// Who answered a request: the device at an address, or several devices at once.
struct Answerer {
    std::uint8_t address = 0;
    bool collision = false;
    bool operator==(const Answerer &) const = default;
};

struct LoggedExchange {
    int timeOfDayMs = 0; // when it was logged, in ms since midnight (local time)
    Bytes request;
    Bytes reply; // as it went on the line; empty when the sensor stayed silent
    std::string faults; // names of the injected faults, "-" for none
    std::optional<Answerer> answeredBy; // none: no device answered, or a log without the device part
};

// The line without its time: "request <hex> | reply <hex> | fault <names> | device <address>".
std::string exchangeText(std::span<const std::uint8_t> request, std::span<const std::uint8_t> reply,
                         std::string_view faults, std::optional<Answerer> answeredBy);
// "HH:MM:SS.mmm" of a time of day in ms.
std::string timeOfDayText(int timeOfDayMs);

// An exchange line of the log, or nothing for any other line.
std::optional<LoggedExchange> parseExchange(std::string_view line);

} // namespace co2::sensor
