// The sensor finder on the buffered serial facility with its device in memory: which events of
// the port end a search. Trying rates the sensor does not use garbles its replies, which a line
// reports as framing errors; only a vanished device ends the search.

#include "app/tools/sensor_finder.h"
#include "fake_serial_facility.h"
#include "wire_bytes.h"

#include <QSignalSpy>
#include <QTest>

using namespace co2;
using namespace co2::test;

Q_DECLARE_METATYPE(co2::SensorFinder::Outcome)

class SensorFinderTest : public QObject {
    Q_OBJECT
private slots:
    void eventsDuringASearch_data()
    {
        QTest::addColumn<int>("event");
        QTest::addColumn<bool>("searchGoesOn");

        QTest::newRow("line error: the search goes on") << int(LineErrorEvent) << true;
        QTest::newRow("device lost: the search ends") << int(DeviceLostEvent) << false;
    }
    void eventsDuringASearch()
    {
        QFETCH(int, event);
        QFETCH(bool, searchGoesOn);
        auto port = std::make_unique<FakeSerialFacility>();
        FakeSerialFacility &line = *port;
        SensorFinder finder(std::move(port));
        QSignalSpy finished(&finder, &SensorFinder::finished);
        QVERIFY(finder.start(SearchPlan(searchRates(false), 5, 5)));
        QCOMPARE(line.sent.size(), 1);

        line.raiseEvent(event);
        QCOMPARE(finder.isRunning(), searchGoesOn);
        if (!searchGoesOn) {
            QCOMPARE(finished.size(), 1);
            QCOMPARE(finished.first().first().value<SensorFinder::Outcome>(), SensorFinder::Outcome::PortLost);
            return;
        }
        line.deliver(withCrc(wire("FA 25 01 05")));
        QTRY_COMPARE(finished.size(), 1); // once the line is quiet after the reply
        QCOMPARE(finished.first().first().value<SensorFinder::Outcome>(), SensorFinder::Outcome::Found);
        QCOMPARE(finished.first().at(1).value<SensorFinding>(), (SensorFinding{4800, 5}));
    }
};

QTEST_GUILESS_MAIN(SensorFinderTest)
#include "test_sensor_finder.moc"
