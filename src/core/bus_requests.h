#pragma once
// The bus table's requests to one address, each with its time out from the rate (the finder's
// rule for the reply's length, as the survey takes it), and the typed list of addresses.

#include "core/frame.h"
#include "core/request.h"
#include "core/survey_plan.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

namespace co2 {

struct BusRequest {
    std::int16_t kind = NoRequest; // CmdType
    Frame frame{};
    int timeoutMs = 0;
};

// The measurement query of "MODBUS设置" sent to address; refused with the fields' message.
std::variant<Refusal, BusRequest> busMeasurementRequest(std::uint8_t address, const QueryFields &query,
                                                        std::int32_t baud);
BusRequest busDeviceTextRequest(std::uint8_t address, std::int32_t baud);
// Calibration parameter row 0..2 read with function 3.
BusRequest busParameterRequest(std::uint8_t address, int row, std::int32_t baud);

// "3,7, 12-14": addresses 1..247 and ranges of them, separated by commas or spaces, in the order
// given, each once. Nothing when a part is no address or range.
std::optional<std::vector<std::uint8_t>> parseBusAddresses(std::string_view text);

} // namespace co2
