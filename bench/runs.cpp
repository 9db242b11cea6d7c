/*
 * Measures the tool and its yardsticks and hands the raw figures back in result structs, leaving
 * their judgement to the caller. Some runs host the tool's window inside this process, with its
 * port folder in a temporary directory, and read their own CPU time, memory and event counts.
 * Others start separate programs and learn their figures from standard output, from a preloaded
 * probe's report or from callgrind dumps. Runs that need a sensor start the virtual one first,
 * since the port link and comm.set must be there before a program loads. A failed step puts a text
 * into the result's error field.
 */
#include "runs.h"

#include "app/co2_tool.h"
#include "app/tools/exchange_monitor.h"
#include "app/tools/exchange_tools.h"
#include "app/tools/session_log.h"
#include "app/window/frm_main.h"
#include "core/frame.h"
#include "core/measurement.h"
#include "core/trend_store.h"
#include "logging_serial_facility.h"
#include "process_figures.h"
#include "recorded_message_boxes.h"
#include "sensor_child.h"
#include "trend/trend_window_maker.h"
#include <QApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSaveFile>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>

#include <malloc.h>

namespace co2::bench {

using co2::test::Clock;

namespace {

// The cast is unchecked, so the application object must have been created as a TimedApplication
// before any run that counts events.
TimedApplication &app()
{
    return *static_cast<TimedApplication *>(QCoreApplication::instance());
}

// Read each time a child's environment is built, so a change affects only the children started
// after it.
bool g_ownFontSetup = false;

QString programDir()
{
    return QCoreApplication::applicationDirPath();
}

QString program(const QString &name)
{
    return programDir() + QLatin1Char('/') + name;
}

// Blocks the caller but not the process: the nested loop goes on delivering timers, serial events
// and repaints, which is what lets the in-process window poll while a run function waits.
void runEventLoopFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// User + sys of every thread of this process, to the ns (getrusage counts in scheduler ticks).
long long ownCpuUs()
{
    return cpuNs() / 1000;
}

} // namespace

// QSaveFile writes to a temporary file and puts it in place on commit, so a reader sees either the
// old content or the complete new one. A short write returns false before the commit and leaves
// the old file as it was.
bool writeFile(const QString &path, const QByteArray &content)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.commit();
}

namespace {

// A sensor whose reading changes with every reply, so that every exchange changes what the window
// shows, as a busy room's would.
QStringList sensorArguments(long baud)
{
    return {QStringLiteral("--baud"), QString::number(baud), QStringLiteral("--new-reading-each-reply")};
}

// A reply to the measurement query for address 1 and two registers, with a good CRC.
bool isMeasurementReply(const QByteArray &bytes)
{
    // The length is tested first, so the header bytes are read only when all nine are there.
    // Running the CRC over the message together with its own two CRC bytes leaves 0 when it is
    // intact, which saves taking the received CRC apart.
    const auto *data = reinterpret_cast<const std::uint8_t *>(bytes.constData());
    return bytes.size() == 9 && data[0] == 1 && data[1] == 3 && data[2] == 4
        && crc16Modbus(std::span<const std::uint8_t>(data, 9)) == 0;
}

// ---------------------------------------------------------------------------------------------
// The tool's window polling at 50 ms, in this process, on the real serial layer.

// The serial layer writes a frame at once; only what the device does not take then is finished by
// QSerialPort's write notifier from the event loop. Seen application-wide, its activations are
// the frames written late.
class WriteNotifierWatch final : public QObject {
public:
    // Gets the time at which the notifier's event is about to be delivered, which is before the
    // rest of the frame is handed to the device. While it is empty, events are not examined
    // further.
    std::function<void(Clock::time_point)> onWrite;

protected:
    // Installed on the application object, so it sees the events of all objects in the main thread
    // and has to pick out the write notifiers itself.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::SockAct && onWrite) {
            if (const auto *notifier = qobject_cast<QSocketNotifier *>(watched);
                notifier && notifier->type() == QSocketNotifier::Write)
                onWrite(Clock::now());
        }
        // Passing the event on is essential: if it were swallowed here, the serial layer would
        // never finish the frame.
        return false;
    }
};

// The sensor at this rate as COM4 of the program folder, and comm.set naming it.
bool startSensorOnCom4(SensorChild &sensor, const QTemporaryDir &folder, long baud)
{
    // The link lies under ports/ in the same folder that is later given to createSerialFacility
    // and to the tool, so COM4 resolves to the virtual sensor. For 19200 baud the settings line
    // becomes "4,19200" with CR LF.
    if (!sensor.start(folder.filePath(QStringLiteral("ports/COM4")), sensorArguments(baud)))
        return false;
    return writeFile(folder.filePath(QStringLiteral("comm.set")),
                     QByteArray::number(4) + ',' + QByteArray::number(baud) + "\r\n");
}

// What the reply handler computes without touching the window: the receive box's hex text and
// the measurement decoder's values, for a two-register reply.
double decodeUs(const std::string &startText)
{
    const std::uint8_t reply[] = {0x01, 0x03, 0x04, 0x01, 0x90, 0x00, 0x0A, 0xBA, 0x3C};
    constexpr int kRounds = 20000;
    // Collects the sizes of the results and decides the return value, so that the optimiser cannot
    // drop the calls being timed.
    std::size_t keep = 0;
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < kRounds; ++i)
        keep += receiveText(reply).size() + decodeMeasurement(reply, startText).texts.size();
    // The mean of one round, in microseconds: 40 ms for the 20000 rounds would give 2.
    const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count() / kRounds;
    return keep > 0 ? us : 0;
}

} // namespace

// Has to be called before the first child is started, because inheritedEnvironment() looks at the
// flag at that moment.
void setOwnFontSetup(bool taken)
{
    g_ownFontSetup = taken;
}

QProcessEnvironment inheritedEnvironment()
{
    // A copy: the removal below reaches the children only, while this process keeps its own font
    // setup.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (g_ownFontSetup)
        env.remove(QStringLiteral("FONTCONFIG_FILE"));
    return env;
}

// Polls for the given seconds and times each stage through callbacks of the logging port, which
// run on this thread between the window's own events. The sensor is a child process, so its work
// is not in the CPU figure. The settling time, the wait for the last reply and the decoder's
// timing lie outside the CPU window too.
CyclicResult cyclicRun(long baud, int seconds, const QString &logPath)
{
    CyclicResult result;
    result.baud = baud;
    // Declared before the sensor, the port and the tool so that it is destroyed after them; they
    // work on the link and the settings inside it.
    QTemporaryDir folder;
    SensorChild sensor(program(QStringLiteral("virtual-sensor")), logPath);
    if (!startSensorOnCom4(sensor, folder, baud)) {
        result.error = QStringLiteral("the virtual sensor did not start");
        return result;
    }

    const auto real = createSerialFacility(folder.path());
    // Wraps the real facility and refers to it, so the real one must stay alive for as long as the
    // wrapper.
    test::LoggingSerialFacility port(*real);
    port.logging = false; // only the timings
    RecordedMessageBoxes boxes;
    Co2Tool tool(port, boxes, folder.path(), makeTrendWindow);
    tool.load();
    frmMain &w = tool.window();
    w.show();
    if (!port.PortOpen()) {
        result.error = QStringLiteral("the tool did not open the port");
        return result;
    }

    // The moment of the last written frame, the zero point for the period, the late-write delay
    // and the exchange time alike.
    Clock::time_point lastWritten{};
    Clock::time_point valueChanged{}; // txtValue(0) took a new text
    QObject::connect(w.txtValue(0), &QLineEdit::textChanged, [&] { valueChanged = Clock::now(); });
    bool answered = true;
    // Set by each written frame and cleared by the first write notification after it, so a frame
    // adds at most one late-write sample even if the notifier fires several times.
    bool writePending = false;
    WriteNotifierWatch writes;
    writes.onWrite = [&](Clock::time_point at) {
        if (writePending)
            result.writeDelayUs.add(std::chrono::duration<double, std::micro>(at - lastWritten).count());
        writePending = false;
    };
    app().installEventFilter(&writes);
    port.onWritten = [&](Clock::time_point at) {
        // The first frame has no predecessor to measure from. The period must be taken before
        // lastWritten is overwritten: frames at 1000 ms and 1050 ms give 50.
        if (result.written > 0)
            result.periodMs.add(std::chrono::duration<double, std::milli>(at - lastWritten).count());
        ++result.written;
        lastWritten = at;
        answered = false;
        writePending = true;
    };
    port.onHandled = [&](Clock::time_point raised, Clock::time_point at, const QByteArray &taken) {
        ++result.events;
        result.handlerNs += double(std::chrono::duration_cast<std::chrono::nanoseconds>(at - raised).count());
        result.handlerUs.add(std::chrono::duration<double, std::micro>(at - raised).count());
        const auto *data = reinterpret_cast<const std::uint8_t *>(taken.constData());
        // Checks the whole chain, from the bytes taken to the text shown. The value is the first
        // register, high byte first: 0x01 and 0x90 give 256 + 144, so the box must read "400". The
        // first test also guards the reads of data[3] and data[4], as a shorter message never gets
        // that far.
        if (!isMeasurementReply(taken) || w.txtValue(0)->text() != QString::number((data[3] << 8) | data[4])) {
            ++result.misframed;
            // Overwritten by each misframed reply, so the result carries the text shown at the
            // last one.
            result.misframedShown = w.txtValue(0)->text();
            return;
        }
        ++result.goodReplies;
        // Only the first good reply after a frame counts. If the reading did not change,
        // textChanged was not emitted and valueChanged still lies before the frame; without the
        // comparison that would be recorded as a negative time.
        if (!answered && valueChanged > lastWritten)
            result.exchangeUs.add(std::chrono::duration<double, std::micro>(valueChanged - lastWritten).count());
        answered = true;
    };

    // Room for twice the expected number of exchanges.
    for (Samples *samples : {&result.periodMs, &result.exchangeUs, &result.writeDelayUs, &result.handlerUs})
        samples->prepare(std::size_t(seconds) * 2000 / kIntervalMs + 100);
    runEventLoopFor(500); // start-up settles before the run
    result.rssBeforeKb = residentKb();
    const long long cpuStart = ownCpuUs();
    const Clock::time_point start = Clock::now();
    // The interval goes into the box before the click that starts the cycle, and event counting
    // starts before the click as well, so the first request is included.
    w.txtTimerSet->setText(QString::number(kIntervalMs));
    app().start();
    w.cmdOneM->click();
    // Half of the run: for 10 seconds it fires after 5000 ms. With the sizes before and after, it
    // helps to tell growth that goes on from growth that levels off.
    QTimer::singleShot(seconds * 500, [&] { result.rssMiddleKb = residentKb(); });
    runEventLoopFor(seconds * 1000);
    w.cmdStopOnce->click();
    result.eventTimes = app().stop();
    const long long cpuUs = ownCpuUs() - cpuStart;
    // Uses the time really elapsed, because the loop can end later than asked and the click and
    // the counting's end add a little; the CPU time covers nearly the same span.
    result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    result.cpuUsPerSecond = double(cpuUs) / result.seconds;
    runEventLoopFor(300); // the reply outstanding at "停止" is still counted
    result.rssAfterKb = residentKb();

    // Both labels are read as one ahead of the count, so a label showing 201 stands for 200.
    result.windowRequests = w.lblCounter->text().toInt() - 1;
    result.windowEvents = w.lblErrCounter->text().toInt() - 1;
    result.boxes = int(boxes.shown.size());
    // The callbacks write to locals that are declared after the port and therefore destroyed
    // before it. Emptying them here keeps a late serial event from reaching variables that are
    // gone.
    port.onWritten = {};
    port.onHandled = {};
    app().removeEventFilter(&writes);
    sensor.stop();
    // Read after the sensor has stopped, so the list no longer grows. Lines marked with "reply -"
    // are left out of the answered count.
    for (const QString &line : sensor.exchangeLines()) {
        if (!line.contains(QStringLiteral("| reply - |")))
            ++result.sensorAnswered;
    }
    result.sensorIgnored = sensor.ignoredLines();
    result.decodeUs = decodeUs(w.txtStartID->text().toStdString());
    return result;
}

// Keeps one polling run going through four phases and changes only the trend window and the
// session log between them, so that differences in CPU time per exchange can be put down to those
// two.
WatchResult watchRun(long baud, int secondsPerPhase, const QString &logPath)
{
    WatchResult result;
    result.baud = baud;
    result.secondsPerPhase = secondsPerPhase;
    QTemporaryDir folder;
    SensorChild sensor(program(QStringLiteral("virtual-sensor")), logPath);
    if (!startSensorOnCom4(sensor, folder, baud)) {
        result.error = QStringLiteral("the virtual sensor did not start");
        return result;
    }
    const auto port = createSerialFacility(folder.path());
    RecordedMessageBoxes boxes;
    // Works on the real port without the logging wrapper, so the per-callback timing adds nothing
    // to the cost being measured.
    Co2Tool tool(*port, boxes, folder.path(), makeTrendWindow);
    tool.load();
    frmMain &w = tool.window();
    w.show();
    if (!port->PortOpen()) {
        result.error = QStringLiteral("the tool did not open the port");
        return result;
    }
    ExchangeTools &tools = tool.exchangeTools();
    w.txtTimerSet->setText(QString::number(kIntervalMs));
    w.cmdOneM->click();
    runEventLoopFor(1000); // the run settles
    // Takes the difference of the monitor's request counter and of the CPU time over the phase.
    // With 200 requests and 400000 µs of CPU time the phase reports 2000 µs per exchange. A phase
    // without requests divides by 1 rather than by 0.
    const auto phase = [&](const QString &name) {
        const std::uint64_t before = tool.monitor().requests();
        const long long cpuStart = ownCpuUs();
        runEventLoopFor(secondsPerPhase * 1000);
        const std::uint64_t exchanges = tool.monitor().requests() - before;
        result.phases.push_back(
            {name, exchanges, double(ownCpuUs() - cpuStart) / double(std::max<std::uint64_t>(exchanges, 1))});
    };
    phase(QStringLiteral("trend window closed, no log"));
    tools.showTrend();
    phase(QStringLiteral("trend window open"));
    tools.trendWindow()->close();
    // A failed start is noted in the error but does not end the run, so a result can hold an error
    // and all four phases together.
    if (!tools.sessionLog().start(folder.filePath(QStringLiteral("log.csv"))))
        result.error = QStringLiteral("the session log did not start");
    phase(QStringLiteral("session log on"));
    tools.showTrend();
    phase(QStringLiteral("trend window open, session log on"));
    // Polling ends first, then the log, then the sensor, so that each part is stopped before the
    // one it depends on.
    w.cmdStopOnce->click();
    tools.sessionLog().stop();
    sensor.stop();
    return result;
}

SimulatedDayResult simulatedDay()
{
    SimulatedDayResult result;
    // One sample per polling interval for 24 hours: at 50 ms these are 86400000 / 50 = 1728000.
    result.samples = std::size_t(24) * 3600 * 1000 / kIntervalMs;
    // The heap in use, not the resident size: freed memory of the earlier runs is reused.
    const std::size_t before = mallinfo2().uordblks;
    // Allocated after the first heap reading, so the store object itself is part of heapBytes
    // along with whatever it allocates.
    const auto store = std::make_unique<TrendStore>();
    const std::int64_t start = millisecondsOf(std::chrono::steady_clock::now());
    const std::int64_t wallStart = QDateTime::currentMSecsSinceEpoch();
    const Clock::time_point began = Clock::now();
    for (std::size_t i = 0; i < result.samples; ++i) {
        // The times are computed, not waited for, so a whole day passes as fast as the store can
        // take it. Both clocks advance by the same step, as they would with evenly spaced samples.
        const std::int64_t sinceStart = std::int64_t(i) * kIntervalMs;
        // The values form a sawtooth from 400 to 599: sample 199 gives 599 and sample 200 gives
        // 400 again.
        store->add(start + sinceStart, wallStart + sinceStart, 400.0 + double(i % 200));
    }
    result.nsPerSample = std::chrono::duration<double, std::nano>(Clock::now() - began).count()
        / double(result.samples);
    // Read while the store is still alive; once it is released its memory would no longer count as
    // in use.
    result.heapBytes = mallinfo2().uordblks - before;
    result.recent = store->recent().size();
    result.buckets = store->older().size();
    result.boundBytes = store->memoryBound();
    return result;
}

// Opens the window but never starts polling, then measures twice, first with the keyboard focus as
// start-up left it and then without it, to separate the cost of the focused widget from the rest.
IdleResult idleRun(const QString &logPath)
{
    IdleResult result;
    QTemporaryDir folder;
    SensorChild sensor(program(QStringLiteral("virtual-sensor")), logPath);
    if (!sensor.start(folder.filePath(QStringLiteral("ports/COM4")), {})) {
        result.error = QStringLiteral("the virtual sensor did not start");
        return result;
    }
    writeFile(folder.filePath(QStringLiteral("comm.set")), "4,19200\r\n");
    const auto port = createSerialFacility(folder.path());
    RecordedMessageBoxes boxes;
    Co2Tool tool(*port, boxes, folder.path(), makeTrendWindow);
    tool.load();
    tool.window().show();
    runEventLoopFor(1000);
    // Returns the CPU share in percent of one core and hands the two rates back through its
    // references. The counts are scaled from ms to one second: 30 wake-ups in 5000 ms are 6 per
    // second.
    auto cpuPercentOver = [](int ms, double &wakeupsPerSecond, double &eventsPerSecond) {
        // The timer that ends the measuring is made before counting starts.
        QEventLoop loop;
        QTimer end;
        end.setSingleShot(true);
        QObject::connect(&end, &QTimer::timeout, &loop, &QEventLoop::quit);
        end.start(ms);
        const long long start = ownCpuUs();
        app().start();
        loop.exec();
        const EventTotals totals = app().stop();
        wakeupsPerSecond = double(totals.wakeups) * 1000.0 / ms;
        // One delivered event is the timeout that ends the measuring, so it is taken off; the
        // lower bound keeps an empty count from turning negative.
        eventsPerSecond = double(std::max(0LL, totals.delivered - 1)) * 1000.0 / ms;
        // Microseconds over (ms * 1000) times 100 shortens to this division: 50000 µs in 5000 ms
        // is 1 percent.
        return double(ownCpuUs() - start) / (ms * 10.0);
    };
    // Null when no widget of this application has the focus; then there is nothing to clear and
    // the second measurement repeats the first one's conditions.
    QWidget *focus = QApplication::focusWidget();
    result.focus = focus ? focus->objectName() : QStringLiteral("none");
    result.withFocusPercent = cpuPercentOver(kIdleSeconds * 500, result.withFocusWakeups, result.withFocusEvents);
    if (focus)
        focus->clearFocus();
    runEventLoopFor(500); // the box repaints without its text cursor
    result.withoutFocusPercent = cpuPercentOver(kIdleSeconds * 500, result.withoutFocusWakeups,
                                                result.withoutFocusEvents);
    return result;
}

// ---------------------------------------------------------------------------------------------
// The yardsticks polling the same sensor: libmodbus back to back and at 50 ms, the minimal Qt
// poller at 50 ms.

PeerResult peerRun(long baud, int seconds, const QString &logPath)
{
    PeerResult result;
    QTemporaryDir folder;
    const QString link = folder.filePath(QStringLiteral("ports/COM4"));
    SensorChild sensor(program(QStringLiteral("virtual-sensor")), logPath);
    if (!sensor.start(link, sensorArguments(baud))) {
        result.error = QStringLiteral("the virtual sensor did not start");
        return result;
    }
    // Runs one yardstick to its end and reads its standard output as "name value" lines. Lines
    // with any other number of fields are skipped. The programs share one link, so the call
    // returns only when the peer has finished or has failed.
    const auto run = [&](const QString &name, const QStringList &pacing, std::map<QString, double> &figures) {
        QProcess peer;
        peer.setProcessEnvironment(inheritedEnvironment());
        peer.start(program(name), QStringList{link, QString::number(baud), QString::number(seconds)} + pacing);
        // The peer polls for the given seconds itself; the extra 30 cover its start and end.
        if (!peer.waitForFinished((seconds + 30) * 1000) || peer.exitCode() != 0) {
            result.error = QString::fromLocal8Bit(peer.readAllStandardError()).trimmed();
            return false;
        }
        for (const QByteArray &line : peer.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> fields = line.split(' ');
            if (fields.size() == 2)
                figures[QString::fromLatin1(fields[0])] = fields[1].toDouble();
        }
        return true;
    };
    const QString libmodbus = QStringLiteral("modbus_peer");
    // The chain stops at the first failure, so the error kept is that of the run that failed and
    // the later maps stay empty.
    if (run(libmodbus, {}, result.figures) && run(libmodbus, {QString::number(kIntervalMs)}, result.pacedFigures))
        run(QStringLiteral("minimal_poller"), {}, result.pollerFigures);
    return result;
}

namespace {

// ---------------------------------------------------------------------------------------------
// The tool's own binary (and the bare window) as separate processes with the start-up probe.

class ProbedProcess {
public:
    // The old report is deleted before the start, since the same path is used for many runs and
    // waitReported() would otherwise accept the previous process's figures. The caller's variables
    // are inserted last and so win over the ones set here.
    ProbedProcess(const QString &programPath, const QStringList &arguments, const QString &probeOut,
                  const QMap<QString, QString> &probeEnv)
        : m_probeOut(probeOut)
    {
        QFile::remove(probeOut);
        QProcessEnvironment env = inheritedEnvironment();
        env.insert(QStringLiteral("LD_PRELOAD"), program(QStringLiteral("libco2startupprobe.so")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("CO2_PROBE_OUT"), probeOut);
        for (auto it = probeEnv.begin(); it != probeEnv.end(); ++it)
            env.insert(it.key(), it.value());
        m_process.setProcessEnvironment(env);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.setStandardErrorFile(QProcess::nullDevice());
        // Taken right before the start, so loading the program counts as start-up. startupMs()
        // subtracts it from shown_ns, which needs both to come from the same clock.
        m_startedNs = monotonicNs();
        m_process.start(programPath, arguments);
    }
    // Ends the processes that were not told to exit on their own, such as the idle and polling
    // ones. It asks first and kills only after 5 seconds, so leaving the scope can block for a
    // while.
    ~ProbedProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(5000)) {
                m_process.kill();
                m_process.waitForFinished(5000);
            }
        }
    }

    // Waits for the probe's report; false when it did not come.
    bool waitShown() { return waitReported(QStringLiteral("window"), 20000); }
    // Waits for that line of the probe's report.
    bool waitReported(const QString &key, int timeoutMs)
    {
        // Reads the whole report again every 5 ms until the key is there or the time is up. It
        // blocks this thread without running an event loop.
        const QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired()) {
            QFile out(m_probeOut);
            if (out.open(QIODevice::ReadOnly)) {
                const QByteArray text = out.readAll();
                // The key must follow a line break, so it is not found in the report's first line
                // nor inside another word. The line break at the end shows that the last line is
                // complete: a report cut off within the "window" line is read again.
                if (text.contains('\n' + key.toLatin1() + ' ') && text.endsWith('\n')) {
                    // Stores all two-field lines, not just the one waited for, so the other
                    // figures are available after one successful wait, and a later wait adds to
                    // them.
                    for (const QByteArray &line : text.split('\n')) {
                        const QList<QByteArray> f = line.split(' ');
                        if (f.size() == 2)
                            m_report[QString::fromLatin1(f[0])] = QString::fromLatin1(f[1]);
                    }
                    return true;
                }
            }
            QThread::msleep(5);
        }
        return false;
    }
    // Gives an empty string for a key that was not reported, which becomes 0 when converted to a
    // number.
    QString reported(const QString &key) const { return m_report.value(key); }
    void waitFinished() { m_process.waitForFinished(10000); }

    // Meaningful only after waitShown() returned true; before that shown_ns counts as 0 and the
    // result is negative. A window shown 250000000 ns after the start gives 250.
    double startupMs() const
    {
        return double(m_report.value(QStringLiteral("shown_ns")).toLongLong() - m_startedNs) / 1e6;
    }
    long rssAtShownKb() const { return m_report.value(QStringLiteral("rss_kb")).toLong(); }
    QString windowClass() const { return m_report.value(QStringLiteral("window")); }
    QString pid() const { return QString::number(m_process.processId()); }

private:
    QString m_probeOut;
    QProcess m_process;
    long long m_startedNs = 0;
    QMap<QString, QString> m_report;
};

// Reads the other process's counters, sleeps, and reads them again, dividing by the measured time
// instead of the requested one. 0.1 s of CPU time in 10 s is 1 percent; several busy threads can
// add up to more than 100. The process has to stay alive throughout.
double cpuPercentOver(const QString &pid, int seconds, double *wakeupsPerSecond = nullptr)
{
    const long long startNs = cpuNs(pid);
    const long long startSwitches = voluntarySwitches(pid);
    const long long startWall = monotonicNs();
    QThread::sleep(seconds);
    const double wallNs = double(monotonicNs() - startWall);
    if (wakeupsPerSecond)
        *wakeupsPerSecond = double(voluntarySwitches(pid) - startSwitches) * 1e9 / wallNs;
    return 100.0 * double(cpuNs(pid) - startNs) / wallNs;
}

} // namespace

// Compares start-up, idling and polling of the real binaries as separate processes. They read
// their own program folder, so comm.set and ports/COM4 there are replaced, and the one sensor
// started here serves all three parts.
CostResult costRuns(int pollingSeconds, const QString &workDir)
{
    CostResult result;
    // The tool's own program folder: comm.set and ports/COM4 on the virtual sensor.
    SensorChild sensor(program(QStringLiteral("virtual-sensor")), workDir + QStringLiteral("/cost-sensor.log"));
    if (!sensor.start(programDir() + QStringLiteral("/ports/COM4"), sensorArguments(19200))) {
        result.error = QStringLiteral("the virtual sensor did not start");
        return result;
    }
    writeFile(programDir() + QStringLiteral("/comm.set"), "4,19200\r\n");
    const QString probeOut = workDir + QStringLiteral("/probe.out");
    const QString tool = program(QStringLiteral("co2tool"));
    const QString bare = program(QStringLiteral("bare_window"));
    const QString stock = program(QStringLiteral("stock_window"));

    // The last member points into result, so each measurement lands in its own field without a
    // branch on the candidate.
    struct Candidate {
        QString path;
        QStringList arguments;
        StartupResult *into;
    };
    const Candidate candidates[] = {{tool, {}, &result.tool},
                                    {stock, {}, &result.stock},
                                    {bare, {}, &result.bare},
                                    {bare, {QStringLiteral("--label")}, &result.labelled}};
    // In turn, after one warm-up of each, so that all meet the same page cache and load.
    for (int run = -1; run < kStartupRuns; ++run) {
        for (const auto &[path, arguments, into] : candidates) {
            ProbedProcess p(path, arguments, probeOut, {{QStringLiteral("CO2_PROBE_EXIT"), QStringLiteral("1")}});
            if (!p.waitShown()) {
                result.error = QStringLiteral("no window from ") + path;
                return result;
            }
            // Waits for the exit requested through CO2_PROBE_EXIT, so that one candidate's
            // shutdown does not run into the next one's start.
            p.waitFinished();
            // Run -1 is the warm-up and is thrown away: with 10 start-up runs each candidate is
            // launched 11 times and keeps 10 figures.
            if (run >= 0) {
                into->ms.push_back(p.startupMs());
                into->rssKb.push_back(double(p.rssAtShownKb()));
                into->windowClass = p.windowClass();
            }
        }
    }

    const struct {
        QString path;
        double *cpu, *wakeups;
    } idlers[] = {{tool, &result.toolIdleCpuPercent, &result.toolIdleWakeups},
                  {bare, &result.bareIdleCpuPercent, &result.bareIdleWakeups}};
    for (const auto &[path, cpu, wakeups] : idlers) {
        ProbedProcess p(path, {}, probeOut, {});
        if (!p.waitShown()) {
            result.error = QStringLiteral("no window from ") + path;
            return result;
        }
        // Lets the work that follows the first painting die down, so it is not counted as idling.
        QThread::sleep(2);
        *cpu = cpuPercentOver(p.pid(), kIdleSeconds, wakeups);
    }

    ProbedProcess polling(tool, {}, probeOut, {{QStringLiteral("CO2_PROBE_INTERVAL"), QString::number(kIntervalMs)}});
    if (!polling.waitShown()) {
        result.error = QStringLiteral("no window from ") + tool;
        return result;
    }
    QThread::sleep(2);
    // The sensor has been logging since before the pause, so the requests of the measured span are
    // the difference of two line counts.
    const qsizetype exchangesBefore = sensor.exchangeLines().size();
    result.pollingRssStartKb = residentKb(polling.pid());
    result.pollingSeconds = pollingSeconds;
    result.toolPollingCpuPercent = cpuPercentOver(polling.pid(), pollingSeconds);
    result.pollingRssEndKb = residentKb(polling.pid());
    result.pollingRequests = int(sensor.exchangeLines().size() - exchangesBefore);
    return result;
}

namespace {

// ---------------------------------------------------------------------------------------------
// Instructions, counted by callgrind (the machine's CPU counters are not available here).

// The instructions of a callgrind dump ("summary:" or "totals:"); 0 when there is none.
double dumpedInstructions(const QString &path)
{
    // Returns the number after the first space of the first matching line, so "summary: 123456"
    // gives 123456. An absent or unfinished dump gives 0, which lets a caller use 0 as the sign to
    // try again.
    QFile dump(path);
    if (!dump.open(QIODevice::ReadOnly))
        return 0;
    while (!dump.atEnd()) {
        const QByteArray line = dump.readLine().trimmed();
        if (line.startsWith("summary: ") || line.startsWith("totals: "))
            return line.mid(line.indexOf(' ') + 1).toDouble();
    }
    return 0;
}

// The order matters: valgrind takes the options before the program path as its own and passes what
// follows to the program.
QStringList underCallgrind(const QString &outFile, const QString &programPath, const QStringList &arguments)
{
    return QStringList{QStringLiteral("--tool=callgrind"), QStringLiteral("--callgrind-out-file=") + outFile,
                       programPath}
    + arguments;
}

} // namespace

// Counts instructions for start-up first and then for polling at each baud rate. Times taken here
// include callgrind's slowdown, so they are not comparable with those of costRuns().
InstructionResult instructionRuns(const QList<long> &bauds, int countSeconds, const QString &workDir)
{
    InstructionResult result;
    result.countSeconds = countSeconds;
    const QString valgrind = QStandardPaths::findExecutable(QStringLiteral("valgrind"));
    if (valgrind.isEmpty()) {
        result.error = QStringLiteral("valgrind is not installed");
        return result;
    }
    const QString probeOut = workDir + QStringLiteral("/probe-instructions.out");
    const QString dumps = workDir + QStringLiteral("/callgrind");
    // Dumps of an earlier call have the same names; left in place, they could be read as the
    // results of this one.
    QDir(dumps).removeRecursively();
    QDir().mkpath(dumps);

    // Start-up to the first painted window: the first dump.
    SensorChild idleSensor(program(QStringLiteral("virtual-sensor")), workDir + QStringLiteral("/cg-sensor.log"));
    if (!idleSensor.start(programDir() + QStringLiteral("/ports/COM4"), sensorArguments(19200))) {
        result.error = QStringLiteral("the virtual sensor did not start");
        return result;
    }
    writeFile(programDir() + QStringLiteral("/comm.set"), "4,19200\r\n");
    const struct {
        QString name;
        QStringList arguments;
        InstructionFigures *into;
    } starts[] = {{QStringLiteral("co2tool"), {}, &result.toolStart},
                  {QStringLiteral("stock_window"), {}, &result.stockStart},
                  {QStringLiteral("bare_window"), {}, &result.bareStart},
                  {QStringLiteral("bare_window"), {QStringLiteral("--label")}, &result.labelledStart}};
    for (const auto &[name, arguments, into] : starts) {
        // The arguments are part of the name, so the bare window with and without its label write
        // to different dumps.
        const QString out = dumps + QStringLiteral("/start-") + name + arguments.join(QString());
        ProbedProcess p(valgrind, underCallgrind(out, program(name), arguments), probeOut,
                        {{QStringLiteral("CO2_PROBE_EXIT"), QStringLiteral("1")}});
        if (!p.waitShown()) {
            result.error = QStringLiteral("no window from ") + name + QStringLiteral(" under callgrind");
            return result;
        }
        // The dump is read only after the process has had its time to exit and finish writing.
        p.waitFinished();
        into->instructions = dumpedInstructions(out + QStringLiteral(".1"));
        into->wallMs = p.startupMs();
    }
    // Frees the ports/COM4 link, which the sensors of the polling runs below use again.
    idleSensor.stop();

    // Polling at kIntervalMs: co2tool from a warmed-up run on, the minimal poller likewise.
    for (const long baud : bauds) {
        // A rate too slow for the interval is skipped and gets no entry in either polling map, so
        // a reader of the result must expect missing rates.
        if (!LineBudget{baud}.fitsInterval())
            continue;
        SensorChild sensor(program(QStringLiteral("virtual-sensor")),
                           workDir + QStringLiteral("/cg-sensor-%1.log").arg(baud));
        if (!sensor.start(programDir() + QStringLiteral("/ports/COM4"), sensorArguments(baud))) {
            result.error = QStringLiteral("the virtual sensor did not start");
            return result;
        }
        writeFile(programDir() + QStringLiteral("/comm.set"), "4," + QByteArray::number(baud) + "\r\n");
        const QString toolOut = dumps + QStringLiteral("/poll-co2tool-%1").arg(baud);
        {
            // The enclosing block ends the tool before the poller starts; both use the same port,
            // and one must not answer for or disturb the other.
            ProbedProcess p(valgrind, underCallgrind(toolOut, program(QStringLiteral("co2tool")), {}), probeOut,
                            {{QStringLiteral("CO2_PROBE_INTERVAL"), QString::number(kIntervalMs)},
                             {QStringLiteral("CO2_PROBE_COUNT"), QString::number(countSeconds)}});
            if (!p.waitShown() || !p.waitReported(QStringLiteral("requests"), (countSeconds + 60) * 1000)) {
                result.error = QStringLiteral("co2tool did not poll under callgrind");
                return result;
            }
            InstructionFigures &tool = result.toolPolling[baud];
            tool.exchanges = p.reported(QStringLiteral("requests")).toInt();
            tool.wallMs = p.reported(QStringLiteral("wall_ns")).toDouble() / 1e6;
            // The second dump is written once the counting is over.
            const QDeadlineTimer written(20000);
            // Tries every 20 ms for up to 20 seconds, as the dump may not exist yet or may lack
            // its total. If none comes, the instructions stay 0 and no error is set.
            while (!written.hasExpired() && tool.instructions <= 0) {
                tool.instructions = dumpedInstructions(toolOut + QStringLiteral(".2"));
                QThread::msleep(20);
            }
        }
        const QString pollerOut = dumps + QStringLiteral("/poll-poller-%1").arg(baud);
        QProcess poller;
        poller.setProcessEnvironment(inheritedEnvironment());
        poller.start(valgrind,
                     underCallgrind(pollerOut, program(QStringLiteral("minimal_poller")),
                                    {programDir() + QStringLiteral("/ports/COM4"), QString::number(baud),
                                     QString::number(countSeconds)}));
        if (!poller.waitForFinished((countSeconds + 60) * 1000) || poller.exitCode() != 0) {
            result.error = QStringLiteral("the minimal poller did not poll under callgrind");
            return result;
        }
        std::map<QString, double> figures;
        for (const QByteArray &line : poller.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> fields = line.split(' ');
            if (fields.size() == 2)
                figures[QString::fromLatin1(fields[0])] = fields[1].toDouble();
        }
        InstructionFigures &minimal = result.pollerPolling[baud];
        // Failed exchanges count too, because they cost instructions as well. A name the poller
        // did not print reads as 0.
        minimal.exchanges = int(figures[QStringLiteral("exchanges")] + figures[QStringLiteral("errors")]);
        minimal.wallMs = figures[QStringLiteral("wall_us")] / 1000;
        minimal.instructions = dumpedInstructions(pollerOut + QStringLiteral(".1"));
    }
    return result;
}

} // namespace co2::bench
