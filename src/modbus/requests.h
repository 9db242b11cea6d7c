#pragma once
// The six requests: bytes 0 to 5 from the window's texts, the request kind and the receive
// threshold. A byte that its conversion cannot form is left empty; the send sequences decide
// what that means (GuardedSend sends 0 in its place, DirectSend refuses the request).

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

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
    std::array<std::optional<std::uint8_t>, 6> bytes{};
    std::int16_t threshold = 0;

    bool complete() const; // every byte could be formed
};

// txtStationID integer part, txtFunID rounded, 0, txtStartID integer part, 0, txtDataLength
// integer part; threshold count * 2 + 5 with the count as byte 5 holds it. An unformed count
// counts as 0 (threshold 5), the byte GuardedSend sends in its place.
Request measurementQuery(std::string_view station, std::string_view function,
                         std::string_view start, std::string_view count);
// Register row + 4, count 1, threshold 7.
Request parameterRead(std::string_view station, std::string_view function, int row);
// Function 6, register 0x0A00 + row + 4; n = x rounded (halves to even) to a 32-bit integer,
// bytes 4 and 5 = n / 256 and n % 256 each converted to a byte; threshold 6.
Request parameterWrite(std::string_view station, int row, float x);
// FA 25 02 00 00 01, threshold 6.
Request addressRead();
// txtSetID(0) integer part, 06, 0B 00, 00, txtSetID(1) integer part; threshold 6.
Request addressChange(std::string_view present, std::string_view target);
// txtStationID rounded, 26 00 00 00 05, threshold 16.
Request deviceInformation(std::string_view station);

} // namespace co2
