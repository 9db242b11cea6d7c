/*
 * Repeats the measurement on a timer. Starting resets the counters, checks the interval and
 * enables Timer2; each tick then repairs the fields, counts up and calls the handler of a single
 * measurement, until stopping disables the timer. The running count lives only in the caption of
 * lblCounter, which is parsed and rewritten on each counted tick.
 */
#include "ops/cyclic_run.h"

#include "ops/cyclic.h"
#include "ops/measurement_panel.h"
#include "platform/message_box.h"
#include "shell/frm_main.h"

#include <QLabel>
#include <QLineEdit>

namespace co2 {

CyclicRun::CyclicRun(frmMain &window, MeasurementPanel &measurement, MessageBoxes &boxes)
    : m_window(window), m_measurement(measurement), m_boxes(boxes)
{
}

void CyclicRun::cmdOneMClick()
{
    m_window.PictureShow->setVisible(true);
    m_window.lblCounter->setText(QStringLiteral("1"));
    m_window.state.EventCount = 1;
    m_window.lblErrCounter->setText(QStringLiteral("1"));

    const auto interval = checkInterval(m_window.txtTimerSet->text().toStdString());
    if (const auto *refused = std::get_if<IntervalRefused>(&interval)) {
        m_boxes.show(QString::fromStdString(refused->message));
        return;
    }
    // Set before the timer is enabled, so the run starts with the new period.
    m_window.Timer2->setInterval(std::get<int>(interval));
    m_window.Timer2->setEnabled(true);
}

void CyclicRun::cmdStopOnceClick()
{
    m_window.PictureShow->setVisible(true);
    m_window.Timer2->setEnabled(false);
}

void CyclicRun::tick()
{
    // While a box is open (its nested event loop still delivers ticks), the run waits for it to
    // close, so boxes never pile up.
    if (m_boxes.isOpen())
        return;

    // A length that is no number would make the measurement's field check open a box, so it
    // becomes "1" first.
    if (const auto length = repairedDataLength(m_window.txtDataLength->text().toStdString()))
        m_window.txtDataLength->setText(QString::fromStdString(*length));
    if (const auto counter = wrappedCounter(m_window.lblCounter->text().toStdString()))
        m_window.lblCounter->setText(QString::fromStdString(*counter));
    if (!m_window.state.CommReady)
        return;

    // Only ticks that go on to the measurement are counted. A caption of 65536 was set to "0"
    // above and becomes "1" here.
    m_window.lblCounter->setText(QString::fromStdString(incrementedCounter(m_window.lblCounter->text().toStdString())));
    m_measurement.comDoOnceClick();
}

} // namespace co2
