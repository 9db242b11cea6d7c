/*
 * Turns the results of one benchmark into a Markdown report: tables of measurements, a few
 * sentences on idling, a table of targets with verdicts, and notes on runs that failed. report()
 * calls one builder per section, and the builders format their cells with number() and lay them
 * out with table(). Nothing is measured here; medians, ratios and shares per exchange are derived
 * from the figures handed in. Runs and peers are matched by position, so both lists must hold the
 * same rates in the same order, and neither may be empty.
 */
#include "report.h"

#include "percentile.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace co2::bench {

namespace {

// Fixed notation keeps large values out of exponent form. Rounding is for display only, as the
// verdicts compare the full values: a ratio of 1.0503 prints as 1.050 and still misses a limit of
// 1.05.
QString number(double value, int decimals = 1)
{
    return QString::number(value, 'f', decimals);
}

// A figure that was not measured is reported as such whatever met says, because a comparison made
// on the zeros of a failed run could come out either way.
QString verdict(bool met, bool measured = true)
{
    if (!measured)
        return QStringLiteral("not measured");
    return met ? QStringLiteral("PASS") : QStringLiteral("**MISS**");
}

// One line of a table: what fills the first column and cells the others, so a row needs one cell
// fewer than the header has columns.
struct Row {
    QString what;
    QStringList cells;
};

// Builds a Markdown table that ends in a line break. Cell text goes in as it is, so a cell must
// not contain a vertical bar or a line break, which would split the row.
QString table(const QStringList &header, const QList<Row> &rows)
{
    QString text = QStringLiteral("| ") + header.join(QStringLiteral(" | ")) + QStringLiteral(" |\n|");
    // The first column holds descriptions and is aligned left; the others hold figures and are
    // aligned right.
    for (qsizetype i = 0; i < header.size(); ++i)
        text += i == 0 ? QStringLiteral("---|") : QStringLiteral("---:|");
    text += QLatin1Char('\n');
    for (const Row &row : rows)
        text += QStringLiteral("| ") + row.what + QStringLiteral(" | ") + row.cells.join(QStringLiteral(" | "))
            + QStringLiteral(" |\n");
    return text;
}

// The largest distance from the 50 ms interval in either direction: periods of 48.9 and 50.4 give
// 1.1. With no periods the result is 0.
double maxDeviation(const std::vector<double> &periods)
{
    double worst = 0;
    for (double p : periods)
        worst = std::max(worst, std::abs(p - kIntervalMs));
    return worst;
}

// Multiplies the CPU rate by the run's length to get its total, then shares that among the
// requests written: 6000 µs a second over 60 s with 1200 requests is 300 µs each. The lower bound
// of 1 keeps a run that sent nothing from dividing by zero.
double toolCpuPerExchangeUs(const CyclicResult &r)
{
    return r.cpuUsPerSecond * r.seconds / std::max(1, r.written);
}

// Uses the back-to-back run of libmodbus and divides by its completed exchanges, since modbus_peer
// reports failed ones separately as errors.
double peerCpuPerExchangeUs(const PeerResult &p)
{
    return p[QStringLiteral("cpu_us")] / std::max(1.0, p[QStringLiteral("exchanges")]);
}

// The minimal poller's CPU per request it sent (a timer tick each), as the tool's is.
double pollerCpuPerExchangeUs(const PeerResult &p)
{
    // A tick whose reply never came still cost CPU and is reported as an error, so both counts are
    // needed to arrive at the requests sent: 1190 exchanges and 10 errors make 1200.
    const double requests = p.poller(QStringLiteral("exchanges")) + p.poller(QStringLiteral("errors"));
    return p.poller(QStringLiteral("cpu_us")) / std::max(1.0, requests);
}

// One column per baud rate: what the tool did, what the line allows, and libmodbus beside it.
QString cyclicTable(const QList<CyclicResult> &runs, const QList<PeerResult> &peers)
{
    QStringList header{QStringLiteral("50 ms cyclic run")};
    QList<Row> rows;
    // Adds one row by calling cell once for each baud rate with that rate's run, peer result and
    // line budget. The cell functions take whichever of the three they need and leave the others
    // unnamed. The peer is looked up by the run's index, so a shorter peers list would be read
    // past its end.
    auto add = [&](const QString &what, auto cell) {
        Row row{what, {}};
        for (qsizetype i = 0; i < runs.size(); ++i)
            row.cells << cell(runs[i], peers[i], LineBudget{runs[i].baud});
        rows << row;
    };
    // The columns follow the order of runs, the same order in which add() fills the cells.
    for (const CyclicResult &r : runs)
        header << QStringLiteral("%1 baud").arg(r.baud);

    add(QStringLiteral("line time of one exchange (ms)"),
        [](auto &, auto &, LineBudget b) { return number(b.exchangeUs() / 1000, 2); });
    // The remark is added when even the shortest cycle is longer than the interval. At such a rate
    // the late and lost replies further down come from the line, not from the program.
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
    add(QStringLiteral("replies decoded (good CRC, value shown in txtValue(0))"),
        [](const CyclicResult &r, auto &, auto) { return QString::number(r.goodReplies); });
    // The last value shown is quoted only if there was a broken frame; without one there is
    // nothing to quote.
    add(QStringLiteral("events that took a broken frame (value shown is wrong)"),
        [](const CyclicResult &r, auto &, auto) {
            return r.misframed == 0
                ? QStringLiteral("0")
                : QStringLiteral("%1 (txtValue(0) last showed %2)").arg(r.misframed).arg(r.misframedShown);
        });
    // Whatever was sent and not decoded counts as lost, whether the reply was late, broken or
    // absent: 1200 sent and 1198 decoded gives 2.
    add(QStringLiteral("replies lost (sent − decoded)"),
        [](const CyclicResult &r, auto &, auto) { return QString::number(r.written - r.goodReplies); });
    add(QStringLiteral("sensor: requests answered / bytes ignored (its log)"), [](const CyclicResult &r, auto &, auto) {
        return QStringLiteral("%1 / %2").arg(r.sensorAnswered).arg(r.sensorIgnored);
    });
    // The p99 stands beside the median because a few late ticks hardly move the median; the next
    // row gives the single worst period.
    add(QStringLiteral("request period median / p99 (ms)"), [](const CyclicResult &r, auto &, auto) {
        return number(percentile(r.periodMs.values(), 0.5), 3) + QStringLiteral(" / ")
            + number(percentile(r.periodMs.values(), 0.99), 3);
    });
    add(QStringLiteral("request period max deviation from 50 ms (ms)"),
        [](const CyclicResult &r, auto &, auto) { return number(maxDeviation(r.periodMs.values()), 3); });
    add(QStringLiteral("exchange, request written → txtValue(0)'s text changed, median / p99 (ms)"),
        [](const CyclicResult &r, auto &, auto) {
            // percentile() returns 0 for an empty list, which would read as an exchange that took
            // no time, so the cell says in words that there was none.
            if (r.exchangeUs.values().empty())
                return QStringLiteral("no whole exchange");
            return number(percentile(r.exchangeUs.values(), 0.5) / 1000, 3) + QStringLiteral(" / ")
                + number(percentile(r.exchangeUs.values(), 0.99) / 1000, 3);
        });
    // The count comes first because it tells how much the two times are worth: with no delayed
    // frames the cell reads "0; 0 / 0".
    add(QStringLiteral("frames the write notifier finished later: count; frame queued → notifier, median / p99 (µs)"),
        [](const CyclicResult &r, auto &, auto) {
            return QString::number(r.writeDelayUs.values().size()) + QStringLiteral("; ")
                + number(percentile(r.writeDelayUs.values(), 0.5), 0) + QStringLiteral(" / ")
                + number(percentile(r.writeDelayUs.values(), 0.99), 0);
        });
    add(QStringLiteral("reply handler, receive event → value shown, median / p99 (µs)"),
        [](const CyclicResult &r, auto &, auto) {
            return number(percentile(r.handlerUs.values(), 0.5), 0) + QStringLiteral(" / ")
                + number(percentile(r.handlerUs.values(), 0.99), 0);
        });
    // Gives the same comparison as a factor and as a difference. A median of 12500 µs on a line
    // time of 12000 µs prints "1.042; 500", so 500 µs are spent outside the line.
    add(QStringLiteral("exchange / line time (median); overhead (µs)"),
        [](const CyclicResult &r, auto &, LineBudget b) {
            if (r.exchangeUs.values().empty())
                return QStringLiteral("–");
            const double median = percentile(r.exchangeUs.values(), 0.5);
            return number(median / b.exchangeUs(), 3) + QStringLiteral("; ") + number(median - b.exchangeUs(), 0);
        });
    add(QStringLiteral("libmodbus back to back: exchanges, median / p99 (ms)"), [](auto &, const PeerResult &p, auto) {
        // If the peer could not run, its error text takes the place of the figures.
        if (!p.error.isEmpty())
            return p.error;
        return QStringLiteral("%1, ").arg(p[QStringLiteral("exchanges")])
            + number(p[QStringLiteral("median_us")] / 1000, 3) + QStringLiteral(" / ")
            + number(p[QStringLiteral("p99_us")] / 1000, 3);
    });
    add(QStringLiteral("libmodbus / line time (median)"), [](auto &, const PeerResult &p, LineBudget b) {
        return number(p[QStringLiteral("median_us")] / b.exchangeUs(), 3);
    });
    add(QStringLiteral("tool / libmodbus exchange (median)"), [](const CyclicResult &r, const PeerResult &p, auto) {
        // Both medians must exist: without the tool's the ratio would be 0, and without the peer's
        // it would divide by zero.
        if (r.exchangeUs.values().empty() || p[QStringLiteral("median_us")] <= 0)
            return QStringLiteral("–");
        return number(percentile(r.exchangeUs.values(), 0.5) / p[QStringLiteral("median_us")], 3);
    });
    // The paced run is the fairer companion to the tool, as both start a request every 50 ms and
    // wait in between; back to back, the client has no idle time between exchanges. The CPU here
    // is per completed exchange.
    add(QStringLiteral("libmodbus at 50 ms: exchanges, median / p99 (ms); CPU per exchange (µs)"),
        [](auto &, const PeerResult &p, auto) {
            const double exchanges = p.paced(QStringLiteral("exchanges"));
            return QStringLiteral("%1, ").arg(exchanges) + number(p.paced(QStringLiteral("median_us")) / 1000, 3)
                + QStringLiteral(" / ") + number(p.paced(QStringLiteral("p99_us")) / 1000, 3) + QStringLiteral("; ")
                + number(p.paced(QStringLiteral("cpu_us")) / std::max(1.0, exchanges), 0);
        });
    add(QStringLiteral("tool / libmodbus at 50 ms exchange (median)"),
        [](const CyclicResult &r, const PeerResult &p, auto) {
            // The same guard as for the back-to-back ratio, this time on the median of the paced
            // run.
            if (r.exchangeUs.values().empty() || p.paced(QStringLiteral("median_us")) <= 0)
                return QStringLiteral("–");
            return number(percentile(r.exchangeUs.values(), 0.5) / p.paced(QStringLiteral("median_us")), 3);
        });
    add(QStringLiteral("minimal Qt poller at 50 ms: exchanges, median / p99 (ms); CPU per exchange (µs)"),
        [](auto &, const PeerResult &p, auto) {
            // The count shown is of completed exchanges, while the CPU figure after it is shared
            // among all requests sent, errors included.
            return QStringLiteral("%1, ").arg(p.poller(QStringLiteral("exchanges")))
                + number(p.poller(QStringLiteral("median_us")) / 1000, 3) + QStringLiteral(" / ")
                + number(p.poller(QStringLiteral("p99_us")) / 1000, 3) + QStringLiteral("; ")
                + number(pollerCpuPerExchangeUs(p), 0);
        });
    add(QStringLiteral("CPU per exchange: tool / minimal poller (µs); ratio"),
        [](const CyclicResult &r, const PeerResult &p, auto) {
            // Both sides are divided by the requests sent, not by the replies received, so a lost
            // reply does not make either program look more expensive than it was.
            return number(toolCpuPerExchangeUs(r), 0) + QStringLiteral(" / ") + number(pollerCpuPerExchangeUs(p), 0)
                + QStringLiteral("; ") + number(toolCpuPerExchangeUs(r) / pollerCpuPerExchangeUs(p), 2);
        });
    add(QStringLiteral("CPU per exchange: tool / libmodbus (µs); ratio"),
        [](const CyclicResult &r, const PeerResult &p, auto) {
            // The libmodbus figure comes from the back-to-back run; the CPU of its paced run is in
            // the row for libmodbus at 50 ms.
            return number(toolCpuPerExchangeUs(r), 0) + QStringLiteral(" / ") + number(peerCpuPerExchangeUs(p), 0)
                + QStringLiteral("; ") + number(toolCpuPerExchangeUs(r) / peerCpuPerExchangeUs(p), 2);
        });
    // The breakdown: wall time of the GUI thread's events, per exchange.
    const auto perExchange = [](const CyclicResult &r, double ns) {
        // Converts a total in nanoseconds to microseconds for each request written: 240,000,000 ns
        // over 1200 requests gives 200. The rows of the breakdown that use it share this divisor,
        // so they can be added up and set against the CPU per exchange.
        return number(ns / 1000.0 / std::max(1, r.written), 0);
    };
    add(QStringLiteral("… timer tick: counters, field checks, send box, lamp, frame written (µs)"),
        [&](const CyclicResult &r, auto &, auto) { return perExchange(r, double(r.eventTimes.of(EventClass::Tick))); });
    add(QStringLiteral("… serial read, the reply handler apart / serial write notifier (µs)"),
        [&](const CyclicResult &r, auto &, auto) {
            // The reply handler runs inside the serial read event, so its time is taken off here;
            // the next row shows it on its own, and leaving it in would count it twice.
            return perExchange(r, double(r.eventTimes.of(EventClass::SerialRead)) - r.handlerNs) + QStringLiteral(" / ")
                + perExchange(r, double(r.eventTimes.of(EventClass::SerialWrite)));
        });
    add(QStringLiteral("… reply handler: decode (hex text and values, timed apart) / widget updates (µs)"),
        [&](const CyclicResult &r, auto &, auto) {
            // decodeUs is already a time per exchange, while handlerNs is the total of the run and
            // has to be divided first. Decoding was timed apart from the run, so the widget share
            // is an estimate: a handler of 80 µs with 5 µs of decoding leaves 75.
            const double handlerUs = r.handlerNs / 1000.0 / std::max(1, r.written);
            return number(r.decodeUs, 1) + QStringLiteral(" / ") + number(handlerUs - r.decodeUs, 0);
        });
    add(QStringLiteral("… paint (µs); paint passes / paint events per exchange"),
        [&](const CyclicResult &r, auto &, auto) {
            // The number of requests is held as a double so that the two counts divide with a
            // fraction, such as 1.5 passes per exchange.
            const double exchanges = std::max(1, r.written);
            return perExchange(r, double(r.eventTimes.of(EventClass::Paint))) + QStringLiteral("; ")
                + number(double(r.eventTimes.paintPasses) / exchanges, 1) + QStringLiteral(" / ")
                + number(double(r.eventTimes.paintEvents) / exchanges, 1);
        });
    add(QStringLiteral("… other events / the event loop and the rest of the CPU (µs)"),
        [&](const CyclicResult &r, auto &, auto) {
            // Adds up the time of all event classes and takes it off the CPU per exchange. What
            // remains is spent outside event delivery: in the event loop itself and in other
            // threads. The events are in wall time and the total is in CPU time, so an event that
            // waits makes the remainder smaller, even negative.
            long long timed = 0;
            for (long long ns : r.eventTimes.ns)
                timed += ns;
            const double restUs = toolCpuPerExchangeUs(r) - double(timed) / 1000.0 / std::max(1, r.written);
            return perExchange(r, double(r.eventTimes.of(EventClass::Other))) + QStringLiteral(" / ")
                + number(restUs, 0);
        });
    add(QStringLiteral("… event-loop wake-ups per exchange"), [](const CyclicResult &r, auto &, auto) {
        return number(double(r.eventTimes.wakeups) / std::max(1, r.written), 1);
    });
    // One percent of a core is 10,000 µs of CPU in a second, hence the division by 1e4: 12,000 µs
    // a second prints as 1.20.
    add(QStringLiteral("CPU of the bench process (the tool + timestamps), % of one core"),
        [](const CyclicResult &r, auto &, auto) { return number(r.cpuUsPerSecond / 1e4, 2); });
    // The halfway figure separates memory taken while warming up from growth that goes on; the
    // targets compare only the last two.
    add(QStringLiteral("resident memory before / halfway / after the run (kB)"),
        [](const CyclicResult &r, auto &, auto) {
            return QStringLiteral("%1 / %2 / %3").arg(r.rssBeforeKb).arg(r.rssMiddleKb).arg(r.rssAfterKb);
        });
    add(QStringLiteral("message boxes shown"),
        [](const CyclicResult &r, auto &, auto) { return QString::number(r.boxes); });

    return table(header, rows);
}

// Medians of the repeated starts, so one slow start does not shift the figure. The program table
// and the targets both take them from here and therefore show the same numbers. A list without
// values gives 0, which is why the verdicts built on these figures also check that the cost runs
// had no error.
struct StartupFigures {
    double toolStart, stockStart, bareStart, labelledStart, toolRss, stockRss, bareRss, labelledRss;
    explicit StartupFigures(const CostResult &cost)
        : toolStart(percentile(cost.tool.ms, 0.5)), stockStart(percentile(cost.stock.ms, 0.5)),
          bareStart(percentile(cost.bare.ms, 0.5)), labelledStart(percentile(cost.labelled.ms, 0.5)),
          toolRss(percentile(cost.tool.rssKb, 0.5)), stockRss(percentile(cost.stock.rssKb, 0.5)),
          bareRss(percentile(cost.bare.rssKb, 0.5)), labelledRss(percentile(cost.labelled.rssKb, 0.5))
    {
    }
};

// The program itself beside a bare Qt window, then the idle figures in words.
QString programTable(const CostResult &cost, const IdleResult &idle)
{
    const StartupFigures f(cost);
    QString text;
    const QString none = QStringLiteral("–");
    // Fills a row that has a figure for the tool only: its cell, then six dashes for the
    // yardsticks and their ratios, seven cells under a header of eight columns.
    const auto alone = [&](const QString &cell) { return QStringList{cell, none, none, none, none, none, none}; };
    // The ratios are the tool's median over that of the yardstick to their left, so a value below
    // 1 means the tool is faster or smaller. The idle row has figures for the tool and the bare
    // window only.
    text += table(
        {QStringLiteral("build/bin/co2tool itself (offscreen)"), QStringLiteral("co2tool"),
         QStringLiteral("stock-widget copy of its window"), QStringLiteral("ratio"), QStringLiteral("bare Qt window"),
         QStringLiteral("ratio"), QStringLiteral("bare window + one Chinese label"), QStringLiteral("ratio")},
        {
            {QStringLiteral("start-up to the first painted window, median of %1 (ms)").arg(kStartupRuns),
             {number(f.toolStart), number(f.stockStart), number(f.toolStart / f.stockStart, 2), number(f.bareStart),
              number(f.toolStart / f.bareStart, 2), number(f.labelledStart), number(f.toolStart / f.labelledStart, 2)}},
            {QStringLiteral("resident memory at that moment, median (kB)"),
             {number(f.toolRss, 0), number(f.stockRss, 0), number(f.toolRss / f.stockRss, 2), number(f.bareRss, 0),
              number(f.toolRss / f.bareRss, 2), number(f.labelledRss, 0), number(f.toolRss / f.labelledRss, 2)}},
            {QStringLiteral("CPU while idle, port open, over %1 s (% of one core)").arg(kIdleSeconds),
             {number(cost.toolIdleCpuPercent, 3), none, none, number(cost.bareIdleCpuPercent, 3), none, none, none}},
            {QStringLiteral("CPU while polling at 50 ms, 19200 baud, over %1 s (% of one core)")
                 .arg(cost.pollingSeconds),
             alone(number(cost.toolPollingCpuPercent, 3))},
            {QStringLiteral("requests the sensor answered meanwhile"), alone(QString::number(cost.pollingRequests))},
            {QStringLiteral("resident memory at the start / end of that polling (kB)"),
             alone(QStringLiteral("%1 / %2").arg(cost.pollingRssStartKb).arg(cost.pollingRssEndKb))},
        });
    // All seven values go into one arg() call, which replaces the markers in a single pass. With a
    // chain of calls, a percent sign and digit in the focus name would be taken for a marker by
    // the next call.
    text += QStringLiteral("\nIdle in the bench process, port open, a second: with the keyboard focus in %1 (its text "
                           "cursor blinks) %2% of one "
                           "core, %3 wake-ups, %4 events; with no focus %5%, %6 wake-ups, %7 events (the timer that "
                           "ends each measuring "
                           "and its wake-up left out of the events).\n")
                .arg(idle.focus, number(idle.withFocusPercent, 3), number(idle.withFocusWakeups, 1),
                     number(idle.withFocusEvents, 1), number(idle.withoutFocusPercent, 3),
                     number(idle.withoutFocusWakeups, 1), number(idle.withoutFocusEvents, 1));
    // These wake-ups belong to the separate programs and are counted over all their threads, so
    // they are not comparable with the event loop's wake-ups in the sentence above.
    text += QStringLiteral("build/bin/co2tool idle as it starts (focus in its first text box): %1 wake-ups a second, "
                           "the bare window %2 "
                           "(voluntary context switches, every thread).\n")
                .arg(number(cost.toolIdleWakeups, 1), number(cost.bareIdleWakeups, 1));
    return text;
}

// What an added tool costs beyond the first phase (both off), in % of one core.
double addedPercent(const WatchResult &watch, std::size_t phase)
{
    // A phase that was not reached gives 0, which would pass a "less than" target; callers that
    // judge the result have to check the number of phases as well.
    if (phase >= watch.phases.size())
        return 0;
    const double offUs = watch.phases.front().cpuUsPerExchange;
    // Multiplies the extra time per exchange by the 20 exchanges that a 50 ms interval makes in a
    // second. An extra 100 µs comes to 2000 µs a second, or 0.2% of a core. The result is negative
    // if the phase was cheaper than the first.
    return (watch.phases[phase].cpuUsPerExchange - offUs) * (1000.0 / kIntervalMs)
        / 1e4; // µs per exchange -> % of one core
}

// The added tools, phase by phase of one run.
QString addedToolsTable(const WatchResult &watch)
{
    // The first phase is the baseline for the added columns, so its own row shows 0 in both.
    // Without phases the table has only its header.
    const double offUs = watch.phases.empty() ? 0 : watch.phases.front().cpuUsPerExchange;
    QList<Row> watchRows;
    for (std::size_t i = 0; i < watch.phases.size(); ++i) {
        const WatchPhase &phase = watch.phases[i];
        // The added cost is given in two units: as microseconds per exchange and, through
        // addedPercent(), as a share of one core, the unit the targets are set in.
        watchRows.append({phase.name,
                          {QString::number(phase.exchanges), number(phase.cpuUsPerExchange, 0),
                           number(phase.cpuUsPerExchange - offUs, 0), number(addedPercent(watch, i), 3)}});
    }
    return table({QStringLiteral("added tools, %1 s phases of one 50 ms run at %2 baud")
                      .arg(watch.secondsPerPhase)
                      .arg(watch.baud),
                  QStringLiteral("exchanges"), QStringLiteral("CPU per exchange (µs)"), QStringLiteral("added (µs)"),
                  QStringLiteral("added (% of one core)")},
                 watchRows);
}

QString trendStoreTable(const SimulatedDayResult &day)
{
    // The bound covers only the samples and buckets, while the heap figure is what the store was
    // found to use; the heap figure is the one held against the 2 MiB target. Both are turned from
    // bytes into units of 1024.
    return table({QStringLiteral("trend store after a simulated day at 50 ms"), QStringLiteral("value")},
                 {
                     {QStringLiteral("samples fed"), {QString::number(day.samples)}},
                     {QStringLiteral("kept at full resolution / buckets"),
                      {QStringLiteral("%1 / %2").arg(day.recent).arg(day.buckets)}},
                     {QStringLiteral("bound of the samples and buckets themselves (kB)"),
                      {number(day.boundBytes / 1024.0, 0)}},
                     {QStringLiteral("heap in use by the store (kB)"), {number(day.heapBytes / 1024.0, 0)}},
                     {QStringLiteral("time per sample (ns)"), {number(day.nsPerSample, 1)}},
                 });
}

QString millions(double instructions)
{
    // 312,400,000 instructions print as "312.4 M".
    return number(instructions / 1e6, 1) + QStringLiteral(" M");
}

// Instructions beside the wall-clock time of the same run, the tool against its yardstick.
QString instructionTable(const InstructionResult &ins)
{
    const auto start = [](const InstructionFigures &f) {
        return millions(f.instructions) + QStringLiteral(" (") + number(f.wallMs, 0) + QStringLiteral(" ms)");
    };
    // Each row sets the same start of the tool against a different yardstick. The lower bound of 1
    // on the divisor keeps the ratio finite when the yardstick has no instructions counted.
    const auto startRow = [&](const QString &yardstick, const InstructionFigures &against) {
        return Row{QStringLiteral("start-up to the first painted window, against ") + yardstick,
                   {start(ins.toolStart), start(against),
                    number(ins.toolStart.instructions / std::max(1.0, against.instructions), 2)}};
    };
    QList<Row> rows{startRow(QStringLiteral("the stock-widget copy"), ins.stockStart),
                    startRow(QStringLiteral("the bare window"), ins.bareStart),
                    startRow(QStringLiteral("the bare window with one Chinese label"), ins.labelledStart)};
    const auto perExchange = [](const InstructionFigures &f) {
        // Shows thousands of instructions for each exchange, with the number of requests and the
        // length of the run they were averaged over.
        return number(f.perExchange() / 1000, 0)
            + QStringLiteral(" k (%1 requests in %2 s)").arg(f.exchanges).arg(number(f.wallMs / 1000, 1));
    };
    // One row for each rate the tool was counted at. The poller must have been counted at the same
    // rates, since at() throws for a rate it does not find; if the tool's map is empty, only the
    // start-up rows appear.
    for (const auto &[baud, tool] : ins.toolPolling) {
        const InstructionFigures &poller = ins.pollerPolling.at(baud);
        rows << Row{QStringLiteral("per exchange polling at 50 ms, %1 baud, against the minimal Qt poller").arg(baud),
                    {perExchange(tool), perExchange(poller),
                     number(tool.perExchange() / std::max(1.0, poller.perExchange()), 2)}};
    }
    return table({QStringLiteral("instructions (callgrind; in brackets the wall-clock time of that same run, slowed "
                                 "by it)"),
                  QStringLiteral("co2tool"), QStringLiteral("yardstick"), QStringLiteral("ratio")},
                 rows);
}

// Each target with what was measured, the ratio to its yardstick and the verdict; the slowest
// rate that fits the interval (the first run) is the floor.
QString targetsTable(int seconds, const QList<CyclicResult> &runs, const QList<PeerResult> &peers,
                     const CostResult &cost, const IdleResult &idle, const WatchResult &watch,
                     const SimulatedDayResult &day, const InstructionResult &ins)
{
    // The counts and the cost runs can fail independently of the cyclic runs. These flags turn the
    // verdicts that depend on them into "not measured" while the other targets are still judged.
    const bool counted = ins.error.isEmpty();
    const StartupFigures f(cost);
    // Needs at least one run and one peer result, as first() must not be called on an empty list.
    // Targets that name no rate are judged on this run alone.
    const CyclicResult &floor = runs.first();
    const PeerResult &floorPeer = peers.first();
    const LineBudget floorLine{floor.baud};
    const double floorExchange = percentile(floor.exchangeUs.values(), 0.5);
    // The latency target is set against the paced client, not the back-to-back one, because the
    // tool also rests between requests. A median of 0 means there is no usable figure and leaves
    // the target unjudged.
    const double pacedPeerExchange = floorPeer.paced(QStringLiteral("median_us"));
    const QString noRatio = QStringLiteral("–");
    const bool costMeasured = cost.error.isEmpty();
    // The targets for the polling itself. Zero lost replies also requires that something was sent,
    // or a run that never started would pass with 0 equal to 0. The period limits hold in both
    // directions, so a median of 49.4 ms misses the 0.5 ms limit just as 50.6 does.
    QList<Row> targets{
        {QStringLiteral("0 replies lost"),
         {QString::number(floor.written - floor.goodReplies), noRatio,
          verdict(floor.written == floor.goodReplies && floor.written > 0)}},
        {QStringLiteral("period median within 0.5 ms of 50 ms"),
         {number(percentile(floor.periodMs.values(), 0.5), 3), noRatio,
          verdict(std::abs(percentile(floor.periodMs.values(), 0.5) - kIntervalMs) <= 0.5)}},
        {QStringLiteral("period p99 within 5 ms of 50 ms"),
         {number(percentile(floor.periodMs.values(), 0.99), 3), noRatio,
          verdict(std::abs(percentile(floor.periodMs.values(), 0.99) - kIntervalMs) <= 5)}},
        {QStringLiteral("exchange ≤ 1.05 × line time (ms)"),
         {number(floorExchange / 1000, 3) + QStringLiteral(" / ") + number(floorLine.exchangeUs() / 1000, 3),
          number(floorExchange / floorLine.exchangeUs(), 3), verdict(floorExchange <= 1.05 * floorLine.exchangeUs())}},
        {QStringLiteral("exchange latency ≤ 1.01 × libmodbus polling at 50 ms (ms)"),
         {number(floorExchange / 1000, 3) + QStringLiteral(" / ") + number(pacedPeerExchange / 1000, 3),
          number(floorExchange / pacedPeerExchange, 3),
          verdict(floorExchange <= 1.01 * pacedPeerExchange, pacedPeerExchange > 0)}},
    };
    // Instructions beside the wall-clock time of the same run (slowed by callgrind).
    const auto instructionRow = [&](const QString &what, double tool, double yardstick, double toolWallMs,
                                    double yardstickWallMs, double factor, const QString &unit, double scale) {
        // The verdict compares the unscaled counts, and scale and unit serve only the display.
        // With 900,000 against 700,000 instructions, a factor of 1.5 and a scale of 1e3, the cell
        // starts "900.0 / 700.0 k", the ratio is 1.29 and the target is met, since the limit is
        // 1,050,000. A yardstick of 0 is never judged.
        return Row{what,
                   {number(tool / scale, 1) + QStringLiteral(" / ") + number(yardstick / scale, 1) + unit
                        + QStringLiteral(" (") + number(toolWallMs, 0) + QStringLiteral(" / ")
                        + number(yardstickWallMs, 0) + QStringLiteral(" ms)"),
                    number(tool / std::max(1.0, yardstick), 2),
                    verdict(tool <= factor * yardstick, counted && yardstick > 0)}};
    };
    for (qsizetype i = 0; i < runs.size(); ++i) {
        const long baud = runs[i].baud;
        // A rate whose cycle is longer than 50 ms gets no CPU targets, because neither program can
        // finish its exchanges at that pace.
        if (!LineBudget{baud}.fitsInterval())
            continue;
        // Runs and peers share the index here too. Should the poller have no CPU figure, the
        // verdict is "not measured".
        const double tool = toolCpuPerExchangeUs(runs[i]), poller = pollerCpuPerExchangeUs(peers[i]);
        targets << Row{
            QStringLiteral("CPU time per exchange at 50 ms, %1 baud, ≤ 1.5 × minimal Qt poller (µs)").arg(baud),
            {number(tool, 0) + QStringLiteral(" / ") + number(poller, 0), number(tool / poller, 2),
             verdict(tool <= 1.5 * poller, poller > 0)}};
        // Stands in for a rate that was not counted. It is looked up with find() because this
        // table must still be built after the instruction runs have failed. The references below
        // may point to it, so it has to live as long as they do.
        const InstructionFigures none;
        const auto toolIns = ins.toolPolling.find(baud);
        const auto pollerIns = ins.pollerPolling.find(baud);
        const InstructionFigures &t = toolIns == ins.toolPolling.end() ? none : toolIns->second;
        const InstructionFigures &p = pollerIns == ins.pollerPolling.end() ? none : pollerIns->second;
        // Judged by the same factor of 1.5 as the CPU time above. Instruction counts vary far less
        // with the load of the machine than times do, so the two rows together help to tell a real
        // change from noise.
        targets << instructionRow(
            QStringLiteral("instructions per exchange at 50 ms, %1 baud, ≤ 1.5 × minimal Qt poller (k; the runs' wall "
                           "clock)")
                .arg(baud),
            t.perExchange(), p.perExchange(), t.wallMs, p.wallMs, 1.5, QStringLiteral(" k"), 1e3);
    }
    // The limit is the stock copy's own median, with no allowance on top: 100.1 ms against 100.0
    // is a miss, although the ratio prints as 1.00.
    targets << Row{QStringLiteral("start-up ≤ 1.0 × stock-widget copy of the window (ms)"),
                   {number(f.toolStart) + QStringLiteral(" / ") + number(f.stockStart),
                    number(f.toolStart / f.stockStart, 2), verdict(f.toolStart <= f.stockStart, costMeasured)}};
    targets << instructionRow(QStringLiteral(
                                  "start-up instructions ≤ 1.0 × stock-widget copy (M; the runs' wall clock)"),
                              ins.toolStart.instructions, ins.stockStart.instructions, ins.toolStart.wallMs,
                              ins.stockStart.wallMs, 1.0, QStringLiteral(" M"), 1e6);
    // The remaining targets, where the order of the phases matters: phase 1 must be the one with
    // the trend window and phase 2 the one with the session log, each judged only if it exists.
    // Idle must show exactly 0 events. Memory may grow by 64 kB from halfway to the end, so what
    // is taken in the first half does not count. The heap limit, 2u << 20, is 2,097,152 bytes,
    // shown as 2048 kB.
    targets << Row{QStringLiteral("start-up ≤ 1.3 × bare window with one Chinese label (ms)"),
                   {number(f.toolStart) + QStringLiteral(" / ") + number(f.labelledStart),
                    number(f.toolStart / f.labelledStart, 2),
                    verdict(f.toolStart <= 1.3 * f.labelledStart, costMeasured)}}
            << instructionRow(QStringLiteral(
                                  "start-up instructions ≤ 1.3 × bare window with one Chinese label (M; the runs' "
                                  "wall clock)"),
                              ins.toolStart.instructions, ins.labelledStart.instructions, ins.toolStart.wallMs,
                              ins.labelledStart.wallMs, 1.3, QStringLiteral(" M"), 1e6)
            << Row{QStringLiteral("resident memory ≤ 1.1 × bare window with one Chinese label (kB)"),
                   {number(f.toolRss, 0) + QStringLiteral(" / ") + number(f.labelledRss, 0),
                    number(f.toolRss / f.labelledRss, 2), verdict(f.toolRss <= 1.1 * f.labelledRss, costMeasured)}}
            << Row{QStringLiteral("idle, nothing focused: no wake-ups of the tool's own (events a second)"),
                   {number(idle.withoutFocusEvents, 1), noRatio,
                    verdict(idle.withoutFocusEvents == 0, idle.error.isEmpty())}}
            << Row{QStringLiteral("CPU < 1% of one core polling (co2tool itself)"),
                   {number(cost.toolPollingCpuPercent, 3), noRatio,
                    verdict(cost.toolPollingCpuPercent < 1, costMeasured)}}
            << Row{QStringLiteral("memory flat over the second half of the run (growth, kB)"),
                   {QString::number(floor.rssAfterKb - floor.rssMiddleKb), noRatio,
                    verdict(floor.rssAfterKb - floor.rssMiddleKb <= 64)}}
            << Row{QStringLiteral("trend window open adds < 0.5% of one core"),
                   {number(addedPercent(watch, 1), 3), noRatio,
                    verdict(watch.phases.size() > 1 && addedPercent(watch, 1) < 0.5, watch.error.isEmpty())}}
            << Row{QStringLiteral("session log adds < 0.5% of one core"),
                   {number(addedPercent(watch, 2), 3), noRatio,
                    verdict(watch.phases.size() > 2 && addedPercent(watch, 2) < 0.5, watch.error.isEmpty())}}
            << Row{QStringLiteral("trend store ≤ 2 MiB after a day at 50 ms (heap, kB)"),
                   {number(day.heapBytes / 1024.0, 0), noRatio, verdict(day.heapBytes <= 2u << 20)}};
    return table({QStringLiteral("target (%1 baud unless named, %2 s run)").arg(floor.baud).arg(seconds),
                  QStringLiteral("measured (tool / yardstick)"), QStringLiteral("ratio"), QStringLiteral("verdict")},
                 targets);
}

// Collects the error texts of the runs that failed and is empty if there were none. A failed
// libmodbus run is not among them; its error stands in its cell of the cyclic table.
QString failures(const QList<CyclicResult> &runs, const CostResult &cost, const IdleResult &idle,
                 const WatchResult &watch, const InstructionResult &ins)
{
    QString text;
    if (!ins.error.isEmpty())
        text += QStringLiteral("\nInstruction runs failed: ") + ins.error + QLatin1Char('\n');
    if (!cost.error.isEmpty())
        text += QStringLiteral("\nCost runs failed: ") + cost.error + QLatin1Char('\n');
    if (!idle.error.isEmpty())
        text += QStringLiteral("\nIdle run failed: ") + idle.error + QLatin1Char('\n');
    if (!watch.error.isEmpty())
        text += QStringLiteral("\nAdded tools run failed: ") + watch.error + QLatin1Char('\n');
    // Each rate has its own error, so one failed rate is named while the others keep their
    // figures.
    for (const CyclicResult &r : runs) {
        if (!r.error.isEmpty())
            text += QStringLiteral("\n%1 baud run failed: %2\n").arg(r.baud).arg(r.error);
    }
    return text;
}

} // namespace

QString report(const BenchResults &r)
{
    // Every section ends in a line break, so one more makes the blank line that Markdown needs
    // before the next table. The failure notes bring their own leading break and follow the
    // targets directly.
    const QString gap = QStringLiteral("\n");
    // The measurements come first and the verdicts after them, so a missed target can be traced
    // upward to its figures. The sections are built even after a failed run, and the notes at the
    // end tell which figures to disregard.
    return QStringLiteral("# Benchmark\n\n") + cyclicTable(r.runs, r.peers) + gap + programTable(r.cost, r.idle) + gap
        + instructionTable(r.instructions) + gap + addedToolsTable(r.watch) + gap + trendStoreTable(r.day) + gap
        + targetsTable(r.seconds, r.runs, r.peers, r.cost, r.idle, r.watch, r.day, r.instructions)
        + failures(r.runs, r.cost, r.idle, r.watch, r.instructions);
}

} // namespace co2::bench
