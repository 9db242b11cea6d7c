/*
 * Sends one measurement query built from four text boxes and shows the values of its reply. The
 * query is formed only after checkMeasurementFields has passed the texts, and the cyclic run calls
 * the same click handler on its ticks. Decoding yields texts and boxes to blacken as separate
 * lists, applied in turn.
 */
#include "ops/measurement_panel.h"

#include "modbus/transactions.h"
#include "ops/measurement.h"
#include "platform/message_box.h"
#include "shell/frm_main.h"

#include <QLineEdit>

namespace co2 {

void MeasurementPanel::comDoOnceClick()
{
    m_window.PictureShow->setVisible(true);
    // Cleared ahead of the checks, so a refused query leaves no earlier text behind.
    m_window.state.SendText.clear();

    const std::string station = m_window.txtStationID->text().toStdString();
    const std::string function = m_window.txtFunID->text().toStdString();
    const std::string start = m_window.txtStartID->text().toStdString();
    const std::string count = m_window.txtDataLength->text().toStdString();
    if (const auto message = checkMeasurementFields(station, function, count, start)) {
        m_boxes.show(QString::fromStdString(*message));
        return;
    }
    m_transactions.GuardedSend(measurementQuery(station, function, start, count));
}

void MeasurementPanel::decode(std::span<const std::uint8_t> reply)
{
    // The slot offset comes from txtStartID as it reads now, not as the request was built.
    const MeasurementDisplay display = decodeMeasurement(reply, m_window.txtStartID->text().toStdString());
    // Each slot already includes the offset: a start address of 2 puts the first register in box
    // 2.
    for (const SlotText &slot : display.texts) {
        if (QLineEdit *box = m_window.txtValue(slot.box))
            box->setText(QString::fromStdString(slot.text));
    }
    for (const int k : display.blackened) {
        if (QLineEdit *box = m_window.txtValue(k)) {
            // The box's own palette is copied and changed, so its other colours stay.
            QPalette palette = box->palette();
            palette.setColor(QPalette::Text, Qt::black);
            box->setPalette(palette);
        }
    }
}

} // namespace co2
