// The window's port shared with a tool, end to end: the real window and serial layer against the
// virtual sensor's bus, the window asking the device at 4 ("单次", then "循环" at its shortest
// interval) while a tool polls the device at 7 without a pause. Each side gets its own replies,
// the window's boxes, counters and listeners see the window's exchanges only, and the sensor sees
// one whole request at a time, every one answered.

#include "app/link/shared_line.h"
#include "app/tools/exchange_monitor.h"
#include "core/request.h"
#include "core/sensor_search.h"
#include "sensor_log_lines.h"
#include "tool_fixture.h"
#include "virtual_sensor_process.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace co2;
using namespace co2::test;

namespace {

constexpr std::uint8_t kWindowAddress = 4, kToolAddress = 7;

// A tool that sends the measurement query to 7 again as soon as each reply is judged.
class Poller {
public:
    explicit Poller(RequestLine &line) : m_line(line) { }

    bool start() { return sendNext(); }
    void stop() { m_polling = false; }
    bool waiting() const { return m_waiting; }
    const std::vector<Exchange> &replies() const { return m_replies; }

private:
    bool sendNext()
    {
        const LineRequest query{MeasurementQuery, frameWithCrc({kToolAddress, 0x03, 0x00, 0x00, 0x00, 0x01}),
                                probeTimeoutMs(19200)};
        m_waiting = m_line.send(query, [this](const Exchange &exchange) {
            m_waiting = false;
            m_replies.push_back(exchange);
            if (m_polling)
                sendNext();
        });
        return m_waiting;
    }

    RequestLine &m_line;
    bool m_polling = true;
    bool m_waiting = false;
    std::vector<Exchange> m_replies;
};

int counter(const QLabel *label)
{
    return label->text().toInt();
}

} // namespace

class SharedLineEndToEnd : public QObject {
    Q_OBJECT

    std::unique_ptr<ToolFixture> tool;
    std::unique_ptr<VirtualSensorProcess> sensor;

private slots:
    void init()
    {
        tool = std::make_unique<ToolFixture>();
        sensor = std::make_unique<VirtualSensorProcess>();
        QVERIFY(sensor->start(tool->programDir() + QStringLiteral("/ports/COM4"), {"--bus", "4,7"}));
        tool->writeCommSet("4,19200\r\n");
        tool->start();
        QVERIFY(tool->port().PortOpen());
        tool->window().txtStationID->setText(QString::number(kWindowAddress));
    }

    void cleanup()
    {
        tool.reset();
        sensor.reset();
    }

    void windowAndToolTakeTurns()
    {
        frmMain &w = tool->window();
        SharedLine &line = tool->co2Tool().sharedLine();
        QSignalSpy announced(&line, &SharedLine::exchanged);
        QSignalSpy lost(&line, &RequestLine::lost);
        QStringList windowReplies; // every text the receive box showed
        connect(w.txtState, &QPlainTextEdit::textChanged, this, [&] {
            if (!w.txtState->toPlainText().isEmpty())
                windowReplies << w.txtState->toPlainText();
        });
        std::vector<Exchange> windowJudged; // what the window's listeners were told
        connect(&tool->co2Tool().monitor(), &ExchangeMonitor::judged, this,
                [&](const Exchange &exchange) { windowJudged.push_back(exchange); });

        Poller poller(line);
        QVERIFY(poller.start());
        QTRY_VERIFY(poller.replies().size() >= 3);

        tool->click(w.comDoOnce);
        QTRY_COMPARE(windowReplies.size(), 1);
        QTRY_VERIFY(!w.txtValue(0)->text().isEmpty());
        QCOMPARE(counter(w.lblErrCounter), 1);

        w.txtTimerSet->setText(QStringLiteral("50"));
        tool->click(w.cmdOneM);
        const std::size_t toolRepliesAtRun = poller.replies().size();
        QTRY_VERIFY_WITH_TIMEOUT(counter(w.lblCounter) >= 30, 20000);
        tool->click(w.cmdStopOnce);
        QTRY_VERIFY(poller.replies().size() >= toolRepliesAtRun + 10); // the tool had turns during the run
        poller.stop();
        QTRY_VERIFY(!poller.waiting());
        // "单次" and the run's requests; "循环" counts both its requests and the events from 1, so
        // once its last reply is in they are equal when every event was a reply of the window's.
        const int windowRequests = counter(w.lblCounter);
        QTRY_COMPARE(counter(w.lblErrCounter), windowRequests);
        QTRY_COMPARE(windowJudged.size(), std::size_t(windowRequests));
        QCOMPARE(tool->co2Tool().monitor().requests(), std::uint64_t(windowRequests));
        QCOMPARE(tool->co2Tool().monitor().lateReplies(), std::uint64_t(0));

        for (const QString &shown : windowReplies)
            QVERIFY2(shown.startsWith(QStringLiteral(" 04 03 ")), qPrintable(shown));
        for (const Exchange &exchange : windowJudged) {
            QCOMPARE(exchange.request[0], kWindowAddress);
            QCOMPARE(exchange.verdict, Verdict::valid);
        }
        for (const Exchange &exchange : poller.replies()) {
            QCOMPARE(exchange.verdict, Verdict::valid);
            QCOMPARE(exchange.reply.front(), kToolAddress);
        }
        QCOMPARE(std::size_t(announced.size()), poller.replies().size());
        QVERIFY(tool->boxes.shown.isEmpty());
        QCOMPARE(lost.size(), 0);

        // On the wire: one whole request at a time, each answered by the device it went to.
        const QList<sensor::LoggedExchange> logged = sensor->exchanges();
        QCOMPARE(std::size_t(logged.size()), std::size_t(windowRequests) + poller.replies().size());
        for (const sensor::LoggedExchange &exchange : logged) {
            QCOMPARE(exchange.request.size(), std::size_t(8));
            QVERIFY(!exchange.reply.empty());
            QVERIFY(exchange.answeredBy && exchange.answeredBy->address == exchange.request[0]);
        }
        for (const QString &logLine : sensor->logLines())
            QVERIFY2(!logLine.contains(QStringLiteral(" ignored ")), qPrintable(logLine));
    }

    void theWindowLettingGoOfItsPortEndsTheLine_data()
    {
        QTest::addColumn<bool>("closeTheWindow"); // else the window takes its port again

        QTest::newRow("the window closes") << true;
        QTest::newRow("the window takes its port again") << false;
    }
    void theWindowLettingGoOfItsPortEndsTheLine()
    {
        QFETCH(bool, closeTheWindow);
        frmMain &w = tool->window();
        SharedLine &line = tool->co2Tool().sharedLine();
        QSignalSpy lost(&line, &RequestLine::lost);
        Poller poller(line);
        QVERIFY(poller.start());
        QTRY_VERIFY(poller.replies().size() >= 2);
        QVERIFY(poller.waiting());

        if (closeTheWindow)
            w.close();
        else
            tool->choose(w.Combo1, 3); // COM4, closed and opened again
        QCOMPARE(lost.size(), 1);
        const std::size_t replies = poller.replies().size();

        // The poller's request was dropped: a request sent after it is judged, and the poller was
        // never told.
        bool judged = false;
        QVERIFY(line.send({MeasurementQuery, frameWithCrc({kToolAddress, 0x03, 0x00, 0x00, 0x00, 0x01}), 100},
                          [&](const Exchange &) { judged = true; }));
        QTRY_VERIFY(judged);
        QCOMPARE(poller.replies().size(), replies);
    }
};

QTEST_MAIN(SharedLineEndToEnd)
#include "test_shared_line.moc"
