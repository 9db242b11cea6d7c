/*
 * Splits the GUI thread's time by kind of event. start() clears the totals, notify() then times
 * each outermost delivery and adds it to the class classOf() picks, and stop() hands back a copy.
 * Time spent in nested deliveries stays with the event that caused them, so the classes can be
 * summed without counting anything twice.
 */
#include "event_timing.h"

#include <QAbstractEventDispatcher>
#include <QSocketNotifier>

namespace co2::bench {

TimedApplication::TimedApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    // The dispatcher exists only once the QApplication base has been constructed, so the
    // connection has to be made in the body.
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, this, [this] {
        if (m_timing)
            ++m_totals.wakeups;
    });
}

void TimedApplication::start()
{
    m_totals = {};
    m_timing = true;
}

EventTotals TimedApplication::stop()
{
    m_timing = false;
    return m_totals;
}

EventClass TimedApplication::classOf(const QObject *receiver, const QEvent *event)
{
    switch (event->type()) {
    case QEvent::Timer: return EventClass::Tick;
    case QEvent::SockAct:
        if (const auto *notifier = qobject_cast<const QSocketNotifier *>(receiver))
            return notifier->type() == QSocketNotifier::Read ? EventClass::SerialRead : EventClass::SerialWrite;
        return EventClass::Other;
    case QEvent::UpdateRequest:
    case QEvent::UpdateLater:
    case QEvent::Expose: return EventClass::Paint;
    default: return EventClass::Other;
    }
}

bool TimedApplication::notify(QObject *receiver, QEvent *event)
{
    if (!m_timing)
        return QApplication::notify(receiver, event);
    if (event->type() == QEvent::Paint)
        ++m_totals.paintEvents;
    // A nested delivery is already inside the outer event's time; only its paint count, taken
    // above, is kept.
    if (m_depth++ > 0) {
        const bool handled = QApplication::notify(receiver, event);
        --m_depth;
        return handled;
    }
    ++m_totals.delivered;
    const EventClass kind = classOf(receiver, event);
    const long long paintsBefore = m_totals.paintEvents;
    const auto start = std::chrono::steady_clock::now();
    const bool handled = QApplication::notify(receiver, event);
    const long long elapsed
        = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
    // A timer that paints is the window's paint pacing releasing a held update request.
    const bool painted = m_totals.paintEvents > paintsBefore;
    // For example, a tick that spends 2 ms painting adds its 2 ms to Paint and nothing to Tick.
    const EventClass counted = kind == EventClass::Tick && painted ? EventClass::Paint : kind;
    m_totals.ns[std::size_t(counted)] += elapsed;
    if (counted == EventClass::Paint && painted)
        ++m_totals.paintPasses;
    --m_depth;
    return handled;
}

} // namespace co2::bench
