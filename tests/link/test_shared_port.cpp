// The window's port shared with a tool's requests, on the buffered serial facility with its device
// in memory: when a tool's turn begins, what of the window's calls is held in it and in which order
// they go out after, what the window sees of the port in a tool's turn, and what loses the line.

#include "app/link/shared_line.h"
#include "app/link/shared_port.h"
#include "core/request.h"
#include "fake_serial_facility.h"
#include "wire_bytes.h"

#include <QSignalSpy>
#include <QTest>

using namespace co2;
using namespace co2::test;

namespace {

const QByteArray kWindowQuery = withCrc(wire("04 03 00 00 00 01"));
const QByteArray kWindowReply = withCrc(wire("04 03 02 01 90"));
const QByteArray kToolReply = withCrc(wire("07 03 02 02 8A"));

LineRequest toolQuery()
{
    return {MeasurementQuery, frameWithCrc({0x07, 0x03, 0x00, 0x00, 0x00, 0x01}), 200};
}

QByteArray bytesOf(const Frame &frame)
{
    return QByteArray(reinterpret_cast<const char *>(frame.data()), qsizetype(frame.size()));
}

// The facility open at 19200 baud, the window's view of it and the tool's line on it; the window
// takes its bytes as its reply handler does.
struct SharedFixture {
    SharedFixture()
    {
        facility.setSettings(QStringLiteral("19200,N,8,1"));
        facility.setPortOpen(true);
        QObject::connect(&port, &SerialFacility::OnComm, &port, [this] {
            ++windowEvents;
            if (port.CommEvent() == ReceiveEvent)
                windowInput += port.Input();
        });
    }

    // As GuardedSend does: flush, no events while the frame is built, the reply's threshold, write.
    bool windowSends(const QByteArray &frame, std::int16_t threshold = 7)
    {
        port.setInBufferCount(0);
        port.setRThreshold(0);
        port.setRThreshold(threshold);
        return port.setOutput(frame);
    }

    FakeSerialFacility facility;
    SharedPort port{facility};
    SharedLine line{port};
    int windowEvents = 0;
    QByteArray windowInput;
};

} // namespace

class SharedPortTest : public QObject {
    Q_OBJECT
private slots:
    void aToolsRequestWaitsUntilTheWindowsExchangeIsOver()
    {
        SharedFixture shared;
        QVERIFY(shared.windowSends(kWindowQuery));
        std::optional<Exchange> judged;
        QVERIFY(shared.line.send(toolQuery(), [&](const Exchange &exchange) { judged = exchange; }));
        QCOMPARE(shared.facility.sent, QList<QByteArray>{kWindowQuery});

        shared.facility.deliver(kWindowReply);
        QCOMPARE(shared.windowInput, kWindowReply);
        QTRY_COMPARE(shared.facility.sent.size(), 2); // once the line is quiet after the reply
        QCOMPARE(shared.facility.sent.last(), bytesOf(toolQuery().frame));
        QCOMPARE(shared.facility.RThreshold(), std::int16_t(1)); // an event a byte for the tool
        QCOMPARE(shared.port.RThreshold(), std::int16_t(7)); // the window's own, as it set it

        shared.facility.deliver(kToolReply);
        QTRY_VERIFY(judged);
        QCOMPARE(judged->verdict, Verdict::valid);
        QCOMPARE(shared.windowEvents, 1);
        QCOMPARE(shared.windowInput, kWindowReply);
        QCOMPARE(shared.facility.RThreshold(), std::int16_t(7));
    }

    void theWindowsCallsInAToolsTurnGoOutAfterItAndBeforeTheNextTool()
    {
        SharedFixture shared;
        QSignalSpy announced(&shared.line, &SharedLine::exchanged);
        int judged = 0;
        QVERIFY(shared.line.send(toolQuery(), [&](const Exchange &) { ++judged; }));
        QVERIFY(shared.line.send(toolQuery(), [&](const Exchange &) { ++judged; }));
        QVERIFY(shared.windowSends(kWindowQuery)); // taken as the port takes it
        QCOMPARE(shared.facility.sent, QList<QByteArray>{bytesOf(toolQuery().frame)});
        QCOMPARE(shared.port.RThreshold(), std::int16_t(7));
        QCOMPARE(shared.facility.RThreshold(), std::int16_t(1));

        shared.facility.deliver(kToolReply);
        QTRY_COMPARE(judged, 1);
        QCOMPARE(shared.facility.sent, (QList<QByteArray>{bytesOf(toolQuery().frame), kWindowQuery}));
        QCOMPARE(shared.facility.RThreshold(), std::int16_t(7));
        QCOMPARE(shared.windowEvents, 0); // the tool's reply never reached the window

        shared.facility.deliver(kWindowReply);
        QCOMPARE(shared.windowInput, kWindowReply);
        QTRY_COMPARE(shared.facility.sent.size(), 3); // the second tool request, after the window's exchange
        shared.facility.deliver(kToolReply);
        QTRY_COMPARE(judged, 2);
        QCOMPARE(announced.size(), 2);
        QCOMPARE(shared.windowEvents, 1);
    }

    void theWindowSeesItsOwnBufferInAToolsTurn()
    {
        SharedFixture shared;
        const QByteArray leftOver = wire("04 03"); // half a reply the window never got its event for
        QVERIFY(shared.windowSends(kWindowQuery));
        shared.facility.deliver(leftOver);
        bool judged = false;
        QVERIFY(shared.line.send(toolQuery(), [&](const Exchange &) { judged = true; }));
        QTRY_COMPARE(shared.facility.sent.size(), 2); // the window's exchange settled as a short reply

        shared.facility.raiseEvent(LineErrorEvent);
        shared.facility.deliver(kToolReply);
        QCOMPARE(shared.port.bufferedInput(), leftOver);
        QCOMPARE(shared.port.InBufferCount(), int(leftOver.size()));
        QTRY_VERIFY(judged);
        QCOMPARE(shared.windowEvents, 0);
        QCOMPARE(shared.port.lineErrorCount(), 0);
        QVERIFY(shared.port.bufferedInput().isEmpty()); // the turn's flush is the window's too
    }

    void theLineIsLost_data()
    {
        QTest::addColumn<QString>("how");

        QTest::newRow("the window closes its port") << QStringLiteral("close");
        QTest::newRow("the window changes its rate") << QStringLiteral("rate");
        QTest::newRow("the device vanishes") << QStringLiteral("vanish");
    }
    void theLineIsLost()
    {
        QFETCH(QString, how);
        SharedFixture shared;
        QSignalSpy lost(&shared.line, &RequestLine::lost);
        bool judged = false;
        QVERIFY(shared.line.send(toolQuery(), [&](const Exchange &) { judged = true; }));
        QVERIFY(shared.line.send(toolQuery(), [&](const Exchange &) { judged = true; }));
        QVERIFY(shared.windowSends(kWindowQuery));

        if (how == QLatin1String("close"))
            shared.port.setPortOpen(false);
        else if (how == QLatin1String("rate"))
            shared.port.setSettings(QStringLiteral("9600,N,8,1"));
        else
            shared.facility.raiseEvent(DeviceLostEvent);
        QCOMPARE(lost.size(), 1);
        QVERIFY(!shared.port.inToolTurn());
        // The window's held write went out as the turn ended, before its own call.
        QCOMPARE(shared.facility.sent, (QList<QByteArray>{bytesOf(toolQuery().frame), kWindowQuery}));
        QCOMPARE(shared.windowEvents, how == QLatin1String("vanish") ? 1 : 0);
        shared.facility.deliver(kToolReply);
        QVERIFY(!judged);
    }
};

QTEST_GUILESS_MAIN(SharedPortTest)
#include "test_shared_port.moc"
