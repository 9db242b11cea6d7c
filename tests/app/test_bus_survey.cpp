// The bus survey's poller on the buffered serial facility with its device in memory: when a probe
// ends and what its reply counts as. A complete reply is judged only once the line has gone quiet,
// so bytes trailing it count; a line error is judged with the reply; a vanished device ends it.

#include "app/tools/bus_survey.h"
#include "fake_serial_facility.h"
#include "wire_bytes.h"

#include <QSignalSpy>
#include <QTest>

using namespace co2;
using namespace co2::test;

Q_DECLARE_METATYPE(co2::BusSurvey::Outcome)

namespace {

// Address 5, one probe, the measurement query of one register.
SurveyPlan onlyAddress5()
{
    SurveySettings settings;
    settings.firstAddress = settings.lastAddress = 5;
    settings.probesPerAddress = 1;
    return std::get<SurveyPlan>(surveyPlan(settings));
}

const QByteArray kReply = withCrc(wire("05 03 02 02 8A"));

} // namespace

class BusSurveyTest : public QObject {
    Q_OBJECT
private slots:
    void whatAProbesReplyCountsAs_data()
    {
        QTest::addColumn<QList<QByteArray>>("deliveries");
        QTest::addColumn<int>("event"); // raised before the deliveries, 0 for none
        QTest::addColumn<int>("state");

        QTest::newRow("a clean reply") << QList<QByteArray>{kReply} << 0 << int(AddressState::normal);
        QTest::newRow("in two pieces") << QList<QByteArray>{kReply.left(3), kReply.mid(3)} << 0
                                       << int(AddressState::normal);
        QTest::newRow("bytes trailing it in a piece of their own")
            << QList<QByteArray>{kReply, wire("00")} << 0 << int(AddressState::badCrc);
        QTest::newRow("a bad CRC") << QList<QByteArray>{wire("05 03 02 02 8A 00 00")} << 0 << int(AddressState::badCrc);
        QTest::newRow("a line error, then the reply")
            << QList<QByteArray>{kReply} << int(LineErrorEvent) << int(AddressState::normal);
    }
    void whatAProbesReplyCountsAs()
    {
        QFETCH(QList<QByteArray>, deliveries);
        QFETCH(int, event);
        QFETCH(int, state);
        auto port = std::make_unique<FakeSerialFacility>();
        FakeSerialFacility &line = *port;
        BusSurvey survey(std::move(port));
        QVERIFY(survey.start(onlyAddress5()));
        QCOMPARE(line.sent, QList<QByteArray>{withCrc(wire("05 03 00 00 00 01"))});
        if (event)
            line.raiseEvent(event);
        for (const QByteArray &bytes : deliveries)
            line.deliver(bytes);
        QVERIFY(survey.isRunning()); // the line must go quiet first
        // Done, or the second pass's first probe under way.
        QTRY_VERIFY(!survey.isRunning() || line.sent.size() == 2);
        survey.cancel();
        QCOMPARE(survey.rows().size(), std::size_t(1));
        QCOMPARE(int(survey.rows().front().state), state);
    }

    void aVanishedDeviceEndsTheSurvey()
    {
        auto port = std::make_unique<FakeSerialFacility>();
        FakeSerialFacility &line = *port;
        BusSurvey survey(std::move(port));
        QSignalSpy finished(&survey, &BusSurvey::finished);
        QVERIFY(survey.start(onlyAddress5()));
        line.raiseEvent(DeviceLostEvent);
        QVERIFY(!survey.isRunning());
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().value<BusSurvey::Outcome>(), BusSurvey::Outcome::PortLost);
        QVERIFY(!line.PortOpen());
    }
};

QTEST_GUILESS_MAIN(BusSurveyTest)
#include "test_bus_survey.moc"
