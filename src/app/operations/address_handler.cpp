/*
 * Reads the device's address and requests its change, both through DirectSend, so a closed port
 * brings up no message box. An address found in a reply also becomes the station ID that the other
 * operations build their requests from.
 */
#include "app/operations/address_handler.h"

#include "app/link/transactions.h"
#include "app/window/frm_main.h"
#include "core/address.h"

#include <QLineEdit>
#include <QPushButton>

namespace co2 {

AddressHandler::AddressHandler(frmMain &window, Transactions &transactions, MessageBoxes &boxes)
    : OperationHandler(window, transactions, boxes)
{
    transactions.setDecoder(AddressRequest, [this](auto reply) { decode(reply); });
    QObject::connect(window.cmdReadAdd, &QPushButton::clicked, &window, [this] { cmdReadAddClick(); });
    QObject::connect(window.cmdChangeID, &QPushButton::clicked, &window, [this] { cmdChangeIDClick(); });
}

void AddressHandler::cmdReadAddClick()
{
    m_transactions.DirectSend(addressReadRequest());
}

void AddressHandler::cmdChangeIDClick()
{
    // The first box is also the one decode fills, so a read supplies the first of the two values a
    // change is built from.
    const RequestOrRefusal change = addressChangeRequest(m_window.txtSetID(0)->text().toStdString(),
                                                         m_window.txtSetID(1)->text().toStdString());
    if (const Request *request = accepted(change))
        m_transactions.DirectSend(*request);
}

void AddressHandler::decode(std::span<const std::uint8_t> reply)
{
    // A reply that yields no address leaves both boxes as they were.
    if (const auto address = decodeAddress(reply)) {
        const QString text = QString::fromStdString(*address);
        m_window.txtSetID(0)->setText(text);
        m_window.txtStationID->setText(text);
    }
}

} // namespace co2
