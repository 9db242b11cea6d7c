/*
 * Requests the device information for the station in txtStationID and shows the text of the reply,
 * which deviceTextBytes cuts out and decodeDeviceText turns into characters.
 */
#include "ops/device_info_panel.h"

#include "modbus/transactions.h"
#include "ops/measurement.h"
#include "ops/device_info.h"
#include "platform/code_page.h"
#include "platform/message_box.h"
#include "shell/frm_main.h"

#include <QLineEdit>

namespace co2 {

void DeviceInfoPanel::Command2Click()
{
    if (!m_transactions.DirectSend(deviceInformation(m_window.txtStationID->text().toStdString())))
        m_boxes.show(QString::fromUtf8(kBadStationMessage));
}

void DeviceInfoPanel::decode(std::span<const std::uint8_t> reply)
{
    // A reply that is too short leaves the earlier text standing.
    if (const auto text = deviceTextBytes(reply))
        m_window.TXTtype->setText(decodeDeviceText(*text));
}

} // namespace co2
