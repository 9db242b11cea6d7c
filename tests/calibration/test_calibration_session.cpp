// The calibration session on the virtual sensor's bus in memory, its gas at a known
// concentration: as-found only while the reading is stable, the span proposal and its limits,
// the write checked by its read-back, as-left and the verdict, cancel with and without the old
// value written back, and what goes on the wire.

#include "bus_request_line.h"
#include "calibration/calibration_session.h"
#include "core/frame.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace co2;
using namespace co2::sensor;
using namespace std::chrono_literals;

Q_DECLARE_METATYPE(std::optional<SpanRefusal>)
Q_DECLARE_METATYPE(std::optional<CalibrationVerdict>)

namespace {

constexpr int kSensorSecondMs = 100; // the bus's seconds run ten times as fast
constexpr int kWait = 20000;

Frame writeFrame(int row, int value)
{
    return frameWithCrc({0x01, 0x06, 0x0A, static_cast<std::uint8_t>(0x04 + row), static_cast<std::uint8_t>(value >> 8),
                         static_cast<std::uint8_t>(value & 0xFF)});
}

int writesOnTheWire(const QList<Frame> &wire)
{
    return static_cast<int>(std::count_if(wire.begin(), wire.end(), [](const Frame &f) { return f[1] == 0x06; }));
}

// A sensor breathing gas at trueGas ppm, its range scaling coefficient set to `scaling`, and a
// session of `kind` against `reference` with a short stability rule.
struct Bench {
    Bench(CalibrationKind kind, double reference, double trueGas, int scaling, std::vector<FaultRule> faults = {},
          std::string schedule = {})
        : line(devices(trueGas, schedule), FaultPlan(std::move(faults)), kSensorSecondMs)
    {
        line.answerNow(writeFrame(0, scaling));
        CalibrationSetup setup;
        setup.kind = kind;
        setup.referencePpm = reference;
        setup.stability = {std::numeric_limits<double>::infinity(), 60.0, 2s, 3.0};
        setup.pollInterval = 50ms;
        session = std::make_unique<CalibrationSession>(line, setup);
    }

    static std::vector<DeviceSettings> devices(double trueGas, const std::string &schedule)
    {
        DeviceSettings settings;
        settings.co2Ppm = trueGas;
        const char text[] = "CAL-TEST-01";
        settings.text = makeDeviceText(std::span(reinterpret_cast<const std::uint8_t *>(text), 11));
        settings.gas = GasSettings{schedule.empty() ? std::vector<GasStep>{} : *parseGasSchedule(schedule), 1s, 0.0};
        return {settings};
    }

    // As-found recorded once the rule holds.
    bool recordAsFound()
    {
        session->start();
        if (!QTest::qWaitFor([this] { return session->canRecordAsFound(); }, kWait))
            return false;
        return session->recordAsFound();
    }

    bool finished()
    {
        return QTest::qWaitFor([this] { return session->phase() == CalibrationSession::Phase::finished; }, kWait);
    }

    test::BusRequestLine line;
    std::unique_ptr<CalibrationSession> session;
};

} // namespace

class TestCalibrationSession : public QObject {
    Q_OBJECT

private slots:
    // True 1040 ppm read as 1000 (coefficient 0.9615): the proposal is the coefficient × 1.04,
    // written with function 6, read back, and as-left is 1040 ppm: 合格.
    void spanBringsTheReadingToTheReference()
    {
        Bench bench(CalibrationKind::span, 1040, 1040, 9615);
        QVERIFY(bench.recordAsFound());
        const CalibrationRecord &record = bench.session->record();
        QCOMPARE(record.deviceText, QStringLiteral("CAL-TEST-01"));
        QCOMPARE(record.registersBefore[0], std::optional(9615));
        QCOMPARE(record.asFound->mean, 1000.0);
        QVERIFY(record.asFound->stableFor >= 2s);
        QVERIFY(record.proposal && !record.proposal->refusal);
        QCOMPARE(record.proposal->proposedRegister, 10000); // 9615 × 1.04 = 9999.6

        QVERIFY(bench.session->writeSpan());
        QTRY_COMPARE_WITH_TIMEOUT(bench.session->phase(), CalibrationSession::Phase::asLeft, kWait);
        const QList<Frame> &wire = bench.line.wire();
        const auto written = std::find(wire.begin(), wire.end(), writeFrame(0, 10000));
        QVERIFY(written != wire.end());
        QCOMPARE(*std::next(written), frameWithCrc({0x01, 0x03, 0x00, 0x04, 0x00, 0x01})); // its read-back
        QVERIFY(!bench.session->canRecordAsLeft()); // the readings after the change start afresh

        QTRY_VERIFY_WITH_TIMEOUT(bench.session->canRecordAsLeft(), kWait);
        QSignalSpy finished(bench.session.get(), &CalibrationSession::finished);
        QVERIFY(bench.session->recordAsLeft());
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, kWait);
        QCOMPARE(record.asLeft->mean, 1040.0);
        QCOMPARE(record.verdict, std::optional(CalibrationVerdict::pass));
        QCOMPARE(record.registersAfter[0], std::optional(10000));
        QCOMPARE(record.registersAfter[1], std::optional(4000));
        QCOMPARE(record.changes.size(), std::size_t(1));
        QVERIFY(record.changes.front().confirmed());
        QVERIFY(record.asFound->toSeconds <= record.asLeft->fromSeconds);
        QCOMPARE(writesOnTheWire(wire), 1);
    }

    // A gas rising 10 ppm every second of the sensor's: as-found cannot be recorded however long
    // the readings come.
    void movingReadingKeepsAsFoundClosed()
    {
        std::string ramp;
        for (int second = 0; second < 200; ++second)
            ramp += (ramp.empty() ? "" : ",") + std::to_string(second) + "s:" + std::to_string(600 + 10 * second);
        Bench bench(CalibrationKind::span, 1040, 600, 10000, {}, ramp);
        bool everOpen = false;
        connect(bench.session.get(), &CalibrationSession::changed, this,
                [&] { everOpen = everOpen || bench.session->canRecordAsFound(); });
        bench.session->start();
        // Twice the rule's time of readings.
        QTRY_VERIFY_WITH_TIMEOUT(bench.session->record().trend.size() >= 80, kWait);
        QVERIFY(!everOpen);
        QVERIFY(!bench.session->stability().stable);
        QVERIFY(!bench.session->recordAsFound());
        QVERIFY(!bench.session->record().asFound);
        QCOMPARE(writesOnTheWire(bench.line.wire()), 0);
    }

    // The sensor acknowledges the write but keeps the old coefficient: 写入失败, never done.
    void readBackThatDiffersIsAWriteFailure()
    {
        // Every second write lost: the bench's own write of 0.9615 is kept, the session's is not.
        Bench bench(CalibrationKind::span, 1040, 1040, 9615, {{FaultKind::lostWrite, true, 2}});
        QVERIFY(bench.recordAsFound());
        QSignalSpy finished(bench.session.get(), &CalibrationSession::finished);
        QVERIFY(bench.session->writeSpan());
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, kWait);
        const CalibrationRecord &record = bench.session->record();
        QCOMPARE(record.verdict, std::optional(CalibrationVerdict::writeFailed));
        QCOMPARE(record.changes.front().written, 10000);
        QCOMPARE(record.changes.front().readBack, std::optional(9615));
        QCOMPARE(record.registersAfter[0], std::optional(9615));
        QVERIFY(!record.asLeft);
    }

    // A proposal outside 0.2000-5.0000 or beyond ±20 % is refused with its reason; nothing is
    // written.
    void refusedProposalWritesNothing_data()
    {
        QTest::addColumn<double>("reference");
        QTest::addColumn<int>("scaling");
        QTest::addColumn<std::optional<SpanRefusal>>("refusal");
        // Gas 1040 ppm: at 4.8000 it reads 4992, at 0.8000 832.
        QTest::newRow("above 5.0000") << 5500.0 << 48000 << std::optional(SpanRefusal::outOfRange);
        QTest::newRow("a change of 25 %") << 1040.0 << 8000 << std::optional(SpanRefusal::changeTooLarge);
    }
    void refusedProposalWritesNothing()
    {
        QFETCH(double, reference);
        QFETCH(int, scaling);
        QFETCH(std::optional<SpanRefusal>, refusal);
        Bench bench(CalibrationKind::span, reference, 1040, scaling);
        QVERIFY(bench.recordAsFound());
        QCOMPARE(bench.session->record().proposal->refusal, refusal);
        QVERIFY(!bench.session->writeSpan());
        QCOMPARE(bench.session->phase(), CalibrationSession::Phase::adjusting);
        const int polls = static_cast<int>(bench.line.wire().size());
        QTRY_VERIFY_WITH_TIMEOUT(bench.line.wire().size() > polls + 3, kWait); // the line goes on
        QCOMPARE(writesOnTheWire(bench.line.wire()), 0);
        QCOMPARE(bench.line.bus().devices().front().registerValue(4), std::uint16_t(scaling));
    }

    // Cancelled after the change, before as-left: the old value goes back only when asked.
    void cancelRestoresOnlyWhenAsked_data()
    {
        QTest::addColumn<bool>("restore");
        QTest::newRow("restore") << true;
        QTest::newRow("keep the new value") << false;
    }
    void cancelRestoresOnlyWhenAsked()
    {
        QFETCH(bool, restore);
        Bench bench(CalibrationKind::span, 1040, 1040, 9615);
        QVERIFY(bench.recordAsFound());
        QVERIFY(bench.session->writeSpan());
        QTRY_COMPARE_WITH_TIMEOUT(bench.session->phase(), CalibrationSession::Phase::asLeft, kWait);
        QVERIFY(bench.session->changeUnconfirmed());
        bench.session->cancel(restore);
        QVERIFY(bench.finished());
        const CalibrationRecord &record = bench.session->record();
        QVERIFY(!record.verdict);
        QCOMPARE(writesOnTheWire(bench.line.wire()), restore ? 2 : 1);
        QCOMPARE(record.registersAfter[0], std::optional(restore ? 9615 : 10000));
        QCOMPARE(bench.line.wire().contains(writeFrame(0, 9615)), restore);
        if (restore)
            QVERIFY(record.changes.back().restore && record.changes.back().confirmed());
    }

    // Check only: as-found judged against the reference, nothing written.
    void checkJudgesAsFound_data()
    {
        QTest::addColumn<double>("reference");
        QTest::addColumn<std::optional<CalibrationVerdict>>("verdict");
        // It reads 1000 ppm; the tolerance at 1040 is ±81.2 ppm, at 1100 ±83 ppm.
        QTest::newRow("within") << 1040.0 << std::optional(CalibrationVerdict::pass);
        QTest::newRow("beyond") << 1100.0 << std::optional(CalibrationVerdict::fail);
    }
    void checkJudgesAsFound()
    {
        QFETCH(double, reference);
        QFETCH(std::optional<CalibrationVerdict>, verdict);
        Bench bench(CalibrationKind::check, reference, 1040, 9615);
        QVERIFY(bench.recordAsFound());
        QVERIFY(bench.finished());
        QCOMPARE(bench.session->record().verdict, verdict);
        QCOMPARE(writesOnTheWire(bench.line.wire()), 0);
        QCOMPARE(bench.session->record().registersAfter, bench.session->record().registersBefore);
    }

    // Parameter change: any register by hand, read back, then as-left.
    void parameterChangeByHand()
    {
        Bench bench(CalibrationKind::parameterChange, 1040, 1040, 10000);
        QVERIFY(bench.recordAsFound());
        QVERIFY(!bench.session->writeRegister(0, 60000)); // beyond 5.0000: no request can carry it
        QVERIFY(bench.session->writeRegister(1, 4200));
        QTRY_VERIFY_WITH_TIMEOUT(bench.session->canRecordAsLeft(), kWait);
        QVERIFY(bench.session->recordAsLeft());
        QVERIFY(bench.finished());
        const CalibrationRecord &record = bench.session->record();
        QCOMPARE(record.verdict, std::optional(CalibrationVerdict::pass));
        QCOMPARE(record.registersBefore[1], std::optional(4000));
        QCOMPARE(record.registersAfter[1], std::optional(4200));
        QVERIFY(bench.line.wire().contains(writeFrame(1, 4200)));
    }

    void lostLineEndsTheSession()
    {
        Bench bench(CalibrationKind::span, 1040, 1040, 9615);
        bench.session->start();
        QTRY_VERIFY_WITH_TIMEOUT(bench.session->hasReadings(), kWait);
        QSignalSpy finished(bench.session.get(), &CalibrationSession::finished);
        bench.line.lose();
        QCOMPARE(finished.size(), 1);
        QVERIFY(!bench.session->record().verdict);
    }
};

QTEST_GUILESS_MAIN(TestCalibrationSession)
#include "test_calibration_session.moc"
