#pragma once
// Character times of an 8N1 line: a start bit, eight data bits and a stop bit, 10 bits a character.

#include <chrono>

namespace co2::sensor {

struct LineTiming {
    bool paced = true; // false: replies go out at once, with no silence and no pacing
    long baud = 19200;

    std::chrono::nanoseconds characterTime() const { return std::chrono::nanoseconds(10'000'000'000LL / baud); }
    // The silence that ends a frame (3.5 character times).
    std::chrono::nanoseconds frameSilence() const { return characterTime() * 7 / 2; }
};

} // namespace co2::sensor
