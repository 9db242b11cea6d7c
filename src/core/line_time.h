#pragma once
// How long one request and its reply keep the line busy, as MODBUS RTU counts it: 11 bits a
// character, the request's 8 bytes and the reply's, and the silence of 3.5 characters after each
// (fixed at 1.75 ms above 19200 baud). A cyclic run at a shorter interval sends its next request
// before the last reply can have come.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace co2 {

// A cyclic run as it goes: the line's rate, the interval and the length of the reply it asks for.
struct CyclicPace {
    std::int32_t baud = 0;
    std::chrono::milliseconds interval{0};
    std::size_t replyBytes = 0;
};

std::chrono::microseconds exchangeLineTime(std::int32_t baud, std::size_t replyBytes);
// The line time of one exchange when the run's interval is shorter, else nothing.
std::optional<std::chrono::microseconds> intervalTooShort(const CyclicPace &pace);

} // namespace co2
