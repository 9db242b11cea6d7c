#pragma once
// "读设备信息" and the display of the eleven-character device text.

#include <cstdint>
#include <span>

namespace co2 {

class frmMain;
class MessageBoxes;
class Transactions;

class DeviceInfoPanel {
public:
    DeviceInfoPanel(frmMain &window, Transactions &transactions, MessageBoxes &boxes);
    void Command2Click();
    void decode(std::span<const std::uint8_t> reply);

private:
    frmMain &m_window;
    Transactions &m_transactions;
    MessageBoxes &m_boxes;
};

} // namespace co2
