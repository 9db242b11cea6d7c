#pragma once
// "读设备信息" and the display of the eleven-character device text.

#include "app/operations/operation_handler.h"

#include <cstdint>
#include <span>

namespace co2 {

class DeviceInfoHandler : public OperationHandler {
public:
    DeviceInfoHandler(frmMain &window, Transactions &transactions, MessageBoxes &boxes);

private:
    void Command2Click();
    void decode(std::span<const std::uint8_t> reply);
};

} // namespace co2
