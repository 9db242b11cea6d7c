/*
 * Checks the search for a sensor whose rate and address are unknown: which rates are tried, in
 * what order the probes go out, how long a reply is waited for and which bytes count as a find. A
 * SearchPlan is built from rates and an address range and gives its probes by index; a probe and
 * the received bytes then go to recogniseReply. A slot with a _data twin runs once for each row of
 * that table.
 */
#include "core/sensor_search.h"
#include "core_test_text.h"

#include <QTest>

using namespace co2;

namespace {

// The complete frame as hex text: framed() appends the two CRC bytes, so the tables show only what
// comes before them.
QString framedHex(const QString &hex)
{
    return hexOf(framed(hex));
}

} // namespace

class TestSensorSearch : public QObject {
    Q_OBJECT

private slots:
    void rates()
    {
        QCOMPARE(searchRates(false), (std::vector<std::int32_t>{4800, 9600, 14400, 19200}));
        QCOMPARE(searchRates(true),
                 (std::vector<std::int32_t>{4800, 9600, 14400, 19200, 1200, 2400, 38400, 57600, 115200}));
    }

    // Two rates, addresses 3 to 5: the address read at each rate, then the queries rate by rate.
    void planOrder_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("baud");
        QTest::addColumn<QString>("frame");

        QTest::newRow("address read first") << 0 << 4800 << framedHex("FA 25 02 00 00 01");
        QTest::newRow("address read at the next rate") << 1 << 9600 << framedHex("FA 25 02 00 00 01");
        QTest::newRow("then the first address at the first rate") << 2 << 4800 << framedHex("03 03 00 00 00 01");
        // Indexes 2 to 4 are addresses 3 to 5 at 4800, so index 5 starts again at address 3 with
        // 9600.
        QTest::newRow("last address of the first rate") << 4 << 4800 << framedHex("05 03 00 00 00 01");
        QTest::newRow("first address of the next rate") << 5 << 9600 << framedHex("03 03 00 00 00 01");
        QTest::newRow("last probe") << 7 << 9600 << framedHex("05 03 00 00 00 01");
    }
    void planOrder()
    {
        QFETCH(int, index);
        QFETCH(int, baud);
        QFETCH(QString, frame);
        const SearchPlan plan({4800, 9600}, 3, 5);
        // 2 rates x (1 address read + 3 addresses) = 8 probes.
        QCOMPARE(plan.size(), std::size_t(8));
        const Probe probe = plan.probe(std::size_t(index));
        QCOMPARE(probe.baud, baud);
        QCOMPARE(hexOf(probe.frame), frame);
        QCOMPARE(probe.timeoutMs, probeTimeoutMs(baud));
        QCOMPARE(probe.kind, index < 2 ? ProbeKind::AddressRead : ProbeKind::MeasurementQuery);
    }

    void timeouts_data()
    {
        QTest::addColumn<int>("baud");
        QTest::addColumn<int>("ms");

        // 22 characters of 10 bits, rounded up, plus the 50 ms margin.
        QTest::newRow("1200") << 1200 << 184 + 50;
        // 220 bits at 4800 baud take 45.8 ms, which rounds up to 46.
        QTest::newRow("4800") << 4800 << 46 + 50;
        QTest::newRow("9600") << 9600 << 23 + 50;
        QTest::newRow("14400") << 14400 << 16 + 50;
        QTest::newRow("19200") << 19200 << 12 + 50;
        QTest::newRow("115200") << 115200 << 2 + 50;
    }
    void timeouts()
    {
        QFETCH(int, baud);
        QFETCH(int, ms);
        QCOMPARE(probeTimeoutMs(baud), ms);
    }

    void worstCase()
    {
        // The default: 4 rates, the address read and 247 queries at each.
        QCOMPARE(SearchPlan(searchRates(false)).worstCaseMs(), std::int64_t(248) * (96 + 73 + 66 + 62));
        // One address read and the queries to 10, 11 and 12 make 4 probes of 23 + 50 = 73 ms.
        QCOMPARE(SearchPlan({9600}, 10, 12).worstCaseMs(), std::int64_t(4 * 73));
        // Both ends of the range belong to it: 12 to 12 is still one query, next to the address
        // read.
        QCOMPARE(SearchPlan({9600}, 12, 12).size(), std::size_t(2));
    }

    void replies_data()
    {
        QTest::addColumn<int>("probeIndex"); // in a plan at 9600 over addresses 5 and 6
        QTest::addColumn<QString>("received");
        QTest::addColumn<int>("address"); // -1: not recognised

        QTest::newRow("address read reply") << 0 << framedHex("FA 25 01 11") << 17;
        // The address is taken from the data byte, 0x11 = 17, whichever address the frame starts
        // with.
        QTest::newRow("address read reply from the sensor's own address") << 0 << framedHex("11 25 01 11") << 17;
        QTest::newRow("after garbage") << 0 << "FF 00 " + framedHex("FA 25 01 11") << 17;
        QTest::newRow("garbage after it") << 0 << framedHex("FA 25 01 11") + " 3E" << 17;
        QTest::newRow("bad CRC") << 0 << "FA 25 01 11 00 00" << -1;
        // 11 characters are the four bytes before the CRC.
        QTest::newRow("not complete yet") << 0 << framedHex("FA 25 01 11").left(11) << -1;
        // An echo of the probe has a valid CRC too, so a fitting CRC alone must not make a find.
        QTest::newRow("echo of the address read") << 0 << framedHex("FA 25 02 00 00 01") << -1;
        QTest::newRow("measurement reply to an address read") << 0 << framedHex("05 03 02 01 90") << -1;
        QTest::newRow("measurement reply") << 1 << framedHex("05 03 02 01 90") << 5;
        // An exception, 0x83 being 0x03 with the top bit set, still proves that something answers
        // at this address and rate.
        QTest::newRow("exception from that address") << 1 << framedHex("05 83 02") << 5;
        QTest::newRow("reply from another address") << 1 << framedHex("06 03 02 01 90") << -1;
        QTest::newRow("echo of the query") << 1 << framedHex("05 03 00 00 00 01") << -1;
        QTest::newRow("second address") << 2 << framedHex("06 03 02 01 90") << 6;
        QTest::newRow("nothing") << 1 << "" << -1;
    }
    void replies()
    {
        QFETCH(int, probeIndex);
        QFETCH(QString, received);
        QFETCH(int, address);
        const Probe probe = SearchPlan({9600}, 5, 6).probe(std::size_t(probeIndex));
        const auto finding = recogniseReply(probe, bytesFromHex(received));
        QCOMPARE(finding ? int(finding->address) : -1, address);
        if (finding)
            QCOMPARE(finding->baud, 9600);
    }
};

QTEST_APPLESS_MAIN(TestSensorSearch)
#include "test_sensor_search.moc"
