// The benchmark: the tool polling the virtual sensor at 50 ms, against the line's own time and a
// libmodbus client on the same sensor, and what the tool costs in CPU, memory and start-up.
//
//   co2bench SECONDS REPORT.md [BAUD...]      (19200 9600 4800 unless given; the targets read the first)
//
// The programs it runs (co2tool, virtual-sensor, modbus_peer, bare_window and the start-up probe)
// are taken from its own folder, which is also the program folder of that co2tool.

#include "percentile.h"
#include "process_figures.h"
#include "sensor_child.h"

#include "app/co2_tool.h"
#include "app/frm_main.h"
#include "core/frame.h"
#include "logging_serial_facility.h"
#include "recorded_message_boxes.h"

#include <QApplication>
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
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>

using namespace co2;
using namespace co2::bench;
using co2::test::Clock;

namespace {

constexpr int kIntervalMs = 50;
constexpr int kResponseDelayMs = 3; // the virtual sensor's default
constexpr int kStartupRuns = 15;
constexpr int kIdleSeconds = 10;

// The line's own time for one measurement exchange, paced as the virtual sensor paces it: the
// 8-byte request, 3.5 characters of silence that end it, 3.5 more of turnaround, the response
// delay, the 9-byte reply (two registers). 10 bits a character (8N1).
struct LineBudget {
    long baud;
    double characterUs() const { return 1e7 / double(baud); }
    double exchangeUs() const { return (8 + 3.5 + 3.5 + 9) * characterUs() + kResponseDelayMs * 1000.0; }
    // The next request may start 3.5 characters after the reply.
    double shortestCycleUs() const { return exchangeUs() + 3.5 * characterUs(); }
    bool fitsInterval() const { return shortestCycleUs() <= kIntervalMs * 1000.0; }
};

QCoreApplication &app()
{
    return *QCoreApplication::instance();
}

QString programDir()
{
    return QCoreApplication::applicationDirPath();
}

QString program(const QString &name)
{
    return programDir() + QLatin1Char('/') + name;
}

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

bool writeFile(const QString &path, const QByteArray &content)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.commit();
}

// A reply to the measurement query for address 1 and two registers, with a good CRC.
bool isMeasurementReply(const QByteArray &bytes)
{
    const auto *data = reinterpret_cast<const std::uint8_t *>(bytes.constData());
    return bytes.size() == 9 && data[0] == 1 && data[1] == 3 && data[2] == 4
        && crc16Modbus(std::span<const std::uint8_t>(data, 9)) == 0;
}

// ---------------------------------------------------------------------------------------------
// The tool's window polling at 50 ms, in this process, on the real serial layer.

// QSerialPort only queues a frame; its write notifier puts it on the line from the event loop.
// Seen application-wide, the notifier's activation is the moment the bytes are written.
class WriteNotifierWatch final : public QObject {
public:
    std::function<void(Clock::time_point)> onWrite;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::SockAct && onWrite) {
            if (const auto *notifier = qobject_cast<QSocketNotifier *>(watched); notifier && notifier->type() == QSocketNotifier::Write)
                onWrite(Clock::now());
        }
        return false;
    }
};

// Samples recorded during a run, in memory that is taken and touched before the run starts, so
// that the recording itself does not show as growth of the process.
class Samples {
public:
    void prepare(std::size_t capacity) { m_values.assign(capacity, 0.0); }
    void add(double value)
    {
        if (m_count < m_values.size())
            m_values[m_count++] = value;
    }
    std::vector<double> values() const { return {m_values.begin(), m_values.begin() + std::ptrdiff_t(m_count)}; }

private:
    std::vector<double> m_values;
    std::size_t m_count = 0;
};

struct CyclicResult {
    long baud = 0;
    double seconds = 0;
    int written = 0;          // frames handed to the port
    int windowRequests = 0;   // lblCounter - 1
    int windowEvents = 0;     // lblErrCounter - 1
    int events = 0;           // receive events handled
    int goodReplies = 0;      // a whole reply with a good CRC, its value shown in txtValue(0)
    int misframed = 0;        // events that took anything else
    QString misframedShown;   // txtValue(0) after the last of them
    int sensorAnswered = 0;
    int sensorIgnored = 0;
    int boxes = 0;
    Samples periodMs, exchangeUs;
    Samples writeDelayUs; // frame queued -> written from the event loop
    Samples handlerUs;    // the reply handler, receive event -> value shown
    double cpuUsPerSecond = 0;
    long rssBeforeKb = 0, rssMiddleKb = 0, rssAfterKb = 0;
    QString error;
};

CyclicResult cyclicRun(long baud, int seconds, const QString &logPath)
{
    CyclicResult result;
    result.baud = baud;
    QTemporaryDir folder;
    SensorChild sensor(program(QStringLiteral("virtual-sensor")), logPath);
    if (!sensor.start(folder.filePath(QStringLiteral("ports/COM4")), {QStringLiteral("--baud"), QString::number(baud)})) {
        result.error = QStringLiteral("the virtual sensor did not start");
        return result;
    }
    writeFile(folder.filePath(QStringLiteral("comm.set")), QByteArray::number(4) + ',' + QByteArray::number(baud) + "\r\n");

    const auto real = createSerialFacility(folder.path());
    test::LoggingSerialFacility port(*real);
    port.logging = false; // only the timings
    RecordedMessageBoxes boxes;
    Co2Tool tool(port, boxes, folder.path());
    tool.load();
    frmMain &w = tool.window();
    w.show();
    if (!port.PortOpen()) {
        result.error = QStringLiteral("the tool did not open the port");
        return result;
    }

    Clock::time_point lastWritten{};
    bool answered = true;
    bool writePending = false;
    WriteNotifierWatch writes;
    writes.onWrite = [&](Clock::time_point at) {
        if (writePending)
            result.writeDelayUs.add(std::chrono::duration<double, std::micro>(at - lastWritten).count());
        writePending = false;
    };
    app().installEventFilter(&writes);
    port.onWritten = [&](Clock::time_point at) {
        if (result.written > 0)
            result.periodMs.add(std::chrono::duration<double, std::milli>(at - lastWritten).count());
        ++result.written;
        lastWritten = at;
        answered = false;
        writePending = true;
    };
    port.onHandled = [&](Clock::time_point raised, Clock::time_point at, const QByteArray &taken) {
        ++result.events;
        result.handlerUs.add(std::chrono::duration<double, std::micro>(at - raised).count());
        const auto *data = reinterpret_cast<const std::uint8_t *>(taken.constData());
        if (!isMeasurementReply(taken)
            || w.txtValue(0)->text() != QString::number((data[3] << 8) | data[4])) {
            ++result.misframed;
            result.misframedShown = w.txtValue(0)->text();
            return;
        }
        ++result.goodReplies;
        if (!answered)
            result.exchangeUs.add(std::chrono::duration<double, std::micro>(at - lastWritten).count());
        answered = true;
    };

    // Room for twice the expected number of exchanges.
    for (Samples *samples : {&result.periodMs, &result.exchangeUs, &result.writeDelayUs, &result.handlerUs})
        samples->prepare(std::size_t(seconds) * 2000 / kIntervalMs + 100);
    runEventLoopFor(500); // start-up settles before the run
    result.rssBeforeKb = residentKb();
    const long long cpuStart = ownCpuUs();
    const Clock::time_point start = Clock::now();
    w.txtTimerSet->setText(QString::number(kIntervalMs));
    w.cmdOneM->click();
    QTimer::singleShot(seconds * 500, [&] { result.rssMiddleKb = residentKb(); });
    runEventLoopFor(seconds * 1000);
    w.cmdStopOnce->click();
    const long long cpuUs = ownCpuUs() - cpuStart;
    result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    result.cpuUsPerSecond = double(cpuUs) / result.seconds;
    runEventLoopFor(300); // the reply outstanding at "停止" is still counted
    result.rssAfterKb = residentKb();

    result.windowRequests = w.lblCounter->text().toInt() - 1;
    result.windowEvents = w.lblErrCounter->text().toInt() - 1;
    result.boxes = int(boxes.shown.size());
    port.onWritten = {};
    port.onHandled = {};
    app().removeEventFilter(&writes);
    sensor.stop();
    for (const QString &line : sensor.exchangeLines()) {
        if (!line.contains(QStringLiteral("| reply - |")))
            ++result.sensorAnswered;
    }
    result.sensorIgnored = sensor.ignoredLines();
    return result;
}

// The window idle with its port open, in this process: once as it starts, with the keyboard
// focus where Qt puts it, and once with no focus.
struct IdleResult {
    QString focus;
    double withFocusPercent = 0, withoutFocusPercent = 0;
    QString error;
};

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
    Co2Tool tool(*port, boxes, folder.path());
    tool.load();
    tool.window().show();
    runEventLoopFor(1000);
    auto cpuPercentOver = [](int ms) {
        const long long start = ownCpuUs();
        runEventLoopFor(ms);
        return double(ownCpuUs() - start) / (ms * 10.0);
    };
    QWidget *focus = QApplication::focusWidget();
    result.focus = focus ? focus->objectName() : QStringLiteral("none");
    result.withFocusPercent = cpuPercentOver(kIdleSeconds * 500);
    if (focus)
        focus->clearFocus();
    result.withoutFocusPercent = cpuPercentOver(kIdleSeconds * 500);
    return result;
}

// ---------------------------------------------------------------------------------------------
// libmodbus polling the same sensor back to back.

struct PeerResult {
    std::map<QString, double> figures; // exchanges, errors, median_us, p99_us, cpu_us
    QString error;
    double operator[](const QString &key) const { auto it = figures.find(key); return it == figures.end() ? 0 : it->second; }
};

PeerResult peerRun(long baud, int seconds, const QString &logPath)
{
    PeerResult result;
    QTemporaryDir folder;
    const QString link = folder.filePath(QStringLiteral("ports/COM4"));
    SensorChild sensor(program(QStringLiteral("virtual-sensor")), logPath);
    if (!sensor.start(link, {QStringLiteral("--baud"), QString::number(baud)})) {
        result.error = QStringLiteral("the virtual sensor did not start");
        return result;
    }
    QProcess peer;
    peer.start(program(QStringLiteral("modbus_peer")), {link, QString::number(baud), QString::number(seconds)});
    if (!peer.waitForFinished((seconds + 30) * 1000) || peer.exitCode() != 0) {
        result.error = QString::fromLocal8Bit(peer.readAllStandardError()).trimmed();
        return result;
    }
    for (const QByteArray &line : peer.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() == 2)
            result.figures[QString::fromLatin1(fields[0])] = fields[1].toDouble();
    }
    return result;
}

// ---------------------------------------------------------------------------------------------
// The tool's own binary (and the bare window) as separate processes with the start-up probe.

class ProbedProcess {
public:
    ProbedProcess(const QString &programPath, const QStringList &arguments, const QString &probeOut,
                  const QMap<QString, QString> &probeEnv)
        : m_probeOut(probeOut)
    {
        QFile::remove(probeOut);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LD_PRELOAD"), program(QStringLiteral("libco2startupprobe.so")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("CO2_PROBE_OUT"), probeOut);
        for (auto it = probeEnv.begin(); it != probeEnv.end(); ++it)
            env.insert(it.key(), it.value());
        m_process.setProcessEnvironment(env);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.setStandardErrorFile(QProcess::nullDevice());
        m_startedNs = monotonicNs();
        m_process.start(programPath, arguments);
    }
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
    bool waitShown()
    {
        const QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired()) {
            QFile out(m_probeOut);
            if (out.open(QIODevice::ReadOnly)) {
                const QByteArray text = out.readAll();
                if (text.contains("\nwindow ") && text.endsWith('\n')) {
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
    void waitFinished() { m_process.waitForFinished(10000); }

    double startupMs() const { return double(m_report.value(QStringLiteral("shown_ns")).toLongLong() - m_startedNs) / 1e6; }
    long rssAtShownKb() const { return m_report.value(QStringLiteral("rss_kb")).toLong(); }
    QString windowClass() const { return m_report.value(QStringLiteral("window")); }
    QString pid() const { return QString::number(m_process.processId()); }

private:
    QString m_probeOut;
    QProcess m_process;
    long long m_startedNs = 0;
    QMap<QString, QString> m_report;
};

struct StartupResult {
    std::vector<double> ms;
    std::vector<double> rssKb;
    QString windowClass;
};

struct CostResult {
    StartupResult tool, bare, labelled;
    double toolIdleCpuPercent = 0, bareIdleCpuPercent = 0;
    double toolPollingCpuPercent = 0;
    double pollingSeconds = 0;
    int pollingRequests = 0;
    long pollingRssStartKb = 0, pollingRssEndKb = 0;
    QString error;
};

double cpuPercentOver(const QString &pid, int seconds)
{
    const long long startNs = cpuNs(pid);
    const long long startWall = monotonicNs();
    QThread::sleep(seconds);
    return 100.0 * double(cpuNs(pid) - startNs) / double(monotonicNs() - startWall);
}

CostResult costRuns(int pollingSeconds, const QString &workDir)
{
    CostResult result;
    // The tool's own program folder: comm.set and ports/COM4 on the virtual sensor.
    SensorChild sensor(program(QStringLiteral("virtual-sensor")), workDir + QStringLiteral("/cost-sensor.log"));
    if (!sensor.start(programDir() + QStringLiteral("/ports/COM4"), {})) {
        result.error = QStringLiteral("the virtual sensor did not start");
        return result;
    }
    writeFile(programDir() + QStringLiteral("/comm.set"), "4,19200\r\n");
    const QString probeOut = workDir + QStringLiteral("/probe.out");
    const QString tool = program(QStringLiteral("co2tool"));
    const QString bare = program(QStringLiteral("bare_window"));

    struct Candidate {
        QString path;
        QStringList arguments;
        StartupResult *into;
    };
    const Candidate candidates[] = {{tool, {}, &result.tool}, {bare, {}, &result.bare},
                                    {bare, {QStringLiteral("--label")}, &result.labelled}};
    // In turn, after one warm-up of each, so that all meet the same page cache and load.
    for (int run = -1; run < kStartupRuns; ++run) {
        for (const auto &[path, arguments, into] : candidates) {
            ProbedProcess p(path, arguments, probeOut, {{QStringLiteral("CO2_PROBE_EXIT"), QStringLiteral("1")}});
            if (!p.waitShown()) {
                result.error = QStringLiteral("no window from ") + path;
                return result;
            }
            p.waitFinished();
            if (run >= 0) {
                into->ms.push_back(p.startupMs());
                into->rssKb.push_back(double(p.rssAtShownKb()));
                into->windowClass = p.windowClass();
            }
        }
    }

    for (auto [path, into] : {std::pair{tool, &result.toolIdleCpuPercent}, std::pair{bare, &result.bareIdleCpuPercent}}) {
        ProbedProcess p(path, {}, probeOut, {});
        if (!p.waitShown()) {
            result.error = QStringLiteral("no window from ") + path;
            return result;
        }
        QThread::sleep(2);
        *into = cpuPercentOver(p.pid(), kIdleSeconds);
    }

    ProbedProcess polling(tool, {}, probeOut, {{QStringLiteral("CO2_PROBE_INTERVAL"), QString::number(kIntervalMs)}});
    if (!polling.waitShown()) {
        result.error = QStringLiteral("no window from ") + tool;
        return result;
    }
    QThread::sleep(2);
    const qsizetype exchangesBefore = sensor.exchangeLines().size();
    result.pollingRssStartKb = residentKb(polling.pid());
    result.pollingSeconds = pollingSeconds;
    result.toolPollingCpuPercent = cpuPercentOver(polling.pid(), pollingSeconds);
    result.pollingRssEndKb = residentKb(polling.pid());
    result.pollingRequests = int(sensor.exchangeLines().size() - exchangesBefore);
    return result;
}

// ---------------------------------------------------------------------------------------------
// The report.

QString number(double value, int decimals = 1)
{
    return QString::number(value, 'f', decimals);
}

QString verdict(bool met, bool measured = true)
{
    if (!measured)
        return QStringLiteral("not measured");
    return met ? QStringLiteral("met") : QStringLiteral("**missed**");
}

struct Row {
    QString what;
    QStringList cells;
};

QString table(const QStringList &header, const QList<Row> &rows)
{
    QString text = QStringLiteral("| ") + header.join(QStringLiteral(" | ")) + QStringLiteral(" |\n|");
    for (qsizetype i = 0; i < header.size(); ++i)
        text += i == 0 ? QStringLiteral("---|") : QStringLiteral("---:|");
    text += QLatin1Char('\n');
    for (const Row &row : rows)
        text += QStringLiteral("| ") + row.what + QStringLiteral(" | ") + row.cells.join(QStringLiteral(" | ")) + QStringLiteral(" |\n");
    return text;
}

double maxDeviation(const std::vector<double> &periods)
{
    double worst = 0;
    for (double p : periods)
        worst = std::max(worst, std::abs(p - kIntervalMs));
    return worst;
}

QString report(int seconds, const QList<CyclicResult> &runs, const QList<PeerResult> &peers, const CostResult &cost,
               const IdleResult &idle)
{
    QStringList header{QStringLiteral("50 ms cyclic run")};
    QList<Row> rows;
    auto add = [&](const QString &what, auto cell) {
        Row row{what, {}};
        for (qsizetype i = 0; i < runs.size(); ++i)
            row.cells << cell(runs[i], peers[i], LineBudget{runs[i].baud});
        rows << row;
    };
    for (const CyclicResult &r : runs)
        header << QStringLiteral("%1 baud").arg(r.baud);

    add(QStringLiteral("line time of one exchange (ms)"), [](auto &, auto &, LineBudget b) { return number(b.exchangeUs() / 1000, 2); });
    add(QStringLiteral("shortest cycle, with the 3.5-character gap (ms)"), [](auto &, auto &, LineBudget b) {
        return number(b.shortestCycleUs() / 1000, 2)
            + (b.fitsInterval() ? QString() : QStringLiteral(": **a 50 ms interval is physically impossible**"));
    });
    add(QStringLiteral("run length (s)"), [](const CyclicResult &r, auto &, auto) { return number(r.seconds, 1); });
    add(QStringLiteral("requests sent (frames written / lblCounter − 1)"), [](const CyclicResult &r, auto &, auto) {
        return QStringLiteral("%1 / %2").arg(r.written).arg(r.windowRequests);
    });
    add(QStringLiteral("receive events (handled / lblErrCounter − 1)"), [](const CyclicResult &r, auto &, auto) {
        return QStringLiteral("%1 / %2").arg(r.events).arg(r.windowEvents);
    });
    add(QStringLiteral("replies decoded (good CRC, value shown in txtValue(0))"), [](const CyclicResult &r, auto &, auto) { return QString::number(r.goodReplies); });
    add(QStringLiteral("events that took a broken frame (value shown is wrong)"), [](const CyclicResult &r, auto &, auto) {
        return r.misframed == 0 ? QStringLiteral("0") : QStringLiteral("%1 (txtValue(0) last showed %2)").arg(r.misframed).arg(r.misframedShown);
    });
    add(QStringLiteral("replies lost (sent − decoded)"), [](const CyclicResult &r, auto &, auto) { return QString::number(r.written - r.goodReplies); });
    add(QStringLiteral("sensor: requests answered / bytes ignored (its log)"), [](const CyclicResult &r, auto &, auto) {
        return QStringLiteral("%1 / %2").arg(r.sensorAnswered).arg(r.sensorIgnored);
    });
    add(QStringLiteral("request period median / p99 (ms)"), [](const CyclicResult &r, auto &, auto) {
        return number(percentile(r.periodMs.values(), 0.5), 3) + QStringLiteral(" / ") + number(percentile(r.periodMs.values(), 0.99), 3);
    });
    add(QStringLiteral("request period max deviation from 50 ms (ms)"), [](const CyclicResult &r, auto &, auto) { return number(maxDeviation(r.periodMs.values()), 3); });
    add(QStringLiteral("exchange, request written → value in txtValue(0), median / p99 (ms)"), [](const CyclicResult &r, auto &, auto) {
        if (r.exchangeUs.values().empty())
            return QStringLiteral("no whole exchange");
        return number(percentile(r.exchangeUs.values(), 0.5) / 1000, 3) + QStringLiteral(" / ") + number(percentile(r.exchangeUs.values(), 0.99) / 1000, 3);
    });
    add(QStringLiteral("frame queued → written by the event loop, median / p99 (µs)"), [](const CyclicResult &r, auto &, auto) {
        return number(percentile(r.writeDelayUs.values(), 0.5), 0) + QStringLiteral(" / ") + number(percentile(r.writeDelayUs.values(), 0.99), 0);
    });
    add(QStringLiteral("reply handler, receive event → value shown, median / p99 (µs)"), [](const CyclicResult &r, auto &, auto) {
        return number(percentile(r.handlerUs.values(), 0.5), 0) + QStringLiteral(" / ") + number(percentile(r.handlerUs.values(), 0.99), 0);
    });
    add(QStringLiteral("exchange / line time (median); overhead (µs)"), [](const CyclicResult &r, auto &, LineBudget b) {
        if (r.exchangeUs.values().empty())
            return QStringLiteral("–");
        const double median = percentile(r.exchangeUs.values(), 0.5);
        return number(median / b.exchangeUs(), 3) + QStringLiteral("; ") + number(median - b.exchangeUs(), 0);
    });
    add(QStringLiteral("libmodbus back to back: exchanges, median / p99 (ms)"), [](auto &, const PeerResult &p, auto) {
        if (!p.error.isEmpty())
            return p.error;
        return QStringLiteral("%1, ").arg(p[QStringLiteral("exchanges")]) + number(p[QStringLiteral("median_us")] / 1000, 3)
            + QStringLiteral(" / ") + number(p[QStringLiteral("p99_us")] / 1000, 3);
    });
    add(QStringLiteral("libmodbus / line time (median)"), [](auto &, const PeerResult &p, LineBudget b) {
        return number(p[QStringLiteral("median_us")] / b.exchangeUs(), 3);
    });
    add(QStringLiteral("tool / libmodbus exchange (median)"), [](const CyclicResult &r, const PeerResult &p, auto) {
        if (r.exchangeUs.values().empty() || p[QStringLiteral("median_us")] <= 0)
            return QStringLiteral("–");
        return number(percentile(r.exchangeUs.values(), 0.5) / p[QStringLiteral("median_us")], 3);
    });
    add(QStringLiteral("CPU per exchange: tool / libmodbus (µs)"), [](const CyclicResult &r, const PeerResult &p, auto) {
        const double toolUs = r.cpuUsPerSecond * r.seconds / std::max(1, r.written);
        const double peerUs = p[QStringLiteral("cpu_us")] / std::max(1.0, p[QStringLiteral("exchanges")]);
        return number(toolUs, 0) + QStringLiteral(" / ") + number(peerUs, 0);
    });
    add(QStringLiteral("CPU of the bench process (the tool + timestamps), % of one core"), [](const CyclicResult &r, auto &, auto) {
        return number(r.cpuUsPerSecond / 1e4, 2);
    });
    add(QStringLiteral("resident memory before / halfway / after the run (kB)"), [](const CyclicResult &r, auto &, auto) {
        return QStringLiteral("%1 / %2 / %3").arg(r.rssBeforeKb).arg(r.rssMiddleKb).arg(r.rssAfterKb);
    });
    add(QStringLiteral("message boxes shown"), [](const CyclicResult &r, auto &, auto) { return QString::number(r.boxes); });

    QString text = QStringLiteral("# Benchmark\n\n");
    text += table(header, rows);

    const double toolStart = percentile(cost.tool.ms, 0.5), bareStart = percentile(cost.bare.ms, 0.5),
                 labelledStart = percentile(cost.labelled.ms, 0.5);
    const double toolRss = percentile(cost.tool.rssKb, 0.5), bareRss = percentile(cost.bare.rssKb, 0.5),
                 labelledRss = percentile(cost.labelled.rssKb, 0.5);
    const QString none = QStringLiteral("–");
    text += QStringLiteral("\n");
    text += table({QStringLiteral("build/bin/co2tool itself (offscreen)"), QStringLiteral("co2tool"), QStringLiteral("bare Qt window"),
                   QStringLiteral("ratio"), QStringLiteral("bare window + one Chinese label"), QStringLiteral("ratio")},
                  {
                      {QStringLiteral("start-up to the first painted window, median of %1 (ms)").arg(kStartupRuns),
                       {number(toolStart), number(bareStart), number(toolStart / bareStart, 2), number(labelledStart), number(toolStart / labelledStart, 2)}},
                      {QStringLiteral("resident memory at that moment, median (kB)"),
                       {number(toolRss, 0), number(bareRss, 0), number(toolRss / bareRss, 2), number(labelledRss, 0), number(toolRss / labelledRss, 2)}},
                      {QStringLiteral("CPU while idle, port open, over %1 s (% of one core)").arg(kIdleSeconds),
                       {number(cost.toolIdleCpuPercent, 3), number(cost.bareIdleCpuPercent, 3), none, none, none}},
                      {QStringLiteral("CPU while polling at 50 ms, 19200 baud, over %1 s (% of one core)").arg(cost.pollingSeconds),
                       {number(cost.toolPollingCpuPercent, 3), none, none, none, none}},
                      {QStringLiteral("requests the sensor answered meanwhile"), {QString::number(cost.pollingRequests), none, none, none, none}},
                      {QStringLiteral("resident memory at the start / end of that polling (kB)"),
                       {QStringLiteral("%1 / %2").arg(cost.pollingRssStartKb).arg(cost.pollingRssEndKb), none, none, none, none}},
                  });
    text += QStringLiteral("\nIdle in the bench process, port open: %1% of one core with the keyboard focus in %2 (its text cursor blinks), "
                           "%3% with no focus.\n")
                .arg(number(idle.withFocusPercent, 3), idle.focus, number(idle.withoutFocusPercent, 3));

    const CyclicResult &floor = runs.first();
    const PeerResult &floorPeer = peers.first();
    const LineBudget floorLine{floor.baud};
    const double floorExchange = percentile(floor.exchangeUs.values(), 0.5);
    text += QStringLiteral("\n");
    text += table({QStringLiteral("target (%1 baud, %2 s run)").arg(floor.baud).arg(seconds), QStringLiteral("measured"), QStringLiteral("verdict")},
                  {
                      {QStringLiteral("0 replies lost"), {QString::number(floor.written - floor.goodReplies), verdict(floor.written == floor.goodReplies && floor.written > 0)}},
                      {QStringLiteral("period median within 0.5 ms of 50 ms"), {number(percentile(floor.periodMs.values(), 0.5), 3), verdict(std::abs(percentile(floor.periodMs.values(), 0.5) - kIntervalMs) <= 0.5)}},
                      {QStringLiteral("period p99 within 5 ms of 50 ms"), {number(percentile(floor.periodMs.values(), 0.99), 3), verdict(std::abs(percentile(floor.periodMs.values(), 0.99) - kIntervalMs) <= 5)}},
                      {QStringLiteral("exchange ≤ 1.05 × line time"), {number(floorExchange / floorLine.exchangeUs(), 3), verdict(floorExchange <= 1.05 * floorLine.exchangeUs())}},
                      {QStringLiteral("exchange ≤ 1.0 × libmodbus"), {number(floorExchange / floorPeer[QStringLiteral("median_us")], 3), verdict(floorExchange <= floorPeer[QStringLiteral("median_us")])}},
                      {QStringLiteral("CPU < 1% of one core polling (co2tool itself)"), {number(cost.toolPollingCpuPercent, 3), verdict(cost.toolPollingCpuPercent < 1, cost.error.isEmpty())}},
                      {QStringLiteral("no measurable CPU idle (co2tool itself, < 0.01%)"), {number(cost.toolIdleCpuPercent, 3), verdict(cost.toolIdleCpuPercent < 0.01, cost.error.isEmpty())}},
                      {QStringLiteral("start-up ≤ 1.3 × bare window"), {number(toolStart / bareStart, 2), verdict(toolStart <= 1.3 * bareStart, cost.error.isEmpty())}},
                      {QStringLiteral("memory ≤ 1.3 × bare window"), {number(toolRss / bareRss, 2), verdict(toolRss <= 1.3 * bareRss, cost.error.isEmpty())}},
                      {QStringLiteral("memory flat over the second half of the run (growth, kB)"), {QString::number(floor.rssAfterKb - floor.rssMiddleKb), verdict(floor.rssAfterKb - floor.rssMiddleKb <= 64)}},
                  });
    if (!cost.error.isEmpty())
        text += QStringLiteral("\nCost runs failed: ") + cost.error + QLatin1Char('\n');
    if (!idle.error.isEmpty())
        text += QStringLiteral("\nIdle run failed: ") + idle.error + QLatin1Char('\n');
    for (const CyclicResult &r : runs) {
        if (!r.error.isEmpty())
            text += QStringLiteral("\n%1 baud run failed: %2\n").arg(r.baud).arg(r.error);
    }
    return text;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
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

    out << "start-up, memory and CPU of build/bin/co2tool and a bare window ..." << Qt::endl;
    const CostResult cost = costRuns(std::min(seconds, 30), workDir);
    out << "the window idle in this process ..." << Qt::endl;
    const IdleResult idle = idleRun(workDir + QStringLiteral("/idle-sensor.log"));
    QList<CyclicResult> runs;
    QList<PeerResult> peers;
    for (const long baud : bauds) {
        out << baud << " baud: the tool at 50 ms for " << seconds << " s ..." << Qt::endl;
        runs << cyclicRun(baud, seconds, workDir + QStringLiteral("/sensor-%1.log").arg(baud));
        const int peerSeconds = std::clamp(seconds / 6, 5, 30);
        out << baud << " baud: libmodbus back to back for " << peerSeconds << " s ..." << Qt::endl;
        peers << peerRun(baud, peerSeconds, workDir + QStringLiteral("/peer-sensor-%1.log").arg(baud));
    }
    const QString text = report(seconds, runs, peers, cost, idle);
    if (!writeFile(reportPath, text.toUtf8())) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(reportPath));
        return 1;
    }
    out << Qt::endl << text;
    return 0;
}
