// "单次" end to end: the real window and serial layer on a pseudo-terminal, the test playing the
// sensor on the other end of the line.

#include "pseudo_terminal.h"
#include "tool_fixture.h"
#include "wire_bytes.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace co2;
using namespace co2::test;

// The reply tests follow one path: init starts a fresh tool on a pseudo-terminal mapped as COM4,
// setFields fills in the request, query clicks and hands back the bytes that came out, and the
// test then writes a reply into the other end of the line. Replies reach the window through the
// event loop, so the first check after a write is a waiting one and the plain checks behind it
// build on that. The last two tests cover bytes that answer no request and a click while the port
// is closed.
class SingleMeasurement : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ToolFixture> tool;
    std::unique_ptr<PseudoTerminal> line;

    void setFields(const char *station, const char *function, const char *start, const char *count)
    {
        frmMain &w = tool->window();
        w.txtStationID->setText(QString::fromLatin1(station));
        w.txtFunID->setText(QString::fromLatin1(function));
        w.txtStartID->setText(QString::fromLatin1(start));
        w.txtDataLength->setText(QString::fromLatin1(count));
    }

    // Clicks "单次" and returns the frame that reached the line.
    QByteArray query()
    {
        tool->click(tool->window().comDoOnce);
        // A read request is 8 bytes: address, function, then two each for start, count and CRC.
        // When they don't arrive, the empty result makes the caller's comparison fail.
        if (!line->waitForBytes(8))
            return {};
        return line->readAvailable();
    }

private slots:
    void init()
    {
        tool = std::make_unique<ToolFixture>();
        line = std::make_unique<PseudoTerminal>();
        QVERIFY2(line->isValid(), qPrintable(line->errorText()));
        // The terminal must be mapped and comm.set written before start(), which opens the saved
        // port.
        QVERIFY(line->linkAsPort(tool->programDir(), 4));
        tool->writeCommSet("4,19200\r\n");
        tool->start();
        QVERIFY(tool->port().PortOpen());
    }

    void cleanup()
    {
        // The tool goes first, so that it lets go of the port while the terminal still exists; a
        // device that vanishes under an open port is an event of its own.
        tool.reset();
        line.reset();
    }

    void queryAndReplyShowTheConcentration()
    {
        frmMain &w = tool->window();
        setFields("2", "3", "0", "2");
        QCOMPARE(query(), wire("02 03 00 00 00 02 C4 38"));
        QCOMPARE(w.txtCommand->text(), QStringLiteral("02 03 00 00 00 02 C4 38 "));
        QCOMPARE(w.frontLamp(), w.ImgYellow);
        QCOMPARE(w.lblErrCounter->text(), QStringLiteral("0"));

        // Two registers in four data bytes: 0x0190 is 400, shown as it is, and 0x000A is 10, shown
        // in thousandths as 0.010.
        const QByteArray reply = withCrc(wire("02 03 04 01 90 00 0A"));
        QVERIFY(line->write(reply));
        QTRY_COMPARE(w.txtValue(0)->text(), QStringLiteral("400"));
        QCOMPARE(w.txtValue(1)->text(), QStringLiteral("0.010"));
        QCOMPARE(w.txtState->toPlainText(), dumpOf(reply));
        // Nine bytes at three characters each, a space and two hex digits, make 27.
        QCOMPARE(w.txtState->toPlainText().size(), 3 * 9);
        QCOMPARE(w.frontLamp(), w.imgConnected);
        QCOMPARE(w.lblErrCounter->text(), QStringLiteral("1"));
        QVERIFY(tool->boxes.shown.isEmpty());
    }

    void replyByteByByteRaisesOneEventAtTheThreshold()
    {
        frmMain &w = tool->window();
        setFields("1", "3", "0", "2");
        QCOMPARE(query(), wire("01 03 00 00 00 02 C4 0B"));

        // 3 header bytes, 4 of data and 2 of CRC make 9, the full reply to a request for two
        // registers. 0x07D0 is 2000.
        const QByteArray reply = withCrc(wire("01 03 04 07 D0 00 00"));
        for (int i = 0; i < reply.size() - 1; ++i)
            QVERIFY(line->write(reply.mid(i, 1)));
        // Eight of nine bytes: buffered, no event yet.
        QTRY_COMPARE(tool->port().InBufferCount(), 8);
        QCOMPARE(w.lblErrCounter->text(), QStringLiteral("0"));
        QCOMPARE(w.txtValue(0)->text(), QStringLiteral("0"));

        QVERIFY(line->write(reply.right(1)));
        QTRY_COMPARE(w.txtValue(0)->text(), QStringLiteral("2000"));
        QCOMPARE(w.lblErrCounter->text(), QStringLiteral("1"));
        QCOMPARE(w.txtState->toPlainText(), dumpOf(reply));
    }

    void replyLongerThanTheThresholdIsShownWhole()
    {
        frmMain &w = tool->window();
        setFields("1", "3", "0", "1");
        QCOMPARE(query(), wire("01 03 00 00 00 01 84 0A"));

        // One register was asked for, which a 7-byte reply would answer; this one carries two and
        // has two stray bytes behind its CRC, 11 in all. The stray bytes appear in the receive box
        // but not in the values: 0x01F4 is 500 and 0x5BCC is 23500, shown as 23.500.
        const QByteArray reply = withCrc(wire("01 03 04 01 F4 5B CC")) + wire("AA BB");
        QVERIFY(line->write(reply));
        QTRY_COMPARE(w.txtState->toPlainText(), dumpOf(reply));
        // The byte count (4) says two registers, and both arrived: both are shown.
        QCOMPARE(w.txtValue(0)->text(), QStringLiteral("500"));
        QCOMPARE(w.txtValue(1)->text(), QStringLiteral("23.500"));
    }

    void bytesBeforeAnyRequestTurnTheLampGreen()
    {
        frmMain &w = tool->window();
        QVERIFY(line->write(wire("0F")));
        QTRY_COMPARE(w.txtState->toPlainText(), QStringLiteral(" 0F"));
        QCOMPARE(w.frontLamp(), w.imgConnected);
        QCOMPARE(w.lblErrCounter->text(), QStringLiteral("1"));
    }

    void closedPortIsReportedAndNothingSent()
    {
        frmMain &w = tool->window();
        // Closed behind the window's back: the window only finds out when the click tries to send.
        tool->port().setPortOpen(false);
        tool->click(w.comDoOnce);
        QCOMPARE(tool->boxes.texts(), QStringList{QStringLiteral("打开串口出错，请确定串口是否已被占用")});
        QCOMPARE(w.frontLamp(), w.imgNotConnected);
        QVERIFY(!w.state.CommReady);
        QVERIFY(w.txtCommand->text().isEmpty());

        // Picking the port again resumes: the first bytes on the line are the new request alone.
        tool->choose(w.Combo1, 3);
        QVERIFY(w.state.CommReady);
        setFields("1", "3", "0", "2");
        QCOMPARE(query(), wire("01 03 00 00 00 02 C4 0B"));
        // Still the one box from the failed click: neither picking the port nor the new request
        // added another.
        QCOMPARE(tool->boxes.shown.size(), 1);
    }
};

QTEST_MAIN(SingleMeasurement)
#include "test_single_measurement.moc"
