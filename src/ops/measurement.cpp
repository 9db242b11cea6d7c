#include "ops/measurement.h"

#include "core/convert.h"

namespace co2 {

std::optional<std::string> checkMeasurementFields(std::string_view station, std::string_view function,
                                                  std::string_view dataLength, std::string_view start)
{
    if (!isNumericText(station))
        return kBadStationMessage;
    if (!isNumericText(function))
        return "你输入的功能码格式有误!";
    const std::optional<double> count = readNumber(dataLength);
    if (!count)
        return "你输入的数据长度格式有误!";
    if (!isNumericText(start))
        return "你输入的起始地址格式有误!";
    // A read of fewer than one register is no request, so the range is 1..7, as the message says.
    const double registers = integerPart(*count);
    if (registers < 1 || registers > 7)
        return "你输入的数据长度格式有误,正确的值应该为1-7!";
    return std::nullopt;
}

namespace {

// Kept in double: a start address like 1e300 must not overflow an int.
double slotOffset(std::string_view startText)
{
    const std::optional<double> start = readNumber(startText);
    if (!start)
        return 0;
    const double p = integerPart(*start);
    return p == 0 ? 0 : (p - 1) * 2;
}

std::string slotText(int slot, int value)
{
    switch (slot) {
    case 0:
        return plainInteger(value);
    case 1:
    case 2:
        return formatFixed(value / 1000.0, 3);
    default:
        return formatFixed(value / 100.0, 2);
    }
}

} // namespace

MeasurementDisplay decodeMeasurement(std::span<const std::uint8_t> reply, std::string_view startText)
{
    MeasurementDisplay display;
    if (reply.size() < 3)
        return display;
    const double offset = slotOffset(startText);
    const int registers = reply[2] / 2;
    for (int k = 0; k < registers; ++k) {
        const std::size_t i = 3 + 2 * static_cast<std::size_t>(k);
        if (i + 1 >= reply.size())
            break; // the reply is shorter than its byte count promises
        const int value = reply[i] * 256 + reply[i + 1];
        const double slot = k + offset;
        if (slot >= 0 && slot < kValueBoxes)
            display.texts.push_back({static_cast<int>(slot), slotText(static_cast<int>(slot), value)});
        if (k < kValueBoxes)
            display.blackened.push_back(k);
    }
    return display;
}

} // namespace co2
