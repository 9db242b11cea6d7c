#pragma once
// "单次": the field checks, the guarded send of the measurement query, and the display of a reply.

#include <cstdint>
#include <span>

namespace co2 {

class frmMain;
class MessageBoxes;
class Transactions;

class MeasurementPanel {
public:
    MeasurementPanel(frmMain &window, Transactions &transactions, MessageBoxes &boxes);
    void comDoOnceClick();
    void decode(std::span<const std::uint8_t> reply);

private:
    frmMain &m_window;
    Transactions &m_transactions;
    MessageBoxes &m_boxes;
};

} // namespace co2
