#pragma once
// "单次": the guarded send of the checked measurement query, and the display of a reply.

#include "app/operations/operation_handler.h"

#include <cstdint>
#include <span>

namespace co2 {

class MeasurementHandler : public OperationHandler {
public:
    MeasurementHandler(frmMain &window, Transactions &transactions, MessageBoxes &boxes);
    void comDoOnceClick(); // also each tick of a cyclic run

private:
    void decode(std::span<const std::uint8_t> reply);
};

} // namespace co2
