#include "core/measurement.h"

#include "core/convert.h"
#include "core/texts.h"

namespace co2 {

std::optional<std::string> checkMeasurementFields(std::string_view station, std::string_view function,
                                                  std::string_view dataLength, std::string_view start)
{
    if (!isNumericText(station))
        return text::kBadStation;
    if (!isNumericText(function))
        return text::kBadFunction;
    const std::optional<double> count = readNumber(dataLength);
    if (!count)
        return text::kBadDataLength;
    if (!isNumericText(start))
        return text::kBadStart;
    // A read of fewer than one register is no request, so the range is 1..7, as the message says.
    const double registers = integerPart(*count);
    if (registers < 1 || registers > 7)
        return text::kDataLengthOutOfRange;
    return std::nullopt;
}

RequestOrRefusal measurementRequest(std::string_view station, std::string_view function, std::string_view start,
                                    std::string_view count)
{
    if (auto message = checkMeasurementFields(station, function, count, start))
        return Refusal{std::move(*message)};
    // A checked field can still fall outside a byte (a device address of 300): it goes out as 0.
    const std::uint8_t registers = byteFromIntegerPart(count).value_or(0);
    return Request{MeasurementQuery,
                   {byteFromIntegerPart(station).value_or(0), byteFromRounded(function).value_or(0), 0x00,
                    byteFromIntegerPart(start).value_or(0), 0x00, registers},
                   static_cast<std::int16_t>(registers * 2 + 5)};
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
    case 0: return plainInteger(value);
    case 1:
    case 2: return formatFixed(value / 1000.0, 3);
    default: return formatFixed(value / 100.0, 2);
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
