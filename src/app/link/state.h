#pragma once
// The state variables the handlers share; members of the window, zero or empty at creation.

#include <QString>
#include <cstdint>

namespace co2 {

struct MainState {
    std::int16_t CommNum = 0; // n of COMn
    std::int16_t CommRate = 0; // baud rate of the link
    std::int32_t HiByte = 0; // CRC low-order byte, frame byte 6
    std::uint8_t LoByte = 0; // CRC high-order byte, frame byte 7
    bool CommReady = false; // a port selection or save went through its opening step
    std::int16_t CmdType = 0; // kind of the outstanding request (CmdKind)
    std::int16_t ReplyLen = 0; // receive threshold of the outstanding request
    std::int16_t ParamIndex = 0; // row of the last parameter read that went out
    std::int32_t EventCount = 0; // serial events seen, shown in lblErrCounter
    QString SendText; // hex echo of the request being sent
};

} // namespace co2
