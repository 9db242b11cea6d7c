/*
 * Holds the text rules of the cyclic run, free of any control, so the caller reads and writes the
 * boxes. The two repairs return nothing when the text may stay.
 */
#include "ops/cyclic.h"

#include "core/convert.h"

namespace co2 {

std::variant<IntervalRefused, int> checkInterval(std::string_view text)
{
    const std::optional<double> interval = readNumber(text);
    if (!interval)
        return IntervalRefused{"你输入的定时时长格式有误，应该为数字，值范围为100-60000!"};
    const double whole = integerPart(*interval);
    // The range is tested on the integer part but the result is rounded from the full number, so
    // 49.9 is refused.
    if (whole < 50 || whole > 60000)
        return IntervalRefused{"你输入的定时时长格式有误，应该为数字，值范围为50-60000!"};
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
    // Widened to 64 bits before adding, so the largest 32-bit count cannot overflow.
    return plainInteger(std::int64_t{current} + 1);
}

} // namespace co2
