/*
 * Feeds made-up readings into a TrendStore and checks what is derived from it: figures over a
 * span, the verdict on stability, the time without a reading and wall-clock labels. The stores
 * built by storeOf() with its default step hold one reading a second, so a list index is also a
 * time in seconds and expected durations can be counted off. Gap finding and axis labels are
 * checked without a store. Each _data slot fills the table that the slot of the same name fetches
 * row by row, and no store passes from one slot to another.
 */
#include "core/trend_gaps.h"
#include "core/trend_statistics.h"
#include "core/trend_store.h"
#include "core/trend_time_axis.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace co2;
using namespace std::chrono_literals;

namespace {

// Well above zero, so that a span from 0 takes in every reading and kStart - 60'000 is still a
// positive time.
constexpr std::int64_t kStart = 3'600'000; // a time of the monotonic clock, in ms
constexpr std::int64_t kWallAhead = 1'798'700'000'000 - kStart; // the wall clock reads a time in 2026

// values[i] at kStart + i * stepMs.
TrendStore storeOf(const QList<double> &values, std::int64_t stepMs = 1000)
{
    TrendStore store;
    // The wall time keeps a constant distance from the monotonic one, so these stores see a clock
    // that was never set. Tests of a changed clock call add() themselves.
    for (qsizetype i = 0; i < values.size(); ++i)
        store.add(kStart + i * stepMs, kStart + i * stepMs + kWallAhead, values[i]);
    return store;
}

// count values rising linearly by slopePerMinute, one a second, from 400.
QList<double> ramp(int count, double slopePerMinute)
{
    QList<double> values;
    // The first value is at time 0, so count values cover count - 1 seconds: ramp(61, 5.0) ends at
    // i = 60 with 400 + 5.0 * 60 / 60 = 405.
    for (int i = 0; i < count; ++i)
        values << 400.0 + slopePerMinute * i / 60.0;
    return values;
}

// count spacings of ms each.
QList<int> spacings(int count, int ms)
{
    // Parentheses matter: braces would make a list of the two numbers count and ms.
    return QList<int>(count, ms);
}

QList<double> constant(int count, double value = 400.0)
{
    return QList<double>(count, value);
}

bool near(double actual, double expected)
{
    // Relative to the expected value, but not below 1e-9: a figure near 400 may be off by 4e-7,
    // one near 0 by 1e-9.
    return std::abs(actual - expected) <= 1e-9 * std::max(1.0, std::abs(expected));
}

} // namespace

class TestTrend : public QObject {
    Q_OBJECT

private slots:
    void statisticsOverTheSpan_data()
    {
        QTest::addColumn<QList<double>>("values"); // one a second
        QTest::addColumn<int>("fromSecond");
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<double>("mean");
        QTest::addColumn<double>("sigma");
        QTest::addColumn<double>("slope"); // per minute; NaN for none

        QTest::newRow("steady reading") << constant(5) << 0 << 400.0 << 400.0 << 400.0 << 0.0 << 0.0;
        // The squared distances from the mean of 402 add up to 4 + 1 + 0 + 1 + 4 = 10; over five
        // readings the variance is 2, hence sqrt(2).
        QTest::newRow("one ppm a second is 60 ppm/min")
            << QList<double>{400, 401, 402, 403, 404} << 0 << 400.0 << 404.0 << 402.0 << std::sqrt(2.0) << 60.0;
        // The squares are divided by the count, not by count - 1: (1 + 1) / 2 gives 1, where the
        // sample formula would give sqrt(2).
        QTest::newRow("two values: population sigma")
            << QList<double>{400, 402} << 0 << 400.0 << 402.0 << 401.0 << 1.0 << 120.0;
        QTest::newRow("falling reading") << QList<double>{500, 490, 480} << 0 << 480.0 << 500.0 << 490.0
                                         << std::sqrt(200.0 / 3) << -600.0;
        // The span starts at index 2, and the reading exactly at its start belongs to it.
        QTest::newRow("older samples outside the span")
            << QList<double>{900, 900, 400, 410} << 2 << 400.0 << 410.0 << 405.0 << 5.0 << 600.0;
        // A slope needs two times. NaN stands for the empty optional, which a column of doubles
        // can't hold.
        QTest::newRow("one sample has no slope")
            << QList<double>{400} << 0 << 400.0 << 400.0 << 400.0 << 0.0 << qQNaN();
    }
    void statisticsOverTheSpan()
    {
        QFETCH(QList<double>, values);
        QFETCH(int, fromSecond);
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(double, mean);
        QFETCH(double, sigma);
        QFETCH(double, slope);

        const auto statistics = spanStatistics(storeOf(values), kStart + fromSecond * 1000);
        QVERIFY(statistics);
        QCOMPARE(statistics->min, min);
        QCOMPARE(statistics->max, max);
        QCOMPARE(statistics->mean, mean);
        // An absolute tolerance, since QCOMPARE compares doubles relatively and leaves no room for
        // rounding when the expected σ is 0.
        QVERIFY(std::abs(statistics->standardDeviation - sigma) < 1e-9);
        QCOMPARE(statistics->slopePerMinute.has_value(), !qIsNaN(slope));
        if (statistics->slopePerMinute)
            QVERIFY2(std::abs(*statistics->slopePerMinute - slope) < 1e-6,
                     qPrintable(QString::number(*statistics->slopePerMinute)));
    }

    void nothingInAnEmptySpan()
    {
        // A store without samples, then a span that begins at 5 s when the last reading is at 1 s.
        // Both give an empty result rather than zeros.
        QVERIFY(!spanStatistics(TrendStore{}, 0));
        QVERIFY(!spanStatistics(storeOf({400, 401}), kStart + 5000));
    }

    // Defaults: spread 20 ppm, slope 5 ppm/min, for 60 s.
    void stabilityWithTheDefaults_data()
    {
        QTest::addColumn<QList<double>>("values"); // one a second
        QTest::addColumn<bool>("stable");
        QTest::addColumn<int>("withinSeconds");

        // The peak sits at the midpoint of 0 to 60 s, so it widens the spread to exactly 20 ppm
        // without tilting the slope, and the row tests the spread alone.
        QList<double> spreadAtLimit = constant(61);
        spreadAtLimit[30] = 420;
        QList<double> spreadAboveLimit = spreadAtLimit;
        spreadAboveLimit[30] = 420.5;
        // Indices 40 to 109 hold 400, a stretch of 69 s up to the newest reading.
        QList<double> settledAfterAStep = constant(40, 600) + constant(70, 400);
        // An hour and ten minutes: the first ten in buckets of 10 s.
        QList<double> settledInABucket = constant(105, 600) + constant(4095, 400);

        QTest::newRow("steady for 60 s") << constant(61) << true << 60;
        QTest::newRow("steady for 59 s") << constant(60) << false << 59;
        QTest::newRow("spread at the limit") << spreadAtLimit << true << 60;
        // Going back from index 60, the 420.5 at index 30 would make the spread 20.5, so the
        // stretch begins at 31 and lasts 29 s.
        QTest::newRow("spread above the limit: within since the peak") << spreadAboveLimit << false << 29;
        QTest::newRow("slope at the limit") << ramp(61, 5.0) << true << 60;
        // Slope, unlike spread, doesn't shorten the stretch: it stays at 60 s and the verdict
        // alone changes.
        QTest::newRow("slope above the limit") << ramp(61, 5.5) << false << 60;
        QTest::newRow("settled after a step") << settledAfterAStep << true << 69;
        // 30 ppm/min is 0.5 ppm a second, so a spread of 20 ppm is used up after 40 s.
        QTest::newRow("warming up") << ramp(300, 30.0) << false << 40;
        QTest::newRow("steady for longer than the full resolution") << constant(4201) << true << 4200;
        // The step at index 105 falls in the bucket of 100 to 109, which holds both 600 and 400
        // and can't be split any more. The stretch therefore starts at 110 and ends at 4199.
        QTest::newRow("settled in a bucket: from the bucket after it") << settledInABucket << true << 4199 - 110;
    }
    void stabilityWithTheDefaults()
    {
        QFETCH(QList<double>, values);
        QFETCH(bool, stable);
        QFETCH(int, withinSeconds);

        const Stability result = stability(storeOf(values), StabilityLimits{});
        QCOMPARE(result.stable, stable);
        QCOMPARE(result.within, std::chrono::milliseconds(withinSeconds * 1000));
    }

    void userLimits()
    {
        const TrendStore store = storeOf(ramp(121, 8.0)); // 16 ppm over two minutes
        // 8 ppm/min breaks the default slope limit, while the 16 ppm stay within the default
        // spread; so the stretch still reaches back the whole 120 s.
        QVERIFY(!stability(store, {}).stable);
        QCOMPARE(stability(store, {}).within, 120s);
        // Spread, slope and duration, in this order. Slope and duration are met exactly, which is
        // enough.
        QVERIFY(stability(store, {20.0, 8.0, 120s}).stable);
        QVERIFY(!stability(store, {20.0, 8.0, 121s}).stable);
        // Readings lie on whole seconds: 112 s of the ramp rise by 14.93 ppm, 113 s would rise by
        // 15.07.
        QCOMPARE(stability(store, {15.0, 8.0, 60s}).within, 112s); // 15 ppm is 112.5 s of this ramp
        QVERIFY(!stability(store, {15.0, 8.0, 113s}).stable);
    }

    // A σ limit instead of the spread (the calibration's rule): readings alternating 395 / 405,
    // σ 5 ppm, after 40 s at 600.
    void standardDeviationLimit_data()
    {
        QTest::addColumn<double>("maxStandardDeviation");
        QTest::addColumn<bool>("stable");
        QTest::addColumn<int>("withinSeconds");
        // The 35 pairs lie 5 ppm either side of 400, so σ over the 70 readings is exactly 5.
        // Taking in one reading of 600 would raise it to about 24.
        QTest::newRow("σ at the limit: back to the step") << 5.0 << true << 69;
        // The two newest readings already have σ 5, so the stretch can't grow beyond one.
        QTest::newRow("σ above the limit: the newest reading alone") << 4.9 << false << 0;
        // σ over all 110 readings is about 96, so the stretch goes back to the first one, and the
        // fall of 200 ppm then breaks the slope limit.
        QTest::newRow("a wide limit takes in the step, too steep") << 200.0 << false << 109;
    }
    void standardDeviationLimit()
    {
        QFETCH(double, maxStandardDeviation);
        QFETCH(bool, stable);
        QFETCH(int, withinSeconds);
        QList<double> values = constant(40, 600);
        for (int i = 0; i < 70; ++i)
            values << (i % 2 == 0 ? 395.0 : 405.0);
        // An infinite spread limit takes that rule out and leaves σ to decide how far back the
        // stretch reaches.
        StabilityLimits limits{std::numeric_limits<double>::infinity(), 5.0, 60s, maxStandardDeviation};
        const Stability result = stability(storeOf(values), limits);
        QCOMPARE(result.stable, stable);
        QCOMPARE(result.within, std::chrono::milliseconds(withinSeconds * 1000));
        if (withinSeconds == 69) {
            QVERIFY(near(result.mean, 400.0));
            QVERIFY(near(result.standardDeviation, 5.0));
            QCOMPARE(result.spread, 10.0);
        }
    }

    // Small limits stand in for the hour of full resolution and the day of buckets.
    void storeStaysBoundedAndExact()
    {
        const TrendStore::Limits limits{10s, 500, 1s, 16};
        TrendStore store(limits);
        // The reference, summed sample by sample without buckets. The store's figures must still
        // agree with it after its older samples have been merged.
        Moments exact;
        double low = 1e9, high = -1e9;
        const int samples = 20 * 60 * 60; // an hour at 50 ms of a sawtooth on a rising line
        for (int i = 0; i < samples; ++i) {
            const std::int64_t ms = kStart + i * 50;
            // The sawtooth repeats every 10 s and the line adds 12 ppm a minute. The lowest value,
            // 400, is the very first sample, so the minimum is right only if the oldest bucket
            // keeps it.
            const double value = 400 + (i % 200) + i * 0.01;
            store.add(ms, ms + kWallAhead, value);
            exact.add(store.secondsOf(ms), value);
            low = std::min(low, value);
            high = std::max(high, value);
            // Checked after every add, since a store over its limits for a moment would pass a
            // check at the end.
            QVERIFY(store.recent().size() <= limits.maxRecent);
            QVERIFY(store.older().size() <= limits.maxBuckets);
        }
        // Both ends of the 10 s are kept: 201 samples at 50 ms, so the time decides here and not
        // the limit of 500.
        QCOMPARE(store.recent().front().ms, kStart + (samples - 1) * 50 - 10'000);
        const auto all = spanStatistics(store, 0);
        QVERIFY(all);
        // No sample is lost. The 3590 s before the recent ones are held in at most 16 buckets, so
        // these have to grow to more than 200 s on average.
        QCOMPARE(all->count, std::uint64_t(samples));
        QCOMPARE(all->min, low);
        QCOMPARE(all->max, high);
        QVERIFY(near(all->mean, exact.meanV));
        QVERIFY(near(all->standardDeviation, std::sqrt(exact.variance())));
        QVERIFY(near(*all->slopePerMinute, *exact.slope() * 60));
        // 1024 is the default number of wall-clock settings, which the limits above leave as it
        // is.
        QCOMPARE(store.memoryBound(),
                 500 * sizeof(TrendSample) + 16 * sizeof(TrendBucket) + 1024 * sizeof(WallClockSetting));
        QVERIFY(TrendStore().memoryBound() <= 2u << 20); // the defaults: within 2 MiB
    }

    // Ten minutes rising by 1 ppm/min, one a second; the wall clock changed after five.
    void wallClockChangedDuringTheRun_data()
    {
        QTest::addColumn<int>("shiftSeconds");
        // Set back, the second five minutes carry the same wall times as the first; a slope or
        // duration taken from the wall clock would be wrong.
        QTest::newRow("set back 5 minutes") << -300;
        QTest::newRow("set forward 5 minutes") << 300;
    }
    void wallClockChangedDuringTheRun()
    {
        QFETCH(int, shiftSeconds);
        const QList<double> values = ramp(600, 1.0);
        TrendStore store;
        for (int i = 0; i < values.size(); ++i)
            store.add(kStart + i * 1000, kStart + i * 1000 + kWallAhead + (i >= 300 ? shiftSeconds * 1000 : 0),
                      values[i]);
        const auto all = spanStatistics(store, 0);
        QVERIFY(all);
        QCOMPARE(all->count, std::uint64_t(600));
        QVERIFY2(near(*all->slopePerMinute, 1.0), qPrintable(QString::number(*all->slopePerMinute)));
        // The change of the clock doesn't cut the stretch: all 599 s count, with a spread just
        // under 10 ppm.
        const Stability state = stability(store, StabilityLimits{});
        QVERIFY(state.stable);
        QCOMPARE(state.within, 599s);
    }

    // One reading a second; at most three settings of the wall clock kept.
    void wallClockLabels_data()
    {
        QTest::addColumn<QList<qint64>>("wallAhead"); // of each reading: wall clock - monotonic, ms
        QTest::addColumn<QList<qint64>>("labelAhead"); // of its label
        QTest::addColumn<int>("settings");

        const QList<qint64> steady{0, 0, 0};
        const QList<qint64> setBack{0, 0, -300'000, -300'000};
        QTest::newRow("one setting") << steady << steady << 1;
        QTest::newRow("set back 5 minutes") << setBack << setBack << 2;
        // Offsets of 100 ms either way open no new setting, so all four labels keep the first
        // offset. A jump of 1000 ms does open one, as the next row shows.
        QTest::newRow("moving within the tolerance: as first set")
            << QList<qint64>{0, 100, -100, 50} << QList<qint64>(4, 0) << 1;
        // The fourth setting pushes out the first. The reading taken at offset 0 is then labelled
        // by the oldest one left, one second ahead of the wall time it came with.
        QTest::newRow("more settings than kept: the oldest labels what went before")
            << QList<qint64>{0, 1000, 2000, 3000} << QList<qint64>{1000, 1000, 2000, 3000} << 3;
    }
    void wallClockLabels()
    {
        QFETCH(QList<qint64>, wallAhead);
        QFETCH(QList<qint64>, labelAhead);
        QFETCH(int, settings);
        TrendStore::Limits limits;
        limits.maxWallClockSettings = 3;
        TrendStore store(limits);
        // Without a reading there is no setting to label by. clear() brings the store back to this
        // state.
        QVERIFY(!store.wallMs(kStart));
        for (int i = 0; i < wallAhead.size(); ++i)
            store.add(kStart + i * 1000, kStart + i * 1000 + kWallAhead + wallAhead[i], 400);
        QCOMPARE(store.wallClockSettings().size(), std::size_t(settings));
        for (int i = 0; i < labelAhead.size(); ++i)
            QCOMPARE(*store.wallMs(kStart + i * 1000), kStart + i * 1000 + kWallAhead + labelAhead[i]);
        // A time before the first reading takes the oldest setting kept.
        QCOMPARE(*store.wallMs(kStart - 1000), kStart - 1000 + kWallAhead + labelAhead.front());
        store.clear();
        QVERIFY(!store.wallMs(kStart));
    }

    // The monotonic clock never goes back; a time before the last is taken as the last.
    void timeBeforeTheLastKeepsTheOrder()
    {
        TrendStore store;
        store.add(kStart, kStart + kWallAhead, 400);
        store.add(kStart - 60'000, kStart + kWallAhead, 410);
        // Stored as given, the second time would read kStart - 60'000 here and break the order of
        // the samples.
        QCOMPARE(store.recent().back().ms, kStart);
        store.clear();
        QVERIFY(store.recent().empty() && store.older().empty());
    }

    // The verdict's own figures: of the stretch it judged, not of a span.
    void figuresOfTheVerdict()
    {
        const Stability rising = stability(storeOf(ramp(121, 8.0)), {}); // 16 ppm over two minutes
        QVERIFY(near(rising.spread, 16.0));
        QVERIFY(near(rising.slopePerMinute, 8.0));
        // The step from 600 lies outside the stretch; counted in, it would make the spread 199.
        const Stability afterAStep = stability(storeOf(constant(40, 600) + constant(70, 401)), {});
        QCOMPARE(afterAStep.spread, 0.0);
        QCOMPARE(afterAStep.slopePerMinute, 0.0);
        // With a single reading the verdict's slope is 0, whereas spanStatistics leaves its slope
        // empty.
        const Stability single = stability(storeOf({400}), {});
        QCOMPARE(single.spread, 0.0);
        QCOMPARE(single.slopePerMinute, 0.0);
    }

    // Readings at 400 every second for 90 s up to `pauseSeconds` before now: how long no reading
    // has come, and whether the stretch of the verdict runs back across a pause of that length.
    void pauseInTheReadings_data()
    {
        QTest::addColumn<int>("pauseSeconds");
        QTest::addColumn<int>("noReadingSeconds"); // -1: the readings come
        QTest::addColumn<int>("withinSeconds"); // after one more reading now

        // The readings end at 90 s. A pause that is no gap keeps the stretch whole, here 90 + 1 =
        // 91 s; after a gap the extra reading starts a new one of 0 s.
        QTest::newRow("a reading due") << 1 << -1 << 91;
        QTest::newRow("three intervals late: not yet") << 3 << -1 << 93;
        QTest::newRow("four") << 4 << 4 << 0;
        QTest::newRow("five minutes") << 300 << 300 << 0;
    }
    void pauseInTheReadings()
    {
        QFETCH(int, pauseSeconds);
        QFETCH(int, noReadingSeconds);
        QFETCH(int, withinSeconds);
        const std::int64_t now = kStart + (90 + pauseSeconds) * 1000;
        TrendStore store = storeOf(constant(91));
        // Asked before the next reading is added, as that reading ends the pause.
        const auto since = noReadingFor(store, now);
        QCOMPARE(since.has_value(), noReadingSeconds >= 0);
        if (since)
            QCOMPARE(*since, std::chrono::seconds(noReadingSeconds));
        store.add(now, now + kWallAhead, 400);
        const Stability verdict = stability(store, {});
        QCOMPARE(verdict.within, std::chrono::seconds(withinSeconds));
        QCOMPARE(verdict.stable, withinSeconds >= 60);
        QVERIFY(!noReadingFor(TrendStore{}, now));
    }

    // The readings spaced as given (ms between one and the next): the spacings that are gaps.
    void gapsInTheReadings_data()
    {
        QTest::addColumn<QList<int>>("spacings");
        QTest::addColumn<QList<int>>("gaps"); // indices into spacings

        QTest::newRow("every second, then a 15 s outage")
            << spacings(10, 1000) + QList<int>{15'000} + spacings(5, 1000) << QList<int>{10};
        QTest::newRow("three spacings' worth is no gap yet") << spacings(10, 1000) + QList<int>{3000} << QList<int>{};
        QTest::newRow("just beyond three is") << spacings(10, 1000) + QList<int>{3001} << QList<int>{10};
        // The eleven spacings before the last average 1173 ms, and three times that, 3518, would
        // let 3500 pass. Three times the median of 1000 doesn't.
        QTest::newRow("median, not mean: one late reply among them")
            << spacings(5, 1000) + QList<int>{2900} + spacings(5, 1000) + QList<int>{3500} << QList<int>{11};
        // Three times 50 ms is only 150 ms, so the lower bound of the limit applies instead.
        QTest::newRow("at 50 ms a pause of 2 s is no gap") << spacings(20, 50) + QList<int>{2000} << QList<int>{};
        QTest::newRow("of 2.1 s it is") << spacings(20, 50) + QList<int>{2100} << QList<int>{20};
        // The first spacing has nothing before it to be judged by and is no gap, though longer
        // than the lower bound. It sets the limit to 30 s, which 35 s exceeds.
        QTest::newRow("the first spacing sets the pace") << QList<int>{10'000, 10'000, 35'000} << QList<int>{2};
        QTest::newRow("every 10 s, a missed one is no gap")
            << spacings(10, 10'000) + QList<int>{20'000} << QList<int>{};
        // Once half the spacings kept are the new ones, the new interval sets the median.
        QTest::newRow("polling slowed from 1 s to 10 s for good")
            << spacings(16, 1000) + spacings(12, 10'000) << QList<int>{16, 17, 18, 19, 20, 21, 22, 23};
    }
    void gapsInTheReadings()
    {
        QFETCH(QList<int>, spacings);
        QFETCH(QList<int>, gaps);
        GapFinder finder;
        std::int64_t ms = kStart;
        QVERIFY(!finder.next(ms));
        QList<int> found;
        for (int i = 0; i < spacings.size(); ++i) {
            // A spacing found to be a gap still enters the median. Otherwise polling slowed for
            // good would go on being reported; in that row it stops after eight.
            if (finder.next(ms += spacings[i]))
                found << i;
        }
        QCOMPARE(found, gaps);
        QCOMPARE(*finder.last(), ms);
    }

    // How long a wait for the next reading is not a gap yet.
    void limitOfTheWait()
    {
        GapFinder finder;
        QCOMPARE(finder.limit(), GapFinder::kMinimumGap);
        // Five readings make four spacings of 5 s, and three times their median is 15 s.
        for (int i = 0; i < 5; ++i)
            finder.next(kStart + i * 5000);
        QCOMPARE(finder.limit(), 15s);
        // Forgets the last reading as well as the pace, so the limit falls back to its lower
        // bound.
        finder.reset();
        QVERIFY(!finder.last());
        QCOMPARE(finder.limit(), GapFinder::kMinimumGap);
    }
    // The axis's labels within a date and across midnight: the date beneath each one then.
    void timeAxisAcrossMidnight_data()
    {
        QTest::addColumn<QList<int>>("first"); // year, month, day, hour, minute, second
        QTest::addColumn<QList<int>>("last");
        QTest::addColumn<QString>("label"); // of a tick at 23:59:30 on the first date
        // The tick needn't lie between first and last: those two decide whether dates are shown,
        // the tick gives the text.
        QTest::newRow("one afternoon") << QList<int>{2026, 12, 31, 14, 0, 0} << QList<int>{2026, 12, 31, 15, 0, 0}
                                       << "23:59:30";
        QTest::newRow("up to the last second of the day")
            << QList<int>{2026, 12, 31, 23, 55, 0} << QList<int>{2026, 12, 31, 23, 59, 59} << "23:59:30";
        QTest::newRow("across midnight") << QList<int>{2026, 12, 31, 23, 55, 0} << QList<int>{2027, 1, 1, 0, 5, 0}
                                         << "23:59:30\n12-31";
        QTest::newRow("across the end of a month")
            << QList<int>{2026, 11, 30, 23, 0, 0} << QList<int>{2026, 12, 1, 1, 0, 0} << "23:59:30\n11-30";
        // Both ends fall on day 30, so comparing the day of the month alone would miss that the
        // dates differ.
        QTest::newRow("the same day of another month")
            << QList<int>{2026, 11, 30, 23, 0, 0} << QList<int>{2026, 12, 30, 23, 0, 0} << "23:59:30\n11-30";
    }
    void timeAxisAcrossMidnight()
    {
        QFETCH(QList<int>, first);
        QFETCH(QList<int>, last);
        QFETCH(QString, label);
        const auto at = [](const QList<int> &t) { return LocalDateTime{t[0], t[1], t[2], t[3], t[4], t[5], 0, 480}; };
        const LocalDateTime tick{first[0], first[1], first[2], 23, 59, 30, 0, 480};
        QCOMPARE(QString::fromStdString(timeAxisLabel(tick, axisShowsDates(at(first), at(last)))), label);
    }
};

// Nothing here needs a window, so a core application is enough and the tests run without a
// display.
QTEST_GUILESS_MAIN(TestTrend)
#include "test_trend.moc"
