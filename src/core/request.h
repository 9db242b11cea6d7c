#pragma once
// A request as the send sequences take it: the six bytes before the CRC, the request kind and the
// receive threshold; or the refusal an operation's check gives instead, with its message.

#include <array>
#include <cstdint>
#include <string>
#include <variant>

namespace co2 {

// Values of CmdType.
enum CmdKind : std::int16_t {
    NoRequest = 0,
    MeasurementQuery = 1,
    ParameterRead = 2,
    ParameterWrite = 3,
    AddressRequest = 5, // address read and address change
    DeviceInformation = 7,
};

struct Request {
    std::int16_t kind = NoRequest;
    std::array<std::uint8_t, 6> bytes{};
    std::int16_t threshold = 0;
    bool operator==(const Request &) const = default;
};

struct Refusal {
    std::string message;
    bool operator==(const Refusal &) const = default;
};

using RequestOrRefusal = std::variant<Refusal, Request>;

} // namespace co2
