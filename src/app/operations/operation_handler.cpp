/*
 * Lets a handler check and send in one if: a refusal ends in a message box, short of the port.
 */
#include "app/operations/operation_handler.h"

#include "platform/message_box.h"

namespace co2 {

const Request *OperationHandler::accepted(const RequestOrRefusal &outcome)
{
    if (const auto *refusal = std::get_if<Refusal>(&outcome)) {
        m_boxes.show(QString::fromStdString(refusal->message));
        return nullptr;
    }
    return &std::get<Request>(outcome);
}

} // namespace co2
