#pragma once
// The serial facility's Settings text: decimal baud rate followed by ",N,8,1".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace co2 {

// The baud rate of a well-formed Settings text whose rate the line supports, else nothing.
// Only no parity, 8 data bits and 1 stop bit are accepted.
std::optional<std::int32_t> parseLineSettings(std::string_view settings);
// "9600,N,8,1" for 9600.
std::string lineSettingsFor(std::int32_t baud);

} // namespace co2
