#pragma once
// Where the GUI thread's time goes while the tool polls: every event the application delivers is
// timed at its outermost level and put in one class (the timer tick that sends, serial reads with
// the reply handler inside, paint passes, anything else); the event loop's wake-ups are counted.

#include <QApplication>

#include <array>
#include <chrono>

namespace co2::bench {

enum class EventClass { Tick, SerialRead, SerialWrite, Paint, Other, Count };

struct EventTotals {
    std::array<long long, std::size_t(EventClass::Count)> ns{};
    long long paintPasses = 0; // update requests that painted the window
    long long paintEvents = 0; // paint events delivered to widgets inside them
    long long wakeups = 0; // returns of the event dispatcher from its wait
    long long delivered = 0; // events the event loop delivered (not sent from inside another)

    long long of(EventClass c) const { return ns[std::size_t(c)]; }
};

class TimedApplication final : public QApplication {
public:
    TimedApplication(int &argc, char **argv);

    // Timing runs between start() and stop(); stop() gives the totals since start().
    void start();
    EventTotals stop();
    // Wake-ups since start(), without stopping.
    long long wakeups() const { return m_totals.wakeups; }

    bool notify(QObject *receiver, QEvent *event) override;

private:
    static EventClass classOf(const QObject *receiver, const QEvent *event);

    bool m_timing = false;
    int m_depth = 0;
    EventTotals m_totals;
};

} // namespace co2::bench
