/*
 * Sends the address read and the address change, and shows the address a reply carries. A change
 * goes out only when checkAddressChange has no objection. The decoded address lands both in the
 * box the next change reads as its present address and in txtStationID.
 */
#include "ops/address_panel.h"

#include "modbus/transactions.h"
#include "ops/address.h"
#include "platform/message_box.h"
#include "shell/frm_main.h"

#include <QLineEdit>

namespace co2 {

void AddressPanel::cmdReadAddClick()
{
    m_transactions.DirectSend(addressRead());
}

void AddressPanel::cmdChangeIDClick()
{
    const std::string present = m_window.txtSetID(0)->text().toStdString();
    const std::string target = m_window.txtSetID(1)->text().toStdString();
    if (const auto message = checkAddressChange(present, target)) {
        m_boxes.show(QString::fromStdString(*message));
        return;
    }
    m_transactions.DirectSend(addressChange(present, target));
}

void AddressPanel::decode(std::span<const std::uint8_t> reply)
{
    // A reply too short to hold an address leaves both boxes as they were.
    if (const auto address = decodeAddress(reply)) {
        const QString text = QString::fromStdString(*address);
        m_window.txtSetID(0)->setText(text);
        m_window.txtStationID->setText(text);
    }
}

} // namespace co2
