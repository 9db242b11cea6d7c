// The benchmark: the tool polling the virtual sensor at 50 ms, against the line's own time and a
// libmodbus client on the same sensor, and what the tool costs in CPU, memory and start-up.
//
//   co2bench SECONDS REPORT.md [BAUD...]      (19200 9600 4800 unless given; the targets read the first)
//
// The programs it runs (co2tool, virtual-sensor, modbus_peer, minimal_poller, bare_window,
// stock_window and the start-up probe; valgrind's callgrind for the instruction counts)
// are taken from its own folder, which is also the program folder of that co2tool.

#include "event_timing.h"
#include "report.h"
#include "runs.h"

#include "platform/bundled_fonts.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

using namespace co2::bench;

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The fonts of the tool's own start-up, for the window run in this process.
    setOwnFontSetup(co2::useBundledFonts(co2::runningProgramDir()));
    TimedApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: co2bench SECONDS REPORT.md [BAUD...]\n");
        return 1;
    }
    QList<long> bauds;
    for (qsizetype i = 3; i < args.size(); ++i)
        bauds << args[i].toLong();
    if (bauds.isEmpty())
        bauds = {19200, 9600, 4800};
    const int seconds = std::max(1, args[1].toInt());
    const QString reportPath = QFileInfo(args[2]).absoluteFilePath();
    const QString workDir = QFileInfo(reportPath).absolutePath();
    QDir().mkpath(workDir);
    QTextStream out(stdout);

    BenchResults results;
    results.seconds = seconds;
    out << "start-up, memory and CPU of build/bin/co2tool, a stock-widget copy of its window and a bare window ..."
        << Qt::endl;
    results.cost = costRuns(std::min(seconds, 30), workDir);
    const int countSeconds = std::clamp(seconds / 2, 5, 30);
    out << "instructions under callgrind: the start-ups, and polling for " << countSeconds << " s a rate ..."
        << Qt::endl;
    results.instructions = instructionRuns(bauds, countSeconds, workDir);
    out << "the window idle in this process ..." << Qt::endl;
    results.idle = idleRun(workDir + QStringLiteral("/idle-sensor.log"));
    for (const long baud : bauds) {
        out << baud << " baud: the tool at 50 ms for " << seconds << " s ..." << Qt::endl;
        results.runs << cyclicRun(baud, seconds, workDir + QStringLiteral("/sensor-%1.log").arg(baud));
        const int peerSeconds = std::clamp(seconds / 6, 5, 30);
        out << baud << " baud: libmodbus back to back, then at 50 ms, then the minimal Qt poller, " << peerSeconds
            << " s each ..." << Qt::endl;
        results.peers << peerRun(baud, peerSeconds, workDir + QStringLiteral("/peer-sensor-%1.log").arg(baud));
    }
    const int phaseSeconds = std::clamp(seconds / 4, 5, 30);
    out << bauds.first() << " baud: the added tools, four phases of " << phaseSeconds << " s ..." << Qt::endl;
    results.watch = watchRun(bauds.first(), phaseSeconds, workDir + QStringLiteral("/watch-sensor.log"));
    out << "a simulated day fed to the trend store ..." << Qt::endl;
    results.day = simulatedDay();
    const QString text = report(results);
    if (!writeFile(reportPath, text.toUtf8())) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(reportPath));
        return 1;
    }
    out << Qt::endl << text;
    return 0;
}
