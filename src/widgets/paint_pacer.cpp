#include "widgets/paint_pacer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace co2 {

PaintPacer::PaintPacer(QWidget *window, std::chrono::milliseconds frame)
    : QObject(window), m_window(window), m_frame(frame)
{
    m_frameEnd.setSingleShot(true);
    // A coarse timer may fire late, which would hold a state past its frame.
    m_frameEnd.setTimerType(Qt::PreciseTimer);
    connect(&m_frameEnd, &QTimer::timeout, this, &PaintPacer::release);
    window->installEventFilter(this);
}

std::chrono::milliseconds PaintPacer::frame() const
{
    if (m_frame.count() > 0)
        return m_frame;
    const QScreen *screen = m_window->screen();
    const qreal hz = screen && screen->refreshRate() > 1 ? screen->refreshRate() : 60;
    return std::chrono::milliseconds(std::max(1, int(std::floor(1000.0 / hz))));
}

void PaintPacer::awaitChange(std::chrono::microseconds earliest)
{
    if (earliest < frame())
        m_awaitedSince.start();
    else
        m_awaitedSince.invalidate();
}

void PaintPacer::changeMade()
{
    m_awaitedSince.invalidate();
    if (!holding())
        return;
    m_frameEnd.stop();
    // Posted, as the repaint manager posts its own: the paint follows what is being changed now.
    m_released = true;
    QCoreApplication::postEvent(m_window, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
}

// The repaint manager asks for a paint with one UpdateRequest to the window and asks no more until
// it has painted; an exposed window and grab() or render() paint without it.
bool PaintPacer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window || event->type() != QEvent::UpdateRequest)
        return false;
    if (m_released) {
        m_released = false;
        return false;
    }
    if (holding())
        return true;
    if (!m_awaitedSince.isValid())
        return false;
    const auto left = frame() - std::chrono::milliseconds(m_awaitedSince.elapsed());
    if (left.count() <= 0) {
        m_awaitedSince.invalidate();
        return false;
    }
    m_frameEnd.start(left);
    return true;
}

// At the frame's end, sent at once: posting would wake the event loop once more.
void PaintPacer::release()
{
    m_awaitedSince.invalidate();
    m_released = true;
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(m_window, &request);
    m_released = false;
}

} // namespace co2
