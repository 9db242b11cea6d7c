// Loaded into an unchanged Qt program with LD_PRELOAD, so that the tool's own binary and the bare
// window are timed the same way. When the first top-level window has been exposed and painted it
// appends to $CO2_PROBE_OUT:
//   shown_ns <CLOCK_MONOTONIC in ns>   rss_kb <VmRSS>   window <class name>
// Then, with CO2_PROBE_EXIT=1, the program quits as when its window is closed (so that it leaves
// no stale serial lock for the next start to clear); with CO2_PROBE_INTERVAL=<ms> the probe
// types the interval into txtTimerSet and presses cmdOneM, and does nothing more.

#include "process_figures.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

namespace {

void pressCyclic(const QByteArray &interval)
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        auto *timerSet = top->findChild<QLineEdit *>(QStringLiteral("txtTimerSet"));
        auto *cyclic = top->findChild<QPushButton *>(QStringLiteral("cmdOneM"));
        if (timerSet && cyclic) {
            timerSet->setText(QString::fromLatin1(interval));
            cyclic->click();
            return;
        }
    }
}

// Painting happens while the expose event is handled; the zero timer runs once it is done.
void reportShown(const QByteArray &windowClass)
{
    const long long shown = co2::bench::monotonicNs();
    QFile out(QString::fromLocal8Bit(qgetenv("CO2_PROBE_OUT")));
    if (out.open(QIODevice::Append)) {
        out.write("shown_ns " + QByteArray::number(shown) + "\nrss_kb " + QByteArray::number(co2::bench::residentKb())
                  + "\nwindow " + windowClass + "\n");
        out.close();
    }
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
