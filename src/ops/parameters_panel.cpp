#include "ops/parameters_panel.h"

#include "modbus/transactions.h"
#include "ops/measurement.h"
#include "ops/parameters.h"
#include "platform/message_box.h"
#include "shell/frm_main.h"

#include <QLineEdit>

namespace co2 {

void ParametersPanel::cmdREADSClick(int index)
{
    const Request read = parameterRead(m_window.txtStationID->text().toStdString(),
                                       m_window.txtFunID->text().toStdString(), index);
    // Only a read that reached the port names the row its reply goes to.
    if (m_transactions.GuardedSend(read))
        m_window.state.ParamIndex = static_cast<std::int16_t>(index);
}

void ParametersPanel::cmdSetClick(int index)
{
    QLineEdit *valueBox = m_window.txtsetValue(index);
    if (!valueBox)
        return;
    const auto value = preparedParameterValue(valueBox->text().toStdString(), index);
    if (const auto *refused = std::get_if<ValueRefused>(&value)) {
        m_boxes.show(QString::fromStdString(refused->message));
        return;
    }
    const Request write = parameterWrite(m_window.txtStationID->text().toStdString(), index, std::get<float>(value));
    // The value is prepared within 0..65535, so only the device address can leave the frame unformed.
    if (!m_transactions.DirectSend(write))
        m_boxes.show(QString::fromUtf8(kBadStationMessage));
}

void ParametersPanel::decode(std::span<const std::uint8_t> reply)
{
    const int row = m_window.state.ParamIndex;
    QLineEdit *valueBox = m_window.txtsetValue(row);
    if (!valueBox)
        return;
    if (const auto text = decodeParameter(reply, row))
        valueBox->setText(QString::fromStdString(*text));
}

} // namespace co2
