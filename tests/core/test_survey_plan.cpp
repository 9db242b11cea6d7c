/*
 * Checks how survey settings become a plan of probes, each with an address, a request frame, a
 * kind and a time out. settingsOf and planOf build plans for the tests, and framedHex builds the
 * expected frames. The tests cover the order of the probes, refused fields, the clipping of the
 * address range and the worst-case duration. A second pass is derived from the first plan, with
 * its own addresses, more probes and a doubled time out.
 */
#include "core/survey_plan.h"
#include "core/texts.h"
#include "core_test_text.h"

#include <QTest>

using namespace co2;

namespace {

// Copies exactly six bytes before the CRC is added, so the hex text must hold at least six.
QString framedHex(const QString &hex)
{
    const std::vector<std::uint8_t> head = bytesFromHex(hex);
    std::array<std::uint8_t, 6> bytes{};
    std::copy_n(head.begin(), bytes.size(), bytes.begin());
    return hexOf(frameWithCrc(bytes));
}

SurveySettings settingsOf(std::int32_t baud, int firstAddress = kFirstSurveyAddress,
                          int lastAddress = kLastSurveyAddress)
{
    SurveySettings settings;
    settings.baud = baud;
    settings.firstAddress = firstAddress;
    settings.lastAddress = lastAddress;
    return settings;
}

// For settings that must be accepted. A refusal ends the whole run with its message, which says
// more than the exception std::get would throw.
SurveyPlan planOf(const SurveySettings &settings)
{
    const auto plan = surveyPlan(settings);
    if (const auto *refusal = std::get_if<Refusal>(&plan))
        qFatal("refused: %s", refusal->message.c_str());
    return std::get<SurveyPlan>(plan);
}

} // namespace

// Needed before SurveyRead can be a column type or be fetched, and it has to stand outside any
// namespace.
Q_DECLARE_METATYPE(SurveyRead)

class TestSurveyPlan : public QObject {
    Q_OBJECT

private slots:
    // Addresses 5 and 6, two probes each: probe 2 is the first to address 6.
    void probes_data()
    {
        QTest::addColumn<SurveyRead>("read");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("frame");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("timeoutMs");

        // 9600 baud: 8 + reply + 7 characters of 10 bits, rounded up, plus the finder's 50 ms.
        QTest::newRow("measurement query of the window's default fields")
            << SurveyRead::Measurement << "0"
            << "1" << framedHex("06 03 00 00 00 01") << int(MeasurementQuery) << 23 + 50;
        // Two more registers add four characters to the reply: 8 + 11 + 7 = 26 characters, 260
        // bits, 27.1 ms at 9600 baud, rounded up to 28.
        QTest::newRow("measurement query of three registers from register 2")
            << SurveyRead::Measurement << "2"
            << "3" << framedHex("06 03 00 02 00 03") << int(MeasurementQuery) << 28 + 50;
        QTest::newRow("address read to the probed address, not to 250")
            << SurveyRead::Address << "0"
            << "1" << framedHex("06 25 02 00 00 01") << int(AddressRequest) << 22 + 50;
        // The reply has 16 characters, so 8 + 16 + 7 = 31 characters take 32.3 ms, rounded up to
        // 33.
        QTest::newRow("device text read") << SurveyRead::DeviceText << "0"
                                          << "1" << framedHex("06 26 00 00 00 05") << int(DeviceInformation) << 33 + 50;
    }
    void probes()
    {
        QFETCH(SurveyRead, read);
        QFETCH(QString, start);
        QFETCH(QString, count);
        QFETCH(QString, frame);
        QFETCH(int, kind);
        QFETCH(int, timeoutMs);
        SurveySettings settings = settingsOf(9600, 5, 6);
        settings.probesPerAddress = 2;
        settings.read = read;
        settings.query.start = start.toStdString();
        settings.query.count = count.toStdString();
        const SurveyPlan plan = planOf(settings);
        QCOMPARE(plan.size(), std::size_t(4));
        // Probe 1 still goes to address 5: an address gets all its probes before the next one
        // starts.
        QCOMPARE(plan.probe(1).address, std::uint8_t(5));
        const SurveyProbe probe = plan.probe(2);
        QCOMPARE(probe.address, std::uint8_t(6));
        QCOMPARE(hexOf(probe.frame), frame);
        QCOMPARE(int(probe.kind), kind);
        QCOMPARE(probe.timeoutMs, timeoutMs);
    }

    void refusedFields()
    {
        SurveySettings settings;
        settings.query.function = "x";
        const auto plan = surveyPlan(settings);
        QVERIFY(std::holds_alternative<Refusal>(plan));
        QCOMPARE(qs(std::get<Refusal>(plan).message), QString::fromUtf8(text::kBadFunction));
        // The function is made valid again so that only the count can be the reason for the second
        // refusal.
        settings.query.function = "3";
        settings.query.count = "8";
        QCOMPARE(qs(std::get<Refusal>(surveyPlan(settings)).message), QString::fromUtf8(text::kDataLengthOutOfRange));
    }

    void rangeNeverReachesBroadcastOrAbove247()
    {
        // 0 and 255 are clipped to 1 and 247 without a refusal, which planOf would turn into a
        // fatal error.
        const SurveyPlan plan = planOf(settingsOf(19200, 0, 255));
        QCOMPARE(plan.addresses().front(), std::uint8_t(1));
        QCOMPARE(plan.addresses().back(), std::uint8_t(247));
        QCOMPARE(plan.size(), std::size_t(247 * kDefaultProbesPerAddress));
        // A first address above the last gives an empty plan, again without a refusal.
        QCOMPARE(planOf(settingsOf(19200, 9, 3)).size(), std::size_t(0));
    }

    void worstCase_data()
    {
        // The columns are qint64, so the values need the explicit cast: Qt Test checks the type of
        // each value against its column at run time.
        QTest::addColumn<int>("baud");
        QTest::addColumn<qint64>("firstPassMs");
        QTest::addColumn<qint64>("secondPassOfTwoMs");

        // 247 addresses × 3 probes of the measurement query; the second pass 2 × 20 at twice the time
        // out; each probe with its turnaround.
        QTest::newRow("19200, 1-247, K=3") << 19200 << qint64(741 * (62 + 5)) << qint64(40 * (124 + 5));
        // 247 × 3 = 741 probes. The query takes 23 + 50 = 73 ms, doubled to 146 for the second
        // pass, and 5 ms of turnaround is added to each probe.
        QTest::newRow("9600, 1-247, K=3") << 9600 << qint64(741 * (73 + 5)) << qint64(40 * (146 + 5));
    }
    void worstCase()
    {
        QFETCH(int, baud);
        QFETCH(qint64, firstPassMs);
        QFETCH(qint64, secondPassOfTwoMs);
        const SurveyPlan plan = planOf(settingsOf(baud));
        QCOMPARE(plan.worstCaseMs(), firstPassMs);
        const SurveyPlan second = plan.secondPass({12, 40});
        QCOMPARE(second.worstCaseMs(), secondPassOfTwoMs);
        QCOMPARE(second.size(), std::size_t(2 * kSecondPassProbes));
        // The second pass is grouped by address as well, so the first probe after address 12's
        // share goes to 40.
        QCOMPARE(second.probe(kSecondPassProbes).address, std::uint8_t(40));
        QCOMPARE(second.probe(0).timeoutMs, 2 * plan.timeoutMs());
        // 0C is address 12. The rest of the request is unchanged, as the second pass keeps the
        // first plan's query.
        QCOMPARE(hexOf(second.probe(0).frame), framedHex("0C 03 00 00 00 01"));
    }
};

QTEST_APPLESS_MAIN(TestSurveyPlan)
#include "test_survey_plan.moc"
