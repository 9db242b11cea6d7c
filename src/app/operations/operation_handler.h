#pragma once
// What the handler of an operation drives: the window's controls and state, the send sequences
// and the message boxes. Each handler registers its own decoder and wires its own buttons.

#include "core/request.h"

namespace co2 {

class frmMain;
class MessageBoxes;
class Transactions;

class OperationHandler {
public:
    OperationHandler(frmMain &window, Transactions &transactions, MessageBoxes &boxes)
        : m_window(window), m_transactions(transactions), m_boxes(boxes)
    {
    }

protected:
    // The complete request, or nullptr once the refusal's message has been shown. The pointer
    // points into the outcome, which must outlive it.
    const Request *accepted(const RequestOrRefusal &outcome);
    const Request *accepted(const RequestOrRefusal &&outcome) = delete;

    frmMain &m_window;
    Transactions &m_transactions;
    MessageBoxes &m_boxes;
};

} // namespace co2
