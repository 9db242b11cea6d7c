/*
 * Asks the device at the current station ID for its information text and shows it when the reply
 * comes. The request goes out through DirectSend, so a closed port shows on the lamp but opens no
 * message box.
 */
#include "app/operations/device_info_handler.h"

#include "app/link/transactions.h"
#include "app/window/frm_main.h"
#include "core/device_info.h"
#include "platform/code_page.h"

#include <QLineEdit>
#include <QPushButton>

namespace co2 {

DeviceInfoHandler::DeviceInfoHandler(frmMain &window, Transactions &transactions, MessageBoxes &boxes)
    : OperationHandler(window, transactions, boxes)
{
    transactions.setDecoder(DeviceInformation, [this](auto reply) { decode(reply); });
    QObject::connect(window.Command2, &QPushButton::clicked, &window, [this] { Command2Click(); });
}

void DeviceInfoHandler::Command2Click()
{
    const RequestOrRefusal information = deviceInformationRequest(m_window.txtStationID->text().toStdString());
    // A refused station ID ends here with its message, and nothing is sent.
    if (const Request *request = accepted(information))
        m_transactions.DirectSend(*request);
}

void DeviceInfoHandler::decode(std::span<const std::uint8_t> reply)
{
    // A reply without a usable text leaves the earlier one standing in the box.
    if (const auto text = deviceTextBytes(reply))
        m_window.TXTtype->setText(decodeDeviceText(*text));
}

} // namespace co2
