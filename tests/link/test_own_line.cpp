// A line of the tool's own on the real serial layer, against the virtual sensor with a bus of
// devices on a pseudo-terminal: what each reply is judged as, requests on the line one at a time
// in the order they were sent, what cancel drops, and a device that vanishes.

#include "app/link/own_line.h"
#include "platform/serial_facility.h"
#include "pseudo_terminal.h"
#include "sensor_log_lines.h"
#include "virtual_sensor_process.h"
#include "wire_bytes.h"

#include "core/request.h"
#include "core/survey_plan.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace co2;
using namespace co2::test;

// Lets Verdict be used as a column type in addColumn and QFETCH. The macro specializes a Qt
// template, so it has to stand outside any namespace and name the type in full.
Q_DECLARE_METATYPE(co2::Verdict)

namespace {

constexpr int kTimeoutMs = 200;

// The measurement query of one register to the address.
LineRequest measurementQuery(std::uint8_t address)
{
    // Asks for one register starting at 0. With the CRC the frame is 8 bytes long, the number the
    // vanishing-device test waits for.
    return {MeasurementQuery, frameWithCrc({address, 0x03, 0x00, 0x00, 0x00, 0x01}), kTimeoutMs};
}

} // namespace

// One sensor process serves the whole class while each test opens a line of its own. Request
// numbers therefore start again at 1 in every test, but the sensor's log keeps growing, so a test
// that counts exchanges notes the size first.
class OwnLineTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_programDir;
    // Declared after the directory so that it is destroyed first, while the directory holding its
    // port link still exists.
    VirtualSensorProcess m_sensor;

    // Returns null when the port does not open, so callers must check the result before use. The
    // port number is set before the port is moved into the line, as port is empty afterwards.
    std::unique_ptr<OwnLine> openLine()
    {
        auto port = createSerialFacility(m_programDir.path());
        port->setCommPort(4);
        auto line = std::make_unique<OwnLine>(std::move(port));
        return line->open(19200) ? std::move(line) : nullptr;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_programDir.isValid());
        QVERIFY(QDir(m_programDir.path()).mkpath(QStringLiteral("ports")));
        // The file name COM4 has to match the setCommPort(4) in openLine(). Address 5 is left off
        // the bus to get a time-out, and 9 breaks the CRC of every reply.
        QVERIFY(m_sensor.start(m_programDir.filePath(QStringLiteral("ports/COM4")),
                               {"--bus", "3,7,9,12", "--fault", "9:bad-crc:every=1"}));
    }

    void eachReplyIsJudged_data()
    {
        QTest::addColumn<int>("address");
        QTest::addColumn<Verdict>("verdict");
        QTest::addColumn<bool>("answered");

        QTest::newRow("a device that answers: valid") << 3 << Verdict::valid << true;
        QTest::newRow("no device there: its time out") << 5 << Verdict::unanswered << false;
        QTest::newRow("a device whose CRC is broken") << 9 << Verdict::badCrc << true;
    }
    void eachReplyIsJudged()
    {
        QFETCH(int, address);
        QFETCH(Verdict, verdict);
        QFETCH(bool, answered);
        const auto line = openLine();
        QVERIFY(line);
        const LineRequest request = measurementQuery(std::uint8_t(address));
        std::optional<Exchange> judged;
        QVERIFY(line->send(request, [&](const Exchange &exchange) { judged = exchange; }));
        QTRY_VERIFY(judged);

        QCOMPARE(judged->verdict, verdict);
        QCOMPARE(judged->request, request.frame);
        QCOMPARE(judged->kind, request.kind);
        QCOMPARE(judged->number, std::uint64_t(1));
        // A reply with a broken CRC still has a response time; the value is absent just when
        // nothing came back.
        QCOMPARE(judged->responseTime.has_value(), answered);
        const auto logged = m_sensor.exchanges().last();
        QCOMPARE(hexOf(judged->reply), hexOf(logged.reply)); // every byte the sensor sent, no more
    }

    void requestsGoOnTheLineOneAtATimeInOrder()
    {
        const auto line = openLine();
        QVERIFY(line);
        const qsizetype loggedBefore = m_sensor.exchanges().size();
        // The silent 5 and the faulty 9 sit in the middle, so neither a time-out nor a bad reply
        // may hold up the requests behind it. Address 3 comes twice and must yield two separate
        // exchanges.
        const std::vector<std::uint8_t> addresses{3, 5, 7, 9, 12, 3};
        std::vector<Exchange> judged;
        for (const std::uint8_t address : addresses)
            QVERIFY(
                line->send(measurementQuery(address), [&](const Exchange &exchange) { judged.push_back(exchange); }));
        QTRY_COMPARE(judged.size(), addresses.size());

        const auto logged = m_sensor.exchanges().mid(loggedBefore);
        QCOMPARE(logged.size(), qsizetype(addresses.size())); // each request whole, none overlapping another
        // Results, numbers and the sensor's log must agree position by position: at k = 1 the
        // number is 2 and the address is 5.
        for (std::size_t k = 0; k < addresses.size(); ++k) {
            QCOMPARE(judged[k].number, std::uint64_t(k + 1));
            QCOMPARE(judged[k].request[0], addresses[k]);
            QCOMPARE(hexOf(judged[k].request), hexOf(logged[qsizetype(k)].request));
            QCOMPARE(hexOf(judged[k].reply), hexOf(logged[qsizetype(k)].reply));
        }
        // The whole log is searched, not just the part since loggedBefore, so an ignored line from
        // an earlier test fails here too.
        for (const QString &logLine : m_sensor.logLines())
            QVERIFY2(!logLine.contains(QStringLiteral(" ignored ")), qPrintable(logLine));
    }

    void cancelDropsEveryRequest()
    {
        const auto line = openLine();
        QVERIFY(line);
        const qsizetype loggedBefore = m_sensor.exchanges().size();
        int droppedDone = 0;
        for (const std::uint8_t address : {3, 7, 12})
            QVERIFY(line->send(measurementQuery(address), [&](const Exchange &) { ++droppedDone; }));
        line->cancel();

        // The next request waits until the one that was on the line is over, and gets its own reply.
        std::optional<Exchange> next;
        // Address 9 answers with a bad CRC and 3 with a valid reply, so a late answer to the
        // cancelled request cannot pass for this one.
        QVERIFY(line->send(measurementQuery(9), [&](const Exchange &exchange) { next = exchange; }));
        QTRY_VERIFY(next);
        QCOMPARE(droppedDone, 0);
        QCOMPARE(next->verdict, Verdict::badCrc);
        QCOMPARE(next->reply.front(), std::uint8_t(9));
        const auto logged = m_sensor.exchanges().mid(loggedBefore);
        QCOMPARE(logged.size(), 2); // the one on the line, then the next: those waiting never went out
        QCOMPARE(logged.first().request[0], std::uint8_t(3));
        QCOMPARE(logged.last().request[0], std::uint8_t(9));
    }

    void aVanishedDeviceLosesTheLine()
    {
        // A separate directory keeps this COM4 apart from the sensor's. Nothing answers on this
        // pseudo-terminal.
        QTemporaryDir programDir;
        PseudoTerminal device;
        QVERIFY2(device.isValid(), qPrintable(device.errorText()));
        QVERIFY(device.linkAsPort(programDir.path(), 4));
        auto port = createSerialFacility(programDir.path());
        port->setCommPort(4);
        OwnLine line(std::move(port));
        QSignalSpy lost(&line, &RequestLine::lost);
        QVERIFY(!line.send(measurementQuery(3), [](const Exchange &) {})); // not open yet
        QVERIFY(line.open(19200));
        QCOMPARE(line.baud(), 19200);
        bool done = false;
        // The time-out is 5000 ms and not 200, so the request is still pending when the device
        // goes; otherwise a time-out could end it and set done.
        QVERIFY(line.send({MeasurementQuery, measurementQuery(3).frame, 5000}, [&](const Exchange &) { done = true; }));
        QVERIFY(line.send(measurementQuery(7), [&](const Exchange &) { done = true; }));
        // Waits until the first request has really gone out, so that one request is on the line
        // and one in the queue when the device vanishes.
        QVERIFY(device.waitForBytes(8));

        device.closeMaster();
        QTRY_COMPARE(lost.size(), 1);
        // Losing the line drops both requests without calling their callbacks, so callers learn of
        // it from the lost signal and not from a verdict.
        QVERIFY(!done);
        QVERIFY(!line.isOpen());
        QVERIFY(!line.send(measurementQuery(3), [&](const Exchange &) { done = true; }));
    }
};

// Only an event loop is needed here, for the serial port and the timers, so the test runs without
// a window system.
QTEST_GUILESS_MAIN(OwnLineTest)
#include "test_own_line.moc"
