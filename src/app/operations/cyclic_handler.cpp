/*
 * Repeats the single measurement on the ticks of Timer2. Starting a run only resets the counters
 * and arms the timer; each tick then tidies the fields and goes through the same click handler as
 * a manual measurement, so edits made during a run take effect at the next tick.
 */
#include "app/operations/cyclic_handler.h"

#include "app/operations/measurement_handler.h"
#include "app/window/frm_main.h"
#include "core/cyclic.h"
#include "platform/message_box.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace co2 {

CyclicHandler::CyclicHandler(frmMain &window, MeasurementHandler &measurement, MessageBoxes &boxes)
    : m_window(window), m_measurement(measurement), m_boxes(boxes)
{
    QObject::connect(window.cmdOneM, &QPushButton::clicked, &window, [this] { cmdOneMClick(); });
    QObject::connect(window.cmdStopOnce, &QPushButton::clicked, &window, [this] { cmdStopOnceClick(); });
    QObject::connect(window.Timer2, &IntervalTimer::Timer, &window, [this] { tick(); });
}

void CyclicHandler::cmdOneMClick()
{
    m_window.PictureShow->setVisible(true);
    m_window.lblCounter->setText(QStringLiteral("1"));
    // The state and its label are set together because onComm counts on from the state: the next
    // serial event shows 2.
    m_window.state.EventCount = 1;
    m_window.lblErrCounter->setText(QStringLiteral("1"));

    const auto interval = checkInterval(m_window.txtTimerSet->text().toStdString());
    // A refused interval leaves Timer2 untouched, so a run already going keeps its old pace,
    // though the counters have been reset.
    if (const auto *refused = std::get_if<Refusal>(&interval)) {
        m_boxes.show(QString::fromStdString(refused->message));
        return;
    }
    m_window.Timer2->setInterval(std::get<int>(interval));
    m_window.Timer2->setEnabled(true);
}

void CyclicHandler::cmdStopOnceClick()
{
    m_window.PictureShow->setVisible(true);
    m_window.Timer2->setEnabled(false);
}

std::optional<CyclicPace> CyclicHandler::pace(std::int32_t baud) const
{
    const IntervalTimer &timer = *m_window.Timer2;
    // The query is built anew just to learn its reply length; a refusal here gives no pace and
    // shows no message.
    const RequestOrRefusal query = m_measurement.query();
    const auto *request = std::get_if<Request>(&query);
    if (!timer.isEnabled() || timer.interval() <= 0 || !request)
        return std::nullopt;
    return CyclicPace{baud, std::chrono::milliseconds(timer.interval()), static_cast<std::size_t>(request->threshold)};
}

void CyclicHandler::tick()
{
    // While a box is open (its nested event loop still delivers ticks), the run waits for it to
    // close, so boxes never pile up.
    if (m_boxes.isOpen())
        return;

    if (const auto length = repairedDataLength(m_window.txtDataLength->text().toStdString()))
        m_window.txtDataLength->setText(QString::fromStdString(*length));
    if (const auto counter = wrappedCounter(m_window.lblCounter->text().toStdString()))
        m_window.lblCounter->setText(QString::fromStdString(*counter));
    // GuardedSend clears CommReady when it finds the port closed, so its message appears once and
    // later ticks stop here while the timer runs on.
    if (!m_window.state.CommReady)
        return;

    // Counted before the query is checked, so a tick whose query is refused counts too.
    m_window.lblCounter->setText(QString::fromStdString(incrementedCounter(m_window.lblCounter->text().toStdString())));
    m_measurement.comDoOnceClick();
}

} // namespace co2
