#pragma once
// The settings file comm.set: one ASCII line "port,rate" ending in CR LF.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace co2 {

struct CommSetting {
    std::int16_t port = 0;
    std::int16_t rate = 0; // 0 stands for 9600
};

// The first two fields in order (a field ends at a comma or a line end; blanks around a field are
// ignored); each must be numeric text whose rounded value fits a 16-bit signed integer.
// Whatever follows the second field is not read. Nothing when that fails.
std::optional<CommSetting> parseCommSet(std::string_view content);

// "4,19200\r\n".
std::string formatCommSet(std::int16_t port, std::int16_t rate);

} // namespace co2
