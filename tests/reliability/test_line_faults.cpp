// Faults on the line, end to end: the real window and serial layer against the virtual sensor's
// fault injection (or, for the flood, a pseudo-terminal the test writes to). Replies are shown and
// decoded as they come, never validated; a short reply waits for more bytes; a late reply lands
// on the request sent last; a silent sensor or a vanished device costs no CPU and no crash, and
// the run resumes once the port is picked again.

#include "process_usage.h"
#include "pseudo_terminal.h"
#include "sensor_log_lines.h"
#include "tool_fixture.h"
#include "virtual_sensor_process.h"
#include "wire_bytes.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <thread>

#include <sys/resource.h>
#include <unistd.h>

using namespace co2;
using namespace co2::test;

Q_DECLARE_METATYPE(co2::sensor::FaultKind)

namespace {

using sensor::FaultKind;

int registerAt(const QByteArray &reply, int index)
{
    return static_cast<unsigned char>(reply[index]) * 256 + static_cast<unsigned char>(reply[index + 1]);
}

} // namespace

class LineFaults : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<VirtualSensorProcess> sensor;
    std::unique_ptr<ToolFixture> tool;

    QString linkPath() const { return QDir(tool->programDir()).filePath(QStringLiteral("ports/COM4")); }

    // The tool on COM4 at 19200, the sensor (address 1) behind it with the given options.
    void startWith(const QStringList &sensorArguments)
    {
        tool = std::make_unique<ToolFixture>();
        sensor = std::make_unique<VirtualSensorProcess>();
        QVERIFY2(sensor->start(linkPath(), QStringList{QStringLiteral("--no-timing")} + sensorArguments),
                 qPrintable(sensor->errorOutput()));
        tool->writeCommSet("4,19200\r\n");
        tool->start();
        QVERIFY(tool->port().PortOpen());
        frmMain &w = tool->window();
        w.txtStationID->setText(QStringLiteral("1"));
        w.txtDataLength->setText(QStringLiteral("2"));
    }

    // Clicks and waits until the sensor has logged one more exchange; returns its reply bytes.
    QByteArray exchange(QAbstractButton *button)
    {
        const qsizetype before = sensor->exchangeLines().size();
        tool->click(button);
        if (!QTest::qWaitFor([&] { return sensor->exchangeLines().size() > before; }, 5000))
            return "no exchange";
        return bytesOf(sensor->exchanges().last().reply);
    }

    // A single measurement on a clean line shows its reply exactly.
    void expectGoodMeasurement()
    {
        frmMain &w = tool->window();
        const int events = w.lblErrCounter->text().toInt();
        const QByteArray reply = exchange(w.comDoOnce);
        QCOMPARE(reply.size(), 9);
        QTRY_COMPARE(w.lblErrCounter->text(), QString::number(events + 1));
        QCOMPARE(w.txtState->toPlainText(), dumpOf(reply));
        QCOMPARE(w.txtValue(0)->text(), QString::number(registerAt(reply, 3)));
        QCOMPARE(w.frontLamp(), w.imgConnected);
    }

private slots:
    void cleanup()
    {
        tool.reset();
        sensor.reset();
    }

    void badCrcIsShownAndDecoded()
    {
        startWith(faultArguments({{FaultKind::badCrc, false, 1}}));
        frmMain &w = tool->window();
        const QByteArray reply = exchange(w.comDoOnce);
        QCOMPARE(reply.size(), 9);
        QVERIFY(withCrc(reply.first(7)) != reply);
        QTRY_COMPARE(w.lblErrCounter->text(), QStringLiteral("1"));
        QCOMPARE(w.txtState->toPlainText(), dumpOf(reply));
        QCOMPARE(w.txtValue(0)->text(), QString::number(registerAt(reply, 3)));
        QCOMPARE(w.frontLamp(), w.imgConnected);
        expectGoodMeasurement();
        QVERIFY(tool->boxes.shown.isEmpty());
    }

    void partialReplyWaitsUntilTheNextSendDiscardsIt()
    {
        startWith(faultArguments({{FaultKind::partial, false, 1}}));
        frmMain &w = tool->window();
        const QByteArray half = exchange(w.comDoOnce);
        QVERIFY(!half.isEmpty() && half.size() < 9);
        QTRY_COMPARE(tool->port().InBufferCount(), half.size());
        QCOMPARE(w.lblErrCounter->text(), QStringLiteral("0"));
        QCOMPARE(w.txtState->toPlainText(), QString());
        QCOMPARE(w.frontLamp(), w.ImgYellow);
        // The next request flushes the half reply: its own reply is shown alone.
        expectGoodMeasurement();
    }

    void splitReplyRaisesOneEvent()
    {
        startWith(faultArguments({{FaultKind::split, false, 1}})
                  << QStringLiteral("--split-pause") << QStringLiteral("300"));
        frmMain &w = tool->window();
        const QByteArray reply = exchange(w.comDoOnce);
        QCOMPARE(reply.size(), 9);
        QTRY_COMPARE(w.txtState->toPlainText(), dumpOf(reply));
        QCOMPARE(w.lblErrCounter->text(), QStringLiteral("1"));
        QCOMPARE(w.txtValue(0)->text(), QString::number(registerAt(reply, 3)));
    }

    // Bytes around a reply arrive with it: all are shown, and decoded from byte 0 on.
    void extraBytesAreShownWithTheReply_data()
    {
        QTest::addColumn<FaultKind>("fault");
        QTest::newRow("garbage before") << FaultKind::garbage;
        QTest::newRow("trailing bytes") << FaultKind::trailing;
    }

    void extraBytesAreShownWithTheReply()
    {
        QFETCH(FaultKind, fault);
        startWith(faultArguments({{fault, false, 1}}));
        frmMain &w = tool->window();
        const QByteArray sent = exchange(w.comDoOnce);
        QVERIFY(sent.size() > 9);
        QTRY_VERIFY(w.lblErrCounter->text() != QLatin1String("0"));
        // One write on the line: it normally arrives in one piece; if not, the last event shows the rest.
        QTRY_VERIFY(dumpOf(sent).endsWith(w.txtState->toPlainText()));
        if (w.lblErrCounter->text() == QLatin1String("1")) {
            QCOMPARE(w.txtState->toPlainText(), dumpOf(sent));
            if (sent[2] >= 2)
                QCOMPARE(w.txtValue(0)->text(), QString::number(registerAt(sent, 3)));
        }
        expectGoodMeasurement();
    }

    void localEchoComesBeforeTheReply()
    {
        startWith(faultArguments({{FaultKind::echo, false, 1}}));
        frmMain &w = tool->window();
        const QString before = w.txtValue(0)->text();
        const QByteArray reply = exchange(w.comDoOnce);
        const QByteArray echo = wire("01 03 00 00 00 02 C4 0B");
        QTRY_VERIFY(w.lblErrCounter->text() != QLatin1String("0"));
        if (w.lblErrCounter->text() == QLatin1String("1")) {
            // Echo and reply in one event: decoded from the echo, whose byte count 0 gives no register.
            QTRY_COMPARE(w.txtState->toPlainText(), dumpOf(echo + reply));
            QCOMPARE(w.txtValue(0)->text(), before);
        } else {
            QCOMPARE(w.txtState->toPlainText(), dumpOf(reply));
            QCOMPARE(w.txtValue(0)->text(), QString::number(registerAt(reply, 3)));
        }
        expectGoodMeasurement();
    }

    void lateReplyLandsOnTheRequestSentLast()
    {
        startWith(faultArguments({{FaultKind::slow, false, 1}})
                  << QStringLiteral("--slow-delay") << QStringLiteral("300"));
        frmMain &w = tool->window();
        tool->click(w.cmdREADS(1));
        tool->click(w.Command2); // replaces the parameter read before its reply comes
        QTRY_COMPARE(w.TXTtype->text(), QStringLiteral("CO2-IR-1000"));
        QCOMPARE(w.lblErrCounter->text(), QStringLiteral("1"));
        // The parameter reply (7 bytes) comes late and waits below the threshold of 16.
        QTRY_COMPARE(tool->port().InBufferCount(), 7);
        QCOMPARE(w.lblErrCounter->text(), QStringLiteral("1"));
        QCOMPARE(w.txtsetValue(1)->text(), QStringLiteral("0.00"));
        expectGoodMeasurement();
    }

    void silentSensorDuringACyclicRun()
    {
        startWith(faultArguments({{FaultKind::none, true, 1}}));
        frmMain &w = tool->window();
        QSignalSpy ticks(w.Timer2, &IntervalTimer::Timer);
        w.txtTimerSet->setText(QStringLiteral("50"));
        tool->click(w.cmdOneM);
        QElapsedTimer wall;
        wall.start();
        const double cpuBefore = cpuSeconds();
        QTRY_VERIFY_WITH_TIMEOUT(ticks.count() >= 40, 20000);
        const qint64 cpu = qint64((cpuSeconds() - cpuBefore) * 1000);
        tool->click(w.cmdStopOnce);

        QCOMPARE(w.lblCounter->text(), QString::number(1 + ticks.count()));
        QCOMPARE(w.lblErrCounter->text(), QStringLiteral("1")); // as "循环" set it: no event at all
        QVERIFY(tool->boxes.shown.isEmpty());
        QVERIFY(sensor->exchangeLines().size() >= ticks.count() - 1);
        // Waiting for replies that never come is idle time, not a busy loop.
        QVERIFY2(cpu * 2 < wall.elapsed(),
                 qPrintable(QStringLiteral("%1 ms CPU in %2 ms").arg(cpu).arg(wall.elapsed())));
    }

    void floodOfRandomBytes()
    {
        tool = std::make_unique<ToolFixture>();
        PseudoTerminal line;
        QVERIFY2(line.isValid(), qPrintable(line.errorText()));
        QVERIFY(line.linkAsPort(tool->programDir(), 4));
        tool->writeCommSet("4,19200\r\n");
        tool->start();
        QVERIFY(tool->port().PortOpen());
        frmMain &w = tool->window();
        [[maybe_unused]] const qint64 rssBefore = residentKilobytes();

        // 4 MB from another thread, as a line would deliver them.
        constexpr qsizetype floodSize = 4 << 20;
        std::atomic<qsizetype> written{0};
        std::atomic<bool> finished{false};
        std::thread writer([&] {
            QRandomGenerator random(7);
            QByteArray chunk(4096, Qt::Uninitialized);
            while (written < floodSize) {
                random.fillRange(reinterpret_cast<quint32 *>(chunk.data()), chunk.size() / 4);
                // The master is non-blocking: a full line refuses the chunk, which is then retried.
                if (line.write(chunk))
                    written += chunk.size();
                else if (!line.isOpen())
                    return;
                else
                    usleep(200);
            }
            finished = true;
        });

        // The window still handles its events while the bytes pour in.
        QTRY_VERIFY_WITH_TIMEOUT(written > floodSize / 4, 30000);
        QMetaObject::invokeMethod(w.comDoOnce, &QPushButton::click, Qt::QueuedConnection);
        QTRY_COMPARE_WITH_TIMEOUT(w.txtCommand->text(), QStringLiteral("01 03 00 00 00 02 C4 0B "), 30000);
        QVERIFY(written < floodSize); // the click was taken during the flood
        // The writer can only finish while the tool reads, that is while the event loop runs.
        QTRY_VERIFY_WITH_TIMEOUT(finished || !tool->port().PortOpen(), 120000);
        const bool closedByTheFlood = !tool->port().PortOpen();
        if (closedByTheFlood) {
            tool.reset(); // nobody reads now: the writer gives up once the line is gone
            line.closeMaster();
        }
        writer.join();
        QVERIFY2(!closedByTheFlood, "the flood closed the port as if the device had vanished");

        // AddressSanitizer keeps freed memory in quarantine by design: the bound holds elsewhere.
#if !defined(__SANITIZE_ADDRESS__)
        const qint64 rssAfter = residentKilobytes();
        QVERIFY2(rssAfter - rssBefore < 64 * 1024,
                 qPrintable(QStringLiteral("resident memory %1 kB -> %2 kB").arg(rssBefore).arg(rssAfter)));
#endif
        QVERIFY(tool->boxes.shown.isEmpty());

        // The next good reply is shown right: the send discards whatever of the flood is left.
        line.readAvailable();
        tool->click(w.comDoOnce);
        QVERIFY(line.waitForBytes(8));
        QCOMPARE(line.readAvailable(), wire("01 03 00 00 00 02 C4 0B"));
        const QByteArray reply = withCrc(wire("01 03 04 01 90 00 0A"));
        QVERIFY(line.write(reply));
        QTRY_COMPARE(w.txtState->toPlainText(), dumpOf(reply));
        QCOMPARE(w.txtValue(0)->text(), QStringLiteral("400"));
        QCOMPARE(w.txtValue(1)->text(), QStringLiteral("0.010"));
        tool.reset();
    }

    void deviceVanishesDuringACyclicRunAndComesBack()
    {
        startWith({});
        frmMain &w = tool->window();
        QSignalSpy ticks(w.Timer2, &IntervalTimer::Timer);
        w.txtTimerSet->setText(QStringLiteral("50"));
        tool->click(w.cmdOneM);
        QTRY_VERIFY(w.lblErrCounter->text().toInt() >= 5);

        QCOMPARE(sensor->stop(), 0);
        QVERIFY(!QFileInfo::exists(linkPath()));
        const QString closedPort = QStringLiteral("打开串口出错，请确定串口是否已被占用");
        QTRY_COMPARE(tool->boxes.texts(), QStringList{closedPort});
        QVERIFY(!w.state.CommReady);
        QCOMPARE(w.frontLamp(), w.imgNotConnected);

        // Ticks go on without sending and without a second message, and without spinning.
        const QString requests = w.lblCounter->text();
        const qsizetype ticksThen = ticks.count();
        QElapsedTimer wall;
        wall.start();
        const double cpuBefore = cpuSeconds();
        QTRY_VERIFY(ticks.count() >= ticksThen + 20);
        const qint64 cpu = qint64((cpuSeconds() - cpuBefore) * 1000);
        QCOMPARE(w.lblCounter->text(), requests);
        QCOMPARE(tool->boxes.shown.size(), 1);
        QVERIFY2(cpu * 2 < wall.elapsed(),
                 qPrintable(QStringLiteral("%1 ms CPU in %2 ms").arg(cpu).arg(wall.elapsed())));

        // The device comes back; picking COM4 again resumes the run without a new click.
        sensor = std::make_unique<VirtualSensorProcess>();
        QVERIFY2(sensor->start(linkPath(), {QStringLiteral("--no-timing")}), qPrintable(sensor->errorOutput()));
        tool->choose(w.Combo1, 3);
        QVERIFY(w.state.CommReady);
        QVERIFY(tool->port().PortOpen());
        const int events = w.lblErrCounter->text().toInt();
        QTRY_VERIFY(w.lblErrCounter->text().toInt() >= events + 5);
        QVERIFY(w.lblCounter->text().toInt() > requests.toInt());
        tool->click(w.cmdStopOnce);
        QCOMPARE(tool->boxes.shown.size(), 1);
        // The sensor logs the last exchange once it has answered: looked at again until it has.
        const auto lastReply = [&] { return bytesOf(sensor->exchanges().last().reply); };
        QTRY_COMPARE(w.txtState->toPlainText(), dumpOf(lastReply()));
        QCOMPARE(w.txtValue(0)->text(), QString::number(registerAt(lastReply(), 3)));
    }
};

QTEST_MAIN(LineFaults)
#include "test_line_faults.moc"
