/*
 * Checks the two decisions of a calibration: whether a reading is close enough to its reference,
 * and which span coefficient would bring it there. The tolerance adds an absolute part to a share
 * of the reference, and judgeReading has to give the same answer as the tolerance itself. The
 * proposal scales the present register, then either stands or carries the reason for its refusal.
 * Most rows sit at or just past a border, since that is where a changed comparison would show.
 */
#include "core/calibration_rules.h"

#include <QTest>

using namespace co2;

Q_DECLARE_METATYPE(std::optional<SpanRefusal>)

class TestCalibrationRules : public QObject {
    Q_OBJECT

private slots:
    // The default ±(50 ppm + 3 %): 81.2 ppm at 1040 ppm, 50 ppm at 0.
    void tolerance_data()
    {
        QTest::addColumn<double>("reading");
        QTest::addColumn<double>("reference");
        QTest::addColumn<bool>("within");
        QTest::newRow("on the reference") << 1040.0 << 1040.0 << true;
        // 1040 + 81.2. The border itself is within, and has to stay so although 1121.2 and 0.03
        // have no exact binary form.
        QTest::newRow("at the upper border") << 1121.2 << 1040.0 << true;
        QTest::newRow("at the lower border") << 958.8 << 1040.0 << true;
        QTest::newRow("just above") << 1121.3 << 1040.0 << false;
        QTest::newRow("just below") << 958.7 << 1040.0 << false;
        // 3 % of 0 is 0, so only the 50 ppm remain.
        QTest::newRow("zero gas: the absolute part alone") << 50.0 << 0.0 << true;
        QTest::newRow("zero gas, beyond") << 50.5 << 0.0 << false;
    }
    void tolerance()
    {
        QFETCH(double, reading);
        QFETCH(double, reference);
        QFETCH(bool, within);
        const CalibrationTolerance tolerance;
        QCOMPARE(tolerance.holds(reading, reference), within);
        QCOMPARE(judgeReading(reading, reference, tolerance),
                 within ? CalibrationVerdict::pass : CalibrationVerdict::fail);
    }

    void toleranceOfItsOwn()
    {
        // 10 ppm plus 1 % of 1000 is 20 ppm, so 1020 still holds and 1021 does not.
        const CalibrationTolerance tight{10.0, 0.01};
        QCOMPARE(tight.of(1000.0), 20.0);
        QVERIFY(tight.holds(1020.0, 1000.0));
        QVERIFY(!tight.holds(1021.0, 1000.0));
    }

    // Present coefficient × reference ÷ as-found, refused outside 0.2000..5.0000 or beyond ±20 %.
    void spanProposal_data()
    {
        // Coefficients are held as register values of 1/10000: 10000 stands for 1.0000.
        QTest::addColumn<int>("present");
        QTest::addColumn<double>("reference");
        QTest::addColumn<double>("asFound");
        QTest::addColumn<int>("proposed");
        QTest::addColumn<std::optional<SpanRefusal>>("refusal");
        const std::optional<SpanRefusal> accepted;
        QTest::newRow("reads 1000 of 1040: × 1.04") << 10000 << 1040.0 << 1000.0 << 10400 << accepted;
        // 12000 × 1000 ÷ 1100 is 10909.09, rounded to a whole register value.
        QTest::newRow("reads high: lowered") << 12000 << 1000.0 << 1100.0 << 10909 << accepted;
        QTest::newRow("a change of exactly 20 %") << 10000 << 1200.0 << 1000.0 << 12000 << accepted;
        QTest::newRow("a change of 20.01 %")
            << 10000 << 1200.1 << 1000.0 << 12001 << std::optional(SpanRefusal::changeTooLarge);
        QTest::newRow("down by more than 20 %")
            << 10000 << 700.0 << 1000.0 << 7000 << std::optional(SpanRefusal::changeTooLarge);
        // The change is exactly 20 %, which is allowed, so the refusal comes from the range alone:
        // 54000 is above 50000.
        QTest::newRow("above 5.0000") << 45000 << 1200.0 << 1000.0 << 54000 << std::optional(SpanRefusal::outOfRange);
        QTest::newRow("at 5.0000") << 45000 << 1000.0 << 900.0 << 50000 << accepted;
        QTest::newRow("below 0.2000") << 2200 << 800.0 << 1000.0 << 1760 << std::optional(SpanRefusal::outOfRange);
        // A reading of 0 would be the divisor, so it is refused before any coefficient is worked
        // out and the proposal stays 0.
        QTest::newRow("no reading") << 10000 << 1040.0 << 0.0 << 0 << std::optional(SpanRefusal::noReading);
    }
    void spanProposal()
    {
        QFETCH(int, present);
        QFETCH(double, reference);
        QFETCH(double, asFound);
        QFETCH(int, proposed);
        QFETCH(std::optional<SpanRefusal>, refusal);
        const SpanProposal proposal = proposeSpan(present, reference, asFound, SpanLimits{});
        QCOMPARE(proposal.presentRegister, present);
        // Proposals refused for their range or their change still carry the computed value, so a
        // caller has to check refusal before using it.
        QCOMPARE(proposal.proposedRegister, proposed);
        QCOMPARE(proposal.refusal, refusal);
    }

    void changeLimitOfItsOwn()
    {
        // 1050 ÷ 1000 changes by exactly 5 % and passes; 1040 ÷ 990 changes by about 5.05 % and
        // does not.
        const SpanLimits fivePercent{2000, 50000, 0.05};
        QVERIFY(!proposeSpan(10000, 1050.0, 1000.0, fivePercent).refusal);
        QCOMPARE(proposeSpan(10000, 1040.0, 990.0, fivePercent).refusal, std::optional(SpanRefusal::changeTooLarge));
        // The change is a fraction, not a percentage, and comes out of a floating-point
        // calculation, hence the fuzzy comparison.
        QVERIFY(qFuzzyCompare(proposeSpan(10000, 1040.0, 1000.0, SpanLimits{}).change, 0.04));
    }
};

QTEST_APPLESS_MAIN(TestCalibrationRules)
#include "test_calibration_rules.moc"
