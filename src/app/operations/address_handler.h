#pragma once
// "读地址" and "执行", and the display of the address a reply carries.

#include "app/operations/operation_handler.h"

#include <cstdint>
#include <span>

namespace co2 {

class AddressHandler : public OperationHandler {
public:
    AddressHandler(frmMain &window, Transactions &transactions, MessageBoxes &boxes);

private:
    void cmdReadAddClick();
    void cmdChangeIDClick();
    void decode(std::span<const std::uint8_t> reply);
};

} // namespace co2
