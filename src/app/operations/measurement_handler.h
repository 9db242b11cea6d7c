#pragma once
// "单次": the guarded send of the checked measurement query, and the display of a reply.

#include "app/operations/operation_handler.h"
#include "core/request.h"

#include <cstdint>
#include <span>

namespace co2 {

class MeasurementHandler : public OperationHandler {
public:
    MeasurementHandler(frmMain &window, Transactions &transactions, MessageBoxes &boxes);
    void comDoOnceClick(); // also each tick of a cyclic run
    // The query as the fields read now: what "单次" and the next tick send, or their refusal.
    RequestOrRefusal query() const;

private:
    void decode(std::span<const std::uint8_t> reply);
};

} // namespace co2
