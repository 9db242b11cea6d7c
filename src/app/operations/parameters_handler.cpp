/*
 * Reads and writes the device's parameters, one row of controls to each. A read goes through
 * GuardedSend and leaves its row in ParamIndex, which decode uses to choose the box for the reply;
 * a write goes through DirectSend and leaves ParamIndex alone.
 */
#include "app/operations/parameters_handler.h"

#include "app/link/transactions.h"
#include "app/window/frm_main.h"
#include "core/parameters.h"

#include <QLineEdit>
#include <QPushButton>

namespace co2 {

ParametersHandler::ParametersHandler(frmMain &window, Transactions &transactions, MessageBoxes &boxes)
    : OperationHandler(window, transactions, boxes)
{
    transactions.setDecoder(ParameterRead, [this](auto reply) { decode(reply); });
    // Each button's lambda holds its own copy of the row, since the loop variable is gone by the
    // time of a click.
    for (const auto &[row, button] : window.cmdREADS.elements())
        QObject::connect(button, &QPushButton::clicked, &window, [this, row = row] { cmdREADSClick(row); });
    for (const auto &[row, button] : window.cmdSet.elements())
        QObject::connect(button, &QPushButton::clicked, &window, [this, row = row] { cmdSetClick(row); });
}

void ParametersHandler::cmdREADSClick(int index)
{
    const RequestOrRefusal read = parameterReadRequest(m_window.txtStationID->text().toStdString(),
                                                       m_window.txtFunID->text().toStdString(), index);
    // Only a read that reached the port names the row its reply goes to.
    if (const Request *request = accepted(read); request && m_transactions.GuardedSend(*request))
        m_window.state.ParamIndex = static_cast<std::int16_t>(index);
}

void ParametersHandler::cmdSetClick(int index)
{
    QLineEdit *valueBox = m_window.txtsetValue(index);
    // A row without a value box has nothing to write, so no request is built.
    if (!valueBox)
        return;
    const RequestOrRefusal write = parameterWriteRequest(m_window.txtStationID->text().toStdString(), index,
                                                         valueBox->text().toStdString());
    if (const Request *request = accepted(write))
        m_transactions.DirectSend(*request);
}

void ParametersHandler::decode(std::span<const std::uint8_t> reply)
{
    // The row comes from the last read that went out, not from the reply: if row 3 was read and a
    // read of row 5 then fails to go out, this is still 3.
    const int row = m_window.state.ParamIndex;
    QLineEdit *valueBox = m_window.txtsetValue(row);
    if (!valueBox)
        return;
    if (const auto text = decodeParameter(reply, row))
        valueBox->setText(QString::fromStdString(*text));
}

} // namespace co2
