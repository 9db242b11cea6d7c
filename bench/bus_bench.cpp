// The bus table's benchmark (bench/run.sh): the real window and serial layer, the table polling
// 30 devices of the virtual sensor's bus on the window's shared line at 19200 as fast as the line
// allows, then the same with 5 of the 30 silent. Figures: exchanges per second, line use (the time
// an exchange took over the time its bytes, silences and the sensor's response delay take on the
// line), replies lost, the longest time a row went without a new reading, CPU per exchange, the
// table's paint passes per second and the resident memory at the start and end of each run.
//
//   co2busbench [seconds [report.md]]   seconds per run (default 20; 600 for a long run)

#include "app/co2_tool.h"
#include "app/link/shared_line.h"
#include "app/window/frm_main.h"
#include "bus/bus_table_window.h"
#include "bus/bus_tools.h"
#include "platform/serial_facility.h"
#include "process_figures.h"
#include "recorded_message_boxes.h"
#include "sensor_child.h"
#include "trend/trend_window_maker.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <map>

using namespace co2;

namespace {

constexpr int kDevices = 30;
constexpr int kSilent = 5;
constexpr std::int32_t kBaud = 19200;
constexpr double kResponseDelayMs = 3.0; // the virtual sensor's default

// Counts the paint passes of a widget.
class PaintCounter : public QObject {
public:
    int passes = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++passes;
        return QObject::eventFilter(watched, event);
    }
};

struct RunFigures {
    double exchangesPerSecond = 0, lineUse = 0, cpuUsPerExchange = 0, paintsPerSecond = 0;
    double roundMs = 0, expectedRoundMs = 0, longestRowGapMs = 0;
    std::uint64_t exchanges = 0, lost = 0;
    long memoryStartKb = 0, memoryEndKb = 0;
};

// Time on the line of one exchange of the measurement query as the virtual sensor paces it: the
// request (8 characters), the 3.5-character silence that ends it and the sensor's turnaround
// silence of as much again, its response delay, the reply (5 + 2 n characters) and the
// 3.5-character silence before the next request; 10 bits a character.
double lineTimeMs(int registers)
{
    const double characters = 8 + 7 + 5 + 2 * registers + 3.5;
    return characters * 10.0 * 1000.0 / kBaud + kResponseDelayMs;
}

void runEventsFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

RunFigures run(int seconds, int silent)
{
    RunFigures figures;
    QTemporaryDir folder;
    bench::SensorChild sensor(QCoreApplication::applicationDirPath() + QStringLiteral("/virtual-sensor"),
                              folder.filePath(QStringLiteral("sensor.log")));
    QStringList answering;
    for (int address = 1; address <= kDevices - silent; ++address)
        answering << QString::number(address);
    if (!sensor.start(folder.filePath(QStringLiteral("ports/COM4")), {"--bus", answering.join(',')}))
        return figures;
    QFile commSet(folder.filePath(QStringLiteral("comm.set")));
    if (!commSet.open(QIODevice::WriteOnly) || commSet.write("4,19200\r\n") < 0)
        return figures;
    commSet.close();

    auto port = createSerialFacility(folder.path());
    RecordedMessageBoxes boxes;
    Co2Tool tool(*port, boxes, folder.path(), makeTrendWindow);
    BusTools busTools(tool, tool.sharedLine(), boxes, makeTrendWindow, folder.path());
    tool.load();
    tool.window().show();
    busTools.openBusTable();
    BusTableWindow &table = *busTools.busTable();
    PaintCounter paints;
    table.table->viewport()->installEventFilter(&paints);
    table.addresses->setText(QStringLiteral("1-%1").arg(kDevices));
    table.takeAddresses();

    std::map<std::uint8_t, qint64> lastReading;
    QElapsedTimer clock;
    qint64 longestGap = 0;
    QObject::connect(&table.poller(), &BusPoller::exchanged, &table,
                     [&](std::uint8_t address, const Exchange &exchange) {
                         if (exchange.verdict != Verdict::valid || exchange.kind != MeasurementQuery)
                             return;
                         const qint64 now = clock.elapsed();
                         if (const auto last = lastReading.find(address); last != lastReading.end())
                             longestGap = std::max(longestGap, now - last->second);
                         lastReading[address] = now;
                     });
    int rounds = 0;
    qint64 roundsMs = 0;
    QObject::connect(&table.poller(), &BusPoller::roundFinished, &table, [&](int, std::chrono::milliseconds took) {
        ++rounds;
        roundsMs += took.count();
    });
    clock.start();
    table.startPolling();
    // The first rounds read the device texts and fill the caches: measured from the second second.
    runEventsFor(1000);
    const std::uint64_t exchangesBefore = [&] {
        std::uint64_t all = 0;
        for (std::size_t position = 0; position < table.model().size(); ++position)
            all += table.model().row(position).exchanges();
        return all;
    }();
    rounds = 0;
    roundsMs = 0;
    paints.passes = 0;
    figures.memoryStartKb = bench::residentKb();
    const long long cpuBefore = bench::cpuNs();
    QElapsedTimer measured;
    measured.start();
    runEventsFor(seconds * 1000);
    const double elapsedMs = double(measured.elapsed());
    const long long cpu = bench::cpuNs() - cpuBefore;
    table.stopPolling();
    figures.memoryEndKb = bench::residentKb();

    std::uint64_t all = 0, lost = 0;
    for (std::size_t position = 0; position < table.model().size(); ++position) {
        const BusRow &row = table.model().row(position);
        all += row.exchanges();
        if (row.address() <= kDevices - silent)
            lost += row.exchanges() - row.count(BusCount::valid);
    }
    figures.exchanges = all - exchangesBefore;
    figures.lost = lost;
    figures.exchangesPerSecond = double(figures.exchanges) * 1000.0 / elapsedMs;
    const int registers = tool.window().txtDataLength->text().toInt();
    figures.lineUse = (elapsedMs / double(figures.exchanges)) / lineTimeMs(registers);
    figures.cpuUsPerExchange = double(cpu) / 1000.0 / double(figures.exchanges);
    figures.paintsPerSecond = double(paints.passes) * 1000.0 / elapsedMs;
    figures.longestRowGapMs = double(longestGap);
    figures.roundMs = rounds ? double(roundsMs) / rounds : 0;
    const auto request = std::get<BusRequest>(busMeasurementRequest(1, {"3", "0", std::to_string(registers)}, kBaud));
    figures.expectedRoundMs = (kDevices - silent) * lineTimeMs(registers) + silent * request.timeoutMs;
    sensor.stop();
    return figures;
}

QString row(const char *what, const RunFigures &f)
{
    return QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 | %7 | %8 / %9 | %10 -> %11 |\n")
        .arg(QString::fromLatin1(what))
        .arg(f.exchangesPerSecond, 0, 'f', 1)
        .arg(f.lineUse, 0, 'f', 3)
        .arg(f.lost)
        .arg(f.longestRowGapMs, 0, 'f', 0)
        .arg(f.cpuUsPerExchange, 0, 'f', 1)
        .arg(f.paintsPerSecond, 0, 'f', 1)
        .arg(f.roundMs, 0, 'f', 1)
        .arg(f.expectedRoundMs, 0, 'f', 1)
        .arg(f.memoryStartKb)
        .arg(f.memoryEndKb);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const int seconds = arguments.size() > 1 ? arguments.at(1).toInt() : 20;
    QString report
        = QStringLiteral(
              "## Bus table: %1 devices at %2 baud, as fast as the line allows, %3 s a run\n\n"
              "| run | exchanges/s | line use | replies lost | longest row gap (ms) | CPU/exchange (us) | paints/s "
              "| round (ms) measured / line time + time outs | memory (kB) start -> end |\n"
              "|---|---|---|---|---|---|---|---|---|\n")
              .arg(kDevices)
              .arg(kBaud)
              .arg(seconds);
    report += row("30 answering", run(seconds, 0));
    report += row("5 of 30 silent", run(seconds, kSilent));
    std::fputs(report.toUtf8().constData(), stdout);
    if (arguments.size() > 2) {
        QFile file(arguments.at(2));
        if (file.open(QIODevice::WriteOnly | QIODevice::Text))
            file.write(report.toUtf8());
    }
    return 0;
}
