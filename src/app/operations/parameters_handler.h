#pragma once
// "读出" and "写入"/"设置" of the three calibration rows, and the display of a read's reply.

#include "app/operations/operation_handler.h"

#include <cstdint>
#include <span>

namespace co2 {

class ParametersHandler : public OperationHandler {
public:
    ParametersHandler(frmMain &window, Transactions &transactions, MessageBoxes &boxes);

private:
    void cmdREADSClick(int index);
    void cmdSetClick(int index);
    void decode(std::span<const std::uint8_t> reply);
};

} // namespace co2
