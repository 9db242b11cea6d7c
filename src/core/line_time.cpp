/*
 * Computes how long one exchange fills the line and compares a cyclic interval with it. Lengths
 * stay integer half characters until one division turns them into microseconds.
 */
#include "core/line_time.h"

namespace co2 {

namespace {

constexpr std::int64_t kBitsPerCharacter = 11;
constexpr std::size_t kRequestBytes = 8;
constexpr std::int32_t kFixedSilenceAbove = 19200; // baud
constexpr std::chrono::microseconds kFixedSilence{1750};
constexpr std::int64_t kSilenceHalves = 7; // 3.5 characters

// Counted in half characters, so that a silence's 3.5 is exact; rounded up to the microsecond.
std::chrono::microseconds halfCharactersTime(std::int32_t baud, std::int64_t halves)
{
    // Adding the divisor less one rounds up. With a 7-byte reply at 9600 baud, 30 + 14 halves give
    // 484000000 / 19200, so 25209 microseconds.
    return std::chrono::microseconds((halves * kBitsPerCharacter * 1'000'000 + 2 * baud - 1) / (2 * baud));
}

} // namespace

std::chrono::microseconds exchangeLineTime(std::int32_t baud, std::size_t replyBytes)
{
    const auto frameHalves = 2 * static_cast<std::int64_t>(kRequestBytes + replyBytes);
    if (baud > kFixedSilenceAbove)
        return halfCharactersTime(baud, frameHalves) + 2 * kFixedSilence;
    return halfCharactersTime(baud, frameHalves + 2 * kSilenceHalves);
}

std::optional<std::chrono::microseconds> intervalTooShort(const CyclicPace &pace)
{
    // Without a positive rate no line time can be worked out, so nothing is reported.
    if (pace.baud <= 0)
        return std::nullopt;
    const auto lineTime = exchangeLineTime(pace.baud, pace.replyBytes);
    if (pace.interval >= lineTime)
        return std::nullopt;
    return lineTime;
}

} // namespace co2
