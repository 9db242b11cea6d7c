#pragma once
// The benchmark's runs: the tool polling the virtual sensor, the window idle, a libmodbus client
// on the same sensor, and the start-up, memory and CPU of the programs; what each one measured.

#include "event_timing.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QProcessEnvironment>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace co2::bench {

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
    int written = 0; // frames handed to the port
    int windowRequests = 0; // lblCounter - 1
    int windowEvents = 0; // lblErrCounter - 1
    int events = 0; // receive events handled
    int goodReplies = 0; // a whole reply with a good CRC, its value shown in txtValue(0)
    int misframed = 0; // events that took anything else
    QString misframedShown; // txtValue(0) after the last of them
    int sensorAnswered = 0;
    int sensorIgnored = 0;
    int boxes = 0;
    Samples periodMs, exchangeUs;
    Samples writeDelayUs; // frame queued -> written from the event loop
    Samples handlerUs; // the reply handler, receive event -> value shown
    double cpuUsPerSecond = 0;
    EventTotals eventTimes; // the GUI thread's events over the run
    double handlerNs = 0; // all receive events, handler entry to return
    double decodeUs = 0; // hex text and decoding of one reply, timed apart from the window
    long rssBeforeKb = 0, rssMiddleKb = 0, rssAfterKb = 0;
    QString error;
};

// The window idle with its port open, in this process: once as it starts, with the keyboard
// focus where Qt puts it, and once with no focus.
struct IdleResult {
    QString focus;
    double withFocusPercent = 0, withoutFocusPercent = 0;
    // Per second: returns of the event loop from its wait, and the events it delivered, without
    // the timer event that ends the measuring.
    double withFocusWakeups = 0, withoutFocusWakeups = 0;
    double withFocusEvents = 0, withoutFocusEvents = 0;
    QString error;
};

struct PeerResult {
    std::map<QString, double> figures; // exchanges, errors, median_us, p99_us, cpu_us
    // The same figures with a request every kIntervalMs, as the tool polls: the line and the
    // sensor then idle between exchanges as they do for the tool.
    std::map<QString, double> pacedFigures;
    // The minimal Qt poller at kIntervalMs (minimal_poller): the figures above and wall_us.
    std::map<QString, double> pollerFigures;
    QString error;
    double operator[](const QString &key) const { return figure(figures, key); }
    double paced(const QString &key) const { return figure(pacedFigures, key); }
    double poller(const QString &key) const { return figure(pollerFigures, key); }

private:
    static double figure(const std::map<QString, double> &from, const QString &key)
    {
        const auto it = from.find(key);
        return it == from.end() ? 0 : it->second;
    }
};

struct StartupResult {
    std::vector<double> ms;
    std::vector<double> rssKb;
    QString windowClass;
};

struct CostResult {
    StartupResult tool, stock, bare, labelled; // stock: the stock-widget copy of the window
    double toolIdleCpuPercent = 0, bareIdleCpuPercent = 0;
    double toolIdleWakeups = 0, bareIdleWakeups = 0; // per second, every thread
    double toolPollingCpuPercent = 0;
    double pollingSeconds = 0;
    int pollingRequests = 0;
    long pollingRssStartKb = 0, pollingRssEndKb = 0;
    QString error;
};

// The added tools' cost: one cyclic run at kIntervalMs whose phases follow each other in this
// process: the trend window closed and no log, the window open, the log on, both.
struct WatchPhase {
    QString name;
    std::uint64_t exchanges = 0;
    double cpuUsPerExchange = 0;
};

struct WatchResult {
    long baud = 0;
    int secondsPerPhase = 0;
    std::vector<WatchPhase> phases;
    QString error;
};

// A day of readings at kIntervalMs fed to the trend store.
struct SimulatedDayResult {
    std::size_t samples = 0, recent = 0, buckets = 0, boundBytes = 0;
    std::size_t heapBytes = 0; // what the store holds on the heap after the day
    double nsPerSample = 0;
};

// Instructions counted by callgrind, with the wall-clock time of the same (slowed) run.
struct InstructionFigures {
    double instructions = 0;
    double wallMs = 0; // start-up: to the first painted window; polling: the time counted
    int exchanges = 0; // polling: the requests sent meanwhile
    double perExchange() const { return exchanges > 0 ? instructions / exchanges : 0; }
};

struct InstructionResult {
    int countSeconds = 0;
    InstructionFigures toolStart, stockStart, bareStart, labelledStart;
    std::map<long, InstructionFigures> toolPolling, pollerPolling; // by baud rate
    QString error;
};

// Everything one benchmark run measured.
struct BenchResults {
    int seconds = 0; // of each cyclic run
    QList<CyclicResult> runs; // one a baud rate
    QList<PeerResult> peers; // the yardsticks at the same rates
    CostResult cost;
    IdleResult idle;
    WatchResult watch;
    SimulatedDayResult day;
    InstructionResult instructions;
};

// The tool at kIntervalMs against the virtual sensor at this rate, in this process.
CyclicResult cyclicRun(long baud, int seconds, const QString &logPath);
// The window idle with its port open, in this process.
IdleResult idleRun(const QString &logPath);
// The libmodbus client on the virtual sensor, back to back and then at kIntervalMs, then the
// minimal Qt poller at kIntervalMs.
PeerResult peerRun(long baud, int seconds, const QString &logPath);
WatchResult watchRun(long baud, int secondsPerPhase, const QString &logPath);
SimulatedDayResult simulatedDay();
// co2tool, the bare window and the labelled bare window as programs of their own.
CostResult costRuns(int pollingSeconds, const QString &workDir);

// Start-up of co2tool, the stock-widget copy and the bare windows, and co2tool and the minimal
// poller polling at kIntervalMs at each rate that fits it, under callgrind.
InstructionResult instructionRuns(const QList<long> &bauds, int countSeconds, const QString &workDir);

bool writeFile(const QString &path, const QByteArray &content);

// The environment of the programs the benchmark starts: without the font setup it took for the
// window in its own process, so that they find their fonts themselves.
QProcessEnvironment inheritedEnvironment();
void setOwnFontSetup(bool taken);

} // namespace co2::bench
