#include "app/operations/measurement_handler.h"

#include "app/link/transactions.h"
#include "app/window/frm_main.h"
#include "core/measurement.h"

#include <QLineEdit>
#include <QPushButton>

namespace co2 {

namespace {

// A box's text set black in every colour group, as QPalette::setColor sets it.
bool textSetBlack(const QLineEdit *box)
{
    const QPalette &palette = box->palette();
    const QBrush black(Qt::black);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        if (!palette.isBrushSet(group, QPalette::Text) || palette.brush(group, QPalette::Text) != black)
            return false;
    }
    return true;
}

} // namespace

MeasurementHandler::MeasurementHandler(frmMain &window, Transactions &transactions, MessageBoxes &boxes)
    : OperationHandler(window, transactions, boxes)
{
    transactions.setDecoder(MeasurementQuery, [this](auto reply) { decode(reply); });
    QObject::connect(window.comDoOnce, &QPushButton::clicked, &window, [this] { comDoOnceClick(); });
}

void MeasurementHandler::comDoOnceClick()
{
    m_window.PictureShow->setVisible(true);
    m_window.state.SendText.clear();

    const RequestOrRefusal outcome = query();
    if (const Request *request = accepted(outcome))
        m_transactions.GuardedSend(*request);
}

RequestOrRefusal MeasurementHandler::query() const
{
    return measurementRequest(m_window.txtStationID->text().toStdString(), m_window.txtFunID->text().toStdString(),
                              m_window.txtStartID->text().toStdString(), m_window.txtDataLength->text().toStdString());
}

void MeasurementHandler::decode(std::span<const std::uint8_t> reply)
{
    // The slot offset comes from txtStartID as it reads now, not as the request was built.
    const MeasurementDisplay display = decodeMeasurement(reply, m_window.txtStartID->text().toStdString());
    for (const SlotText &slot : display.texts) {
        if (QLineEdit *box = m_window.txtValue(slot.box))
            box->setText(QString::fromStdString(slot.text));
    }
    for (const int k : display.blackened) {
        // Setting the palette a box already has costs as much as changing it: once is enough.
        if (QLineEdit *box = m_window.txtValue(k); box && !textSetBlack(box)) {
            QPalette palette = box->palette();
            palette.setColor(QPalette::Text, Qt::black);
            box->setPalette(palette);
        }
    }
}

} // namespace co2
