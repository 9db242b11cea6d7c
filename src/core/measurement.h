#pragma once
// Single measurement: the checks of the four MODBUS fields, the measurement query and its decoder.

#include "core/request.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace co2 {

inline constexpr int kValueBoxes = 4; // txtValue(0..3)

// The message of the first field that fails, or nothing when all pass. Order: device address,
// function code, data length, start address (each must be numeric text), then the data length's
// integer part must lie in 1..7.
std::optional<std::string> checkMeasurementFields(std::string_view station, std::string_view function,
                                                  std::string_view dataLength, std::string_view start);

// The checks, then: txtStationID integer part, txtFunID rounded, 0, txtStartID integer part, 0,
// txtDataLength integer part; a byte its conversion cannot form is sent as 0. Threshold
// count * 2 + 5.
RequestOrRefusal measurementRequest(std::string_view station, std::string_view function, std::string_view start,
                                    std::string_view count);

struct SlotText {
    int box; // 0..3
    std::string text; // in the slot's format
};

struct MeasurementDisplay {
    std::vector<SlotText> texts; // in decoding order, only boxes that exist
    std::vector<int> blackened; // boxes whose text colour goes to black, in order
};

// Registers from byte 3 on, two bytes each, for byte[2] / 2 registers, only those whose two bytes
// arrived. Register k goes to slot k + offset, offset from the integer part p of startText read
// now: 0 for p == 0, else (p - 1) * 2; non-numeric text gives 0. Slot formats: 0 plain integer,
// 1 and 2 value / 1000 "#0.000", 3 value / 100 "#0.00"; slots 4..6 have no box.
MeasurementDisplay decodeMeasurement(std::span<const std::uint8_t> reply, std::string_view startText);

} // namespace co2
