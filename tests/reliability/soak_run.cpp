// The soak run: the whole tool polling the virtual sensor at 50 ms for a given time, with faults
// injected every few hundred replies. Reports the requests sent, the sensor's clean and faulted
// replies, clean replies the window never showed (lost, target 0), resident memory after the
// warm-up and at the end (target: growth under 1 MB) and the CPU the tool used.
//
//   soak_run MINUTES        (scripts/soak.sh builds and runs it; not a test of the suite)

#include "process_usage.h"
#include "sensor_log_lines.h"
#include "tool_fixture.h"
#include "wire_bytes.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <map>
#include <numeric>

#include <sys/resource.h>

using namespace co2;
using namespace co2::test;

namespace {

// Prime periods, so the faults rarely meet.
using sensor::FaultKind;
const std::initializer_list<sensor::FaultRule> kFaults
    = {{FaultKind::badCrc, true, 307},  {FaultKind::partial, true, 401},  {FaultKind::none, true, 503},
       {FaultKind::garbage, true, 601}, {FaultKind::trailing, true, 701}, {FaultKind::split, true, 809},
       {FaultKind::echo, true, 907}};
constexpr int kWarmUpMs = 10000;

// Clean replies the sensor sent and dumps the window showed, matched as they come in either order.
struct ReplyLedger {
    std::map<QString, int> sentNotShown;
    std::map<QString, int> shownNotSent;
    // requests: those the sensor logged, counted here (the window's lblCounter wraps above 65535).
    qint64 requests = 0, clean = 0, faulted = 0, matched = 0, otherEvents = 0;

    static bool take(std::map<QString, int> &from, const QString &dump)
    {
        const auto it = from.find(dump);
        if (it == from.end())
            return false;
        if (--it->second == 0)
            from.erase(it);
        return true;
    }
    void sent(const QString &dump)
    {
        ++clean;
        if (take(shownNotSent, dump))
            ++matched;
        else
            ++sentNotShown[dump];
    }
    void shown(const QString &dump)
    {
        if (take(sentNotShown, dump))
            ++matched;
        else
            ++shownNotSent[dump];
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const double minutes = argc > 1 ? QString::fromLocal8Bit(argv[1]).toDouble() : 60;
    if (!(minutes > 0)) {
        std::fprintf(stderr, "usage: soak_run MINUTES\n");
        return 2;
    }

    ToolFixture tool;
    const QString link = QDir(tool.programDir()).filePath(QStringLiteral("ports/COM4"));
    QStringList arguments{QStringLiteral("--link"), link, QStringLiteral("--baud"), QStringLiteral("19200")};
    arguments << faultArguments(kFaults);

    // The sensor's log is read line by line and not kept, so that it costs this process no memory.
    QProcess sensor;
    ReplyLedger ledger;
    QByteArray partialLine;
    bool ready = false;
    QObject::connect(&sensor, &QProcess::readyReadStandardOutput, [&] {
        partialLine += sensor.readAllStandardOutput();
        qsizetype end;
        while ((end = partialLine.indexOf('\n')) >= 0) {
            const QString line = QString::fromLatin1(partialLine.first(end));
            partialLine.remove(0, end + 1);
            if (line.startsWith(QLatin1String("ready")))
                ready = true;
            const auto exchange = sensor::parseExchange(line.toStdString());
            if (!exchange)
                continue;
            ++ledger.requests;
            if (exchange->faults == "-" && !exchange->reply.empty())
                ledger.sent(dumpOf(bytesOf(exchange->reply)));
            else
                ++ledger.faulted;
        }
    });
    sensor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    sensor.start(QStringLiteral(CO2_VIRTUAL_SENSOR), arguments);
    QElapsedTimer waiting;
    waiting.start();
    while (!ready && !waiting.hasExpired(10000) && sensor.state() != QProcess::NotRunning)
        app.processEvents(QEventLoop::WaitForMoreEvents, 100);
    if (!ready) {
        std::fprintf(stderr, "soak: the virtual sensor did not start\n");
        return 1;
    }

    tool.writeCommSet("4,19200\r\n");
    tool.start();
    frmMain &w = tool.window();
    if (!tool.port().PortOpen()) {
        std::fprintf(stderr, "soak: COM4 did not open\n");
        return 1;
    }
    // After the tool's own handler: the receive box then holds this event's dump.
    QObject::connect(&tool.port(), &SerialFacility::OnComm, [&] {
        if (tool.port().CommEvent() == ReceiveEvent)
            ledger.shown(w.txtState->toPlainText());
        else
            ++ledger.otherEvents;
    });

    w.txtStationID->setText(QStringLiteral("1"));
    w.txtTimerSet->setText(QStringLiteral("50"));
    tool.click(w.cmdOneM);

    QElapsedTimer wall;
    wall.start();
    qint64 rssStart = 0;
    double cpuStart = 0;
    QTimer::singleShot(kWarmUpMs, [&] {
        rssStart = residentKilobytes();
        cpuStart = cpuSeconds();
    });
    const qint64 runMs = static_cast<qint64>(minutes * 60000);
    QTimer::singleShot(std::max<qint64>(runMs, kWarmUpMs + 1000), &app, [&] {
        tool.click(w.cmdStopOnce);
        QTimer::singleShot(500, &app, &QApplication::quit); // the last reply comes in
    });
    QTimer progress;
    QObject::connect(&progress, &QTimer::timeout, [&] {
        std::printf("  %5.1f min: requests %lld, clean replies %lld, shown %lld, faulted %lld, RSS %lld kB\n",
                    wall.elapsed() / 60000.0, ledger.requests, ledger.clean, ledger.matched, ledger.faulted,
                    residentKilobytes());
        std::fflush(stdout);
    });
    progress.start(60000);
    app.exec();

    const double cpu = cpuSeconds() - cpuStart;
    const double measuredSeconds = (wall.elapsed() - kWarmUpMs) / 1000.0;
    const qint64 rssEnd = residentKilobytes();
    sensor.terminate();
    sensor.waitForFinished(5000);
    app.processEvents();

    const qint64 lost = ledger.clean - ledger.matched;
    std::printf("soak: %.1f min, interval 50 ms, 19200 baud, faults %s\n", wall.elapsed() / 60000.0,
                qPrintable(faultArguments(kFaults).filter(QStringLiteral(":")).join(QLatin1Char(' '))));
    std::printf("requests sent: %lld; replies: %lld clean, %lld faulted or none\n", ledger.requests, ledger.clean,
                ledger.faulted);
    std::printf("lost replies other than injected: %lld (clean replies never shown)\n", lost);
    std::printf("receive events not matching a clean reply: %lld; other events: %lld; message boxes: %lld\n",
                static_cast<long long>(std::accumulate(ledger.shownNotSent.begin(), ledger.shownNotSent.end(), 0,
                                                       [](int sum, const auto &entry) { return sum + entry.second; })),
                ledger.otherEvents, static_cast<long long>(tool.boxes.shown.size()));
    std::printf("resident memory: %lld kB after %d s, %lld kB at the end, growth %lld kB\n", rssStart, kWarmUpMs / 1000,
                rssEnd, rssEnd - rssStart);
    std::printf("CPU: %.1f s in %.1f s, %.2f %% of one core\n", cpu, measuredSeconds, 100.0 * cpu / measuredSeconds);
    return lost == 0 && tool.boxes.shown.isEmpty() ? 0 : 1;
}
