#pragma once
// "读出" and "写入"/"设置" of the three calibration rows, and the display of a read's reply.

#include <cstdint>
#include <span>

namespace co2 {

class frmMain;
class MessageBoxes;
class Transactions;

class ParametersPanel {
public:
    ParametersPanel(frmMain &window, Transactions &transactions, MessageBoxes &boxes);
    void cmdREADSClick(int index);
    void cmdSetClick(int index);
    void decode(std::span<const std::uint8_t> reply);

private:
    frmMain &m_window;
    Transactions &m_transactions;
    MessageBoxes &m_boxes;
};

} // namespace co2
