/*
 * Turns the texts of a cyclic measurement into a checked interval, a repaired data length and the
 * next counter caption, keeping no state between calls.
 */
#include "core/cyclic.h"

#include "core/convert.h"
#include "core/texts.h"

namespace co2 {

std::variant<Refusal, int> checkInterval(std::string_view text)
{
    const std::optional<double> interval = readNumber(text);
    if (!interval)
        return Refusal{text::kBadInterval};
    // The range is tested on the value rounded down, so 49.9 is refused although it would round to
    // 50.
    const double whole = integerPart(*interval);
    if (whole < 50 || whole > 60000)
        return Refusal{text::kIntervalOutOfRange};
    return static_cast<int>(rounded(*interval)); // 60000.6 gives 60001
}

std::optional<std::string> repairedDataLength(std::string_view text)
{
    if (isNumericText(text))
        return std::nullopt;
    return "1";
}

std::optional<std::string> wrappedCounter(std::string_view caption)
{
    const std::optional<double> counter = readNumber(caption);
    if (counter && *counter > 65535)
        return "0";
    return std::nullopt;
}

std::string incrementedCounter(std::string_view caption)
{
    const std::optional<double> counter = readNumber(caption);
    const std::int32_t current = counter ? toInt32(*counter).value_or(0) : 0;
    // Adding in 64 bits keeps 2147483647 from overflowing; a number beyond int32 counts as 0 and
    // gives "1".
    return plainInteger(std::int64_t{current} + 1);
}

} // namespace co2
