// Loaded into an unchanged Qt program with LD_PRELOAD, so that the tool's own binary and the bare
// window are timed the same way. When the first top-level window has been exposed and painted it
// appends to $CO2_PROBE_OUT:
//   shown_ns <CLOCK_MONOTONIC in ns>   rss_kb <VmRSS>   window <class name>
// Then, with CO2_PROBE_EXIT=1, the program quits as when its window is closed (so that it leaves
// no stale serial lock for the next start to clear); with CO2_PROBE_INTERVAL=<ms> the probe
// types the interval into txtTimerSet and presses cmdOneM, and with CO2_PROBE_COUNT=<s> as well,
// after two seconds of the run, counts for that many seconds and appends
//   requests <lblCounter's increase>   wall_ns <the time counted>
// Under callgrind the instructions are dumped when the window is shown (the first dump) and at
// the end of the counting (the second); the counting starts from zero.

#include "process_figures.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <valgrind/callgrind.h>

namespace {

void appendToReport(const QByteArray &lines)
{
    QFile out(QString::fromLocal8Bit(qgetenv("CO2_PROBE_OUT")));
    if (out.open(QIODevice::Append))
        out.write(lines);
}

QWidget *findControl(const QString &name)
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *control = top->findChild<QWidget *>(name))
            return control;
    }
    return nullptr;
}

int requestsCounted()
{
    const auto *counter = qobject_cast<QLabel *>(findControl(QStringLiteral("lblCounter")));
    return counter ? counter->text().toInt() : 0;
}

void countFor(int seconds)
{
    QTimer::singleShot(2000, [seconds] {
        const int requests = requestsCounted();
        const long long start = co2::bench::monotonicNs();
        CALLGRIND_ZERO_STATS;
        QTimer::singleShot(seconds * 1000, [requests, start] {
            CALLGRIND_DUMP_STATS_AT("counted");
            appendToReport("requests " + QByteArray::number(requestsCounted() - requests) + "\nwall_ns "
                           + QByteArray::number(co2::bench::monotonicNs() - start) + "\n");
        });
    });
}

void pressCyclic(const QByteArray &interval)
{
    auto *timerSet = qobject_cast<QLineEdit *>(findControl(QStringLiteral("txtTimerSet")));
    auto *cyclic = qobject_cast<QPushButton *>(findControl(QStringLiteral("cmdOneM")));
    if (!timerSet || !cyclic)
        return;
    timerSet->setText(QString::fromLatin1(interval));
    cyclic->click();
    if (const int seconds = qEnvironmentVariableIntValue("CO2_PROBE_COUNT"); seconds > 0)
        countFor(seconds);
}

// Painting happens while the expose event is handled; the zero timer runs once it is done.
void reportShown(const QByteArray &windowClass)
{
    const long long shown = co2::bench::monotonicNs();
    CALLGRIND_DUMP_STATS_AT("shown");
    appendToReport("shown_ns " + QByteArray::number(shown) + "\nrss_kb " + QByteArray::number(co2::bench::residentKb())
                   + "\nwindow " + windowClass + "\n");
    if (qgetenv("CO2_PROBE_EXIT") == "1")
        QCoreApplication::quit();
    if (const QByteArray interval = qgetenv("CO2_PROBE_INTERVAL"); !interval.isEmpty())
        pressCyclic(interval);
}

class FirstExposure final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose) {
            auto *window = qobject_cast<QWindow *>(watched);
            if (window && window->isExposed()) {
                QCoreApplication::instance()->removeEventFilter(this);
                QByteArray windowClass = window->metaObject()->className();
                for (const QWidget *top : QApplication::topLevelWidgets()) {
                    if (top->windowHandle() == window)
                        windowClass = top->metaObject()->className();
                }
                QTimer::singleShot(0, [windowClass] { reportShown(windowClass); });
            }
        }
        return false;
    }
};

void installProbe()
{
    QCoreApplication::instance()->installEventFilter(new FirstExposure(QCoreApplication::instance()));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installProbe)
