/*
 * Checks that an IntervalTimer ticks when it is enabled and has an interval above zero, whichever
 * of the two is set last. The tests share no state: each makes its own timer, and those that need
 * real ticks spy on its Timer signal, whose wait runs the event loop.
 */
#include "widgets/interval_timer.h"

#include <QSignalSpy>
#include <QTest>

using co2::IntervalTimer;

class IntervalTimerTest : public QObject {
    Q_OBJECT
private slots:
    void enabledWithoutIntervalDoesNotTick()
    {
        IntervalTimer timer;
        QVERIFY(timer.isEnabled());
        QCOMPARE(timer.interval(), 0);
        QVERIFY(!timer.isTicking());
    }

    void ticksOnceGivenAnInterval()
    {
        IntervalTimer timer;
        QSignalSpy ticks(&timer, &IntervalTimer::Timer);
        timer.setInterval(50);
        QVERIFY(timer.isTicking());
        QVERIFY(ticks.wait(2000));
        // The wait above ends at the first tick, so a second one is needed to show that the timer
        // repeats.
        QTRY_VERIFY(ticks.count() >= 2);
    }

    void disableStopsAndKeepsInterval()
    {
        IntervalTimer timer;
        QSignalSpy ticks(&timer, &IntervalTimer::Timer);
        timer.setInterval(50);
        QVERIFY(ticks.wait(2000));
        timer.setEnabled(false);
        QVERIFY(!timer.isTicking());
        QCOMPARE(timer.interval(), 50);
        const int seen = ticks.count();
        // 300 ms would hold about six ticks at 50 ms, so a timer still running would end this wait
        // early.
        QVERIFY(!ticks.wait(300));
        QCOMPARE(ticks.count(), seen);
    }

    void intervalWhileDisabledWaitsForEnable()
    {
        IntervalTimer timer;
        timer.setEnabled(false);
        timer.setInterval(50);
        QVERIFY(!timer.isTicking());
        QSignalSpy ticks(&timer, &IntervalTimer::Timer);
        timer.setEnabled(true);
        QVERIFY(timer.isTicking());
        QVERIFY(ticks.wait(2000));
    }

    void intervalZeroStops()
    {
        IntervalTimer timer;
        timer.setInterval(50);
        timer.setInterval(0);
        QVERIFY(timer.isEnabled());
        QVERIFY(!timer.isTicking());
    }
};

QTEST_MAIN(IntervalTimerTest)
#include "test_interval_timer.moc"
