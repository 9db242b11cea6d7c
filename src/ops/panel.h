#pragma once
// What the handlers of an operation drive: the window's controls and state, the send sequences
// and the message boxes.

namespace co2 {

class frmMain;
class MessageBoxes;
class Transactions;

class Panel {
public:
    Panel(frmMain &window, Transactions &transactions, MessageBoxes &boxes)
        : m_window(window), m_transactions(transactions), m_boxes(boxes)
    {
    }

protected:
    frmMain &m_window;
    Transactions &m_transactions;
    MessageBoxes &m_boxes;
};

} // namespace co2
