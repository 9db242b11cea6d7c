#pragma once
// "读地址" and "执行", and the display of the address a reply carries.

#include <cstdint>
#include <span>

namespace co2 {

class frmMain;
class MessageBoxes;
class Transactions;

class AddressPanel {
public:
    AddressPanel(frmMain &window, Transactions &transactions, MessageBoxes &boxes);
    void cmdReadAddClick();
    void cmdChangeIDClick();
    void decode(std::span<const std::uint8_t> reply);

private:
    frmMain &m_window;
    Transactions &m_transactions;
    MessageBoxes &m_boxes;
};

} // namespace co2
