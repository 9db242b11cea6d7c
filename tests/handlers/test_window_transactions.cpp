// The two send sequences and the reply handler as the buttons and the facility's events drive
// them: calls on the facility in order, lamps, send and receive boxes, state variables, boxes.

#include "fake_tool.h"

#include <QPlainTextEdit>
#include <QTest>

#include <limits>

using namespace co2;
using namespace co2::test;

namespace {

const QString kPortClosed = QStringLiteral("打开串口出错，请确定串口是否已被占用");

// What both send sequences do to the facility before writing.
QStringList flushAndThreshold(int threshold)
{
    // RThreshold goes to 0 and then to the new value, so both entries are expected even if the
    // value was already in force. For a threshold of 9 the list ends with RThreshold=0,
    // RThreshold=9.
    return {QStringLiteral("InBufferCount=0"), QStringLiteral("InputLen=0"), QStringLiteral("InputMode=1"),
            QStringLiteral("RThreshold=0"), QStringLiteral("RThreshold=%1").arg(threshold)};
}

QStringList flushThenFrame(int threshold, const QByteArray &frame)
{
    // The + binds tighter than <<, so prefix and bytes form one entry, such as "Output=01 03 00 00
    // 00 02 C4 0B". It comes last: flushing after the write could discard the start of the reply.
    return flushAndThreshold(threshold) << QStringLiteral("Output=") + QString::fromLatin1(frame.toHex(' ').toUpper());
}

// The texts every decoder may write, by control name.
QMap<QString, QString> decodedTexts(frmMain &w)
{
    // Taken before and after an event, two such maps can be compared whole. A decoder that writes
    // the right box and also a wrong one then fails, which a check of single boxes would miss.
    QMap<QString, QString> texts;
    for (const auto &[i, box] : w.txtValue.elements())
        texts[QStringLiteral("txtValue_%1").arg(i)] = box->text();
    for (const auto &[i, box] : w.txtsetValue.elements())
        texts[QStringLiteral("txtsetValue_%1").arg(i)] = box->text();
    for (const auto &[i, box] : w.txtSetID.elements())
        texts[QStringLiteral("txtSetID_%1").arg(i)] = box->text();
    texts[QStringLiteral("txtStationID")] = w.txtStationID->text();
    texts[QStringLiteral("TXTtype")] = w.TXTtype->text();
    return texts;
}

} // namespace

// Two tables of requests feed the send tests, and each table is run against an open and a refusing
// port. The guarded sequence checks the port first and complains when it is closed; the direct one
// goes through its steps regardless and just leaves out the write. The receive tests mostly set
// CmdType by hand and let the fake device raise the event. The table functions are private but not
// slots, so Qt Test does not run them as tests.
class SendAndReceive : public QObject {
    Q_OBJECT

private:
    // Requests GuardedSend serves, as their buttons send them with device address 1, function 3.
    void guardedRequests()
    {
        // Tests fetch columns by name, so a renamed column has to be renamed in every QFETCH that
        // uses it. The closed-port test fetches just the first three.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("dataLength");
        QTest::addColumn<QString>("station");
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<int>("threshold");
        QTest::addColumn<int>("kind");
        // The threshold is the length of the expected reply: address, function and byte count, two
        // bytes per register, and two CRC bytes. Two registers give 3 + 4 + 2 = 9.
        QTest::newRow("measurement of two registers") << "comDoOnce"
                                                      << "2"
                                                      << "1" << wire("01 03 00 00 00 02 C4 0B") << 9 << 1;
        // The fraction is cut off, not rounded: 7.9 becomes 7, and the threshold follows the cut
        // number with 3 + 14 + 2 = 19.
        QTest::newRow("measurement of 7.9 registers asks for 7")
            << "comDoOnce"
            << "7.9"
            << "1" << withCrc(wire("01 03 00 00 00 07")) << 19 << 1;
        // 300 does not fit the single address byte. It becomes 0 and not its low byte, which would
        // be 44 (2C).
        QTest::newRow("device address 300 is sent as 0") << "comDoOnce"
                                                         << "2"
                                                         << "300" << wire("00 03 00 00 00 02 C5 DA") << 9 << 1;
        // Row 1 reads one register at address 5, so 3 + 2 + 2 = 7 bytes are expected.
        QTest::newRow("parameter read of row 1") << "cmdREADS_1"
                                                 << "2"
                                                 << "1" << wire("01 03 00 05 00 01 94 0B") << 7 << 2;
    }

    // Requests DirectSend serves, from their buttons with the window's texts below.
    void directRequests()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<int>("threshold");
        QTest::addColumn<int>("kind");
        // The text 0.3 goes out as 0B B8, which is 3000, so this row is scaled by 10000 before
        // sending.
        QTest::newRow("parameter write of row 0") << "cmdSet_0" << wire("01 06 0A 04 0B B8 CC 91") << 6 << 3;
        // This frame begins with FA and not with the address 1 typed in the window.
        QTest::newRow("address read") << "cmdReadAdd" << wire("FA 25 02 00 00 01 99 FE") << 6 << 5;
        QTest::newRow("address change 1 to 2") << "cmdChangeID" << wire("01 06 0B 00 00 02 0A 2F") << 6 << 5;
        // The 16 bytes are three leading bytes, eleven characters and two CRC bytes.
        QTest::newRow("device information") << "Command2" << wire("01 26 00 00 00 05 C8 0E") << 16 << 7;
    }

    void fillDirectRequestFields(frmMain &w)
    {
        // The frames in directRequests depend on these texts: the 0.3 ends up in the parameter
        // write and the 2 in the last data byte of the address change. Changing a text here means
        // working out the frame and its CRC anew.
        w.txtStationID->setText(QStringLiteral("1"));
        w.txtsetValue(0)->setText(QStringLiteral("0.3"));
        w.txtSetID(0)->setText(QStringLiteral("1"));
        w.txtSetID(1)->setText(QStringLiteral("2"));
    }

private slots:
    // Qt Test pairs a test with its table by the _data suffix, so each test needs its own function
    // of that name even when the table is shared.
    void guardedSendOnClosedPortComplains_data() { guardedRequests(); }
    void guardedSendOnClosedPortComplains()
    {
        QFETCH(QString, button);
        QFETCH(QString, dataLength);
        QFETCH(QString, station);
        FakeTool tool(kCom4At19200, refusingOpen);
        frmMain &w = tool.window();
        QVERIFY(tool.state().CommReady);
        tool.setMeasurementFields(station, QStringLiteral("3"), QStringLiteral("0"), dataLength);
        w.bringToFront(w.imgConnected);
        w.txtCommand->setText(QStringLiteral("earlier echo"));
        w.txtState->setPlainText(QStringLiteral("earlier reply"));
        // Kind 7 and length 16 occur in no guarded request, so a send that overwrote them before
        // checking the port would be noticed below.
        tool.state().CmdType = 7;
        tool.state().ReplyLen = 16;
        // Set on the device itself and not through the logging port, so the log can still be
        // expected empty at the end.
        tool.device.setRThreshold(16);

        // The lamp and CommReady change only once the box has been closed.
        QLabel *lampWhileOpen = nullptr;
        bool readyWhileOpen = false;
        // By the time click() returns, lamp and CommReady have already changed. The state in
        // between can be seen just from inside this callback, which runs while the box is up.
        tool.boxes().onShow = [&](const MessageBox &) {
            lampWhileOpen = w.frontLamp();
            readyWhileOpen = tool.state().CommReady;
        };
        tool.click(button);

        QCOMPARE(tool.boxes().shown, QList<MessageBox>{appBox(kPortClosed)});
        QCOMPARE(lampWhileOpen, w.imgConnected);
        QVERIFY(readyWhileOpen);
        QCOMPARE(w.frontLamp(), w.imgNotConnected);
        QVERIFY(!tool.state().CommReady);
        // The receive box is cleared even though nothing is sent, while the send box keeps its
        // earlier echo.
        QCOMPARE(w.txtState->toPlainText(), QString());
        QCOMPARE(w.txtCommand->text(), QStringLiteral("earlier echo"));
        QCOMPARE(tool.state().SendText, QString());
        // An empty log shows that the port check comes before the flush: a closed port gets
        // neither a buffer reset nor a new threshold.
        QCOMPARE(tool.port->log, QStringList());
        QVERIFY(tool.device.sent.isEmpty());
        QCOMPARE(tool.state().CmdType, std::int16_t(7));
        QCOMPARE(tool.state().ReplyLen, std::int16_t(16));
        QCOMPARE(tool.device.RThreshold(), std::int16_t(16));
    }

    void guardedSendOnOpenPortFlushesAndWrites_data() { guardedRequests(); }
    void guardedSendOnOpenPortFlushesAndWrites()
    {
        QFETCH(QString, button);
        QFETCH(QString, dataLength);
        QFETCH(QString, station);
        QFETCH(QByteArray, frame);
        QFETCH(int, threshold);
        QFETCH(int, kind);
        FakeTool tool;
        frmMain &w = tool.window();
        tool.setMeasurementFields(station, QStringLiteral("3"), QStringLiteral("0"), dataLength);
        w.txtState->setPlainText(QStringLiteral("earlier reply"));
        tool.device.preload(wire("55 AA")); // a late reply from before, flushed by the send

        tool.click(button);

        QVERIFY(tool.boxes().shown.isEmpty());
        QCOMPARE(tool.port->log, flushThenFrame(threshold, frame));
        QCOMPARE(tool.device.sent, QList<QByteArray>{frame});
        QCOMPARE(tool.device.InBufferCount(), 0);
        QCOMPARE(tool.device.RThreshold(), std::int16_t(threshold));
        // The lamp stays yellow after a guarded send, since the reply is still awaited; the
        // receive event is what turns it to imgConnected.
        QCOMPARE(w.frontLamp(), w.ImgYellow);
        QCOMPARE(w.txtCommand->text(), echoOf(frame));
        QCOMPARE(tool.state().SendText, echoOf(frame));
        QCOMPARE(w.txtState->toPlainText(), QString());
        QCOMPARE(tool.state().CmdType, std::int16_t(kind));
        QCOMPARE(tool.state().ReplyLen, std::int16_t(threshold));
        // Bytes 6 and 7 are the CRC at the end of the eight-byte frame, for example C4 and 0B, so
        // 196 and 11. The cast through uint8_t is needed because char may be signed, and C4 would
        // then compare as -60.
        QCOMPARE(tool.state().HiByte, std::int32_t(std::uint8_t(frame[6])));
        QCOMPARE(tool.state().LoByte, std::uint8_t(frame[7]));
        QVERIFY(tool.state().CommReady);
    }

    void directSendOnClosedPortRecordsWithoutWriting_data() { directRequests(); }
    void directSendOnClosedPortRecordsWithoutWriting()
    {
        QFETCH(QString, button);
        QFETCH(QByteArray, frame);
        QFETCH(int, threshold);
        QFETCH(int, kind);
        // Both values are tried because a direct send neither depends on CommReady nor changes it,
        // unlike the guarded one, which clears it on a closed port.
        for (const bool ready : {true, false}) {
            FakeTool tool(kCom4At19200, refusingOpen);
            frmMain &w = tool.window();
            fillDirectRequestFields(w);
            tool.state().CommReady = ready;
            w.bringToFront(w.imgConnected);
            w.txtCommand->setText(QStringLiteral("earlier echo"));
            w.txtState->setPlainText(QStringLiteral("earlier reply"));

            tool.click(button);

            QVERIFY(tool.boxes().shown.isEmpty());
            // Flush and threshold are carried out on the closed port as well; what is missing is
            // the Output entry.
            QCOMPARE(tool.port->log, flushAndThreshold(threshold));
            QVERIFY(tool.device.sent.isEmpty());
            QCOMPARE(w.frontLamp(), w.imgNotConnected);
            // The echo appears although no byte went out, and kind and reply length are recorded
            // too. The send box alone therefore does not show that a request was written; the lamp
            // does.
            QCOMPARE(w.txtCommand->text(), echoOf(frame));
            QCOMPARE(w.txtState->toPlainText(), QString());
            QCOMPARE(tool.state().CmdType, std::int16_t(kind));
            QCOMPARE(tool.state().ReplyLen, std::int16_t(threshold));
            QCOMPARE(tool.state().CommReady, ready);
        }
    }

    void directSendOnOpenPortWritesWithGreenLamp_data() { directRequests(); }
    void directSendOnOpenPortWritesWithGreenLamp()
    {
        QFETCH(QString, button);
        QFETCH(QByteArray, frame);
        QFETCH(int, threshold);
        QFETCH(int, kind);
        FakeTool tool;
        frmMain &w = tool.window();
        fillDirectRequestFields(w);
        // Starting from yellow makes the change visible: a direct send sets imgConnected by
        // itself, before any reply has come.
        w.bringToFront(w.ImgYellow);
        w.txtState->setPlainText(QStringLiteral("earlier reply"));

        tool.click(button);

        QVERIFY(tool.boxes().shown.isEmpty());
        QCOMPARE(tool.port->log, flushThenFrame(threshold, frame));
        QCOMPARE(tool.device.sent, QList<QByteArray>{frame});
        QCOMPARE(w.frontLamp(), w.imgConnected);
        QCOMPARE(w.txtCommand->text(), echoOf(frame));
        QCOMPARE(tool.state().SendText, echoOf(frame));
        QCOMPARE(w.txtState->toPlainText(), QString());
        QCOMPARE(tool.state().CmdType, std::int16_t(kind));
        QCOMPARE(tool.state().ReplyLen, std::int16_t(threshold));
    }

    void directSendRefusesAnUnformedRequest_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("station");
        QTest::addColumn<QString>("message");
        QTest::newRow("device information to address abc") << "Command2"
                                                           << "abc"
                                                           << "你输入的设备地址格式有误!";
        // 255.6 is refused and not cut to 255, in contrast to the data length of the guarded send,
        // where 7.9 passes as 7.
        QTest::newRow("device information to address 255.6") << "Command2"
                                                             << "255.6"
                                                             << "你输入的设备地址格式有误!";
        QTest::newRow("parameter write to address abc") << "cmdSet_1"
                                                        << "abc"
                                                        << "你输入的设备地址格式有误!";
        QTest::newRow("parameter write to address 256") << "cmdSet_1"
                                                        << "256"
                                                        << "你输入的设备地址格式有误!";
    }
    void directSendRefusesAnUnformedRequest()
    {
        QFETCH(QString, button);
        QFETCH(QString, station);
        QFETCH(QString, message);
        FakeTool tool;
        frmMain &w = tool.window();
        w.txtStationID->setText(station);
        w.bringToFront(w.ImgYellow);
        w.txtCommand->setText(QStringLiteral("earlier echo"));
        w.txtState->setPlainText(QStringLiteral("earlier reply"));
        // These values stand for a request still waiting for its reply. A refused request must
        // leave them alone, or that reply would be decoded as the wrong kind.
        tool.state().CmdType = 1;
        tool.state().ReplyLen = 9;
        tool.state().SendText = QStringLiteral("earlier echo");

        tool.click(button);

        QCOMPARE(tool.boxes().shown, QList<MessageBox>{appBox(message)});
        // The refusal comes before the flush, so bytes already received and the threshold in force
        // are kept. The receive box also keeps its text, unlike with a guarded send on a closed
        // port.
        QCOMPARE(tool.port->log, QStringList());
        QCOMPARE(w.frontLamp(), w.ImgYellow);
        QCOMPARE(w.txtCommand->text(), QStringLiteral("earlier echo"));
        QCOMPARE(w.txtState->toPlainText(), QStringLiteral("earlier reply"));
        QCOMPARE(tool.state().CmdType, std::int16_t(1));
        QCOMPARE(tool.state().ReplyLen, std::int16_t(9));
        QCOMPARE(tool.state().SendText, QStringLiteral("earlier echo"));
    }

    void otherEventsOnlyCount()
    {
        FakeTool tool;
        frmMain &w = tool.window();
        w.txtState->setPlainText(QStringLiteral("earlier reply"));
        w.bringToFront(w.ImgYellow);
        tool.state().CmdType = 1;
        // With kind 1 set and bytes waiting, an event mistaken for received data would empty the
        // buffer and write a value, which the checks below would show.
        tool.device.preload(wire("01 03 02 00 07"));
        const auto texts = decodedTexts(w);

        tool.device.raiseEvent(DeviceLostEvent);
        tool.device.raiseEvent(NoCommEvent);

        QCOMPARE(tool.state().EventCount, 2);
        QCOMPARE(w.lblErrCounter->text(), QStringLiteral("2"));
        QCOMPARE(w.txtState->toPlainText(), QStringLiteral("earlier reply"));
        QCOMPARE(w.frontLamp(), w.ImgYellow);
        QCOMPARE(tool.port->log, QStringList());
        // Reading from the device directly shows that the five bytes are still there, so neither
        // event consumed them.
        QCOMPARE(tool.device.Input(), wire("01 03 02 00 07"));
        QCOMPARE(decodedTexts(w), texts);
    }

    void eventCountStopsAtItsMaximum()
    {
        FakeTool tool;
        frmMain &w = tool.window();
        constexpr std::int32_t maximum = std::numeric_limits<std::int32_t>::max();
        // One more increment from here would overflow a signed 32-bit integer, which is undefined
        // in C++, so the counter has to stop at 2147483647.
        tool.state().EventCount = maximum;
        tool.state().CmdType = 1;
        w.bringToFront(w.ImgYellow);

        tool.device.deliver(withCrc(wire("01 03 02 00 07")));

        QCOMPARE(tool.state().EventCount, maximum);
        QCOMPARE(w.lblErrCounter->text(), QStringLiteral("2147483647"));
        QCOMPARE(w.txtState->toPlainText(), dumpOf(withCrc(wire("01 03 02 00 07"))));
        // A full counter must not stop the rest of the handler: dump, decoding and lamp still
        // happen.
        QCOMPARE(w.txtValue(0)->text(), QStringLiteral("7"));
        QCOMPARE(w.frontLamp(), w.imgConnected);
    }

    void receiveEventDumpsAndDispatchesByKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("changed"); // "control=text"
        QTest::newRow("0 before any request: nothing decoded") << 0 << QStringList();
        // 0x3132 is 49 * 256 + 50 = 12594. The count byte of the reply is 2, so one register is
        // shown although more data bytes follow it.
        QTest::newRow("1 measurement: txtValue(0)") << 1 << QStringList{"txtValue_0=12594"};
        QTest::newRow("2 parameter read: row ParamIndex") << 2 << QStringList{"txtsetValue_1=12594"};
        QTest::newRow("3 parameter write: nothing decoded") << 3 << QStringList();
        // The address is the single byte 0x31, which is 49, and it goes to two boxes.
        QTest::newRow("5 address: txtSetID(0) and txtStationID")
            << 5 << QStringList{"txtSetID_0=49", "txtStationID=49"};
        QTest::newRow("7 device information: TXTtype") << 7 << QStringList{"TXTtype=12ABCDEFGHI"};
        QTest::newRow("4 unknown kind: nothing decoded") << 4 << QStringList();
        QTest::newRow("-1 unknown kind: nothing decoded") << -1 << QStringList();
    }
    void receiveEventDumpsAndDispatchesByKind()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, changed);
        FakeTool tool;
        frmMain &w = tool.window();
        // The kind is set directly, without a request. The reply is the same in every row, so
        // CmdType alone decides which decoder runs.
        tool.state().CmdType = std::int16_t(kind);
        tool.state().ParamIndex = 1;
        w.bringToFront(w.ImgYellow);
        QMap<QString, QString> expected = decodedTexts(w);
        // The text is split at the first equals sign: "TXTtype=12ABCDEFGHI" replaces the entry
        // TXTtype. Boxes not listed keep their old text in the expected map and so must stay
        // unchanged.
        for (const QString &change : changed)
            expected[change.section(QLatin1Char('='), 0, 0)] = change.section(QLatin1Char('='), 1);
        // One register 0x3132 for the measurement and parameter decoders, address 0x31, and the
        // eleven characters "12ABCDEFGHI" in bytes 3 to 13.
        const QByteArray reply = withCrc(wire("01 03 02 31 32 41 42 43 44 45 46 47 48 49"));

        tool.device.deliver(reply); // the threshold after start-up is 1: one event for all 16 bytes

        // All bytes are taken in one read, and the buffer is cleared after it; clearing first
        // would lose the reply. The extra parentheses keep the commas in the braces from splitting
        // the macro's arguments.
        QCOMPARE(tool.port->log, (QStringList{QStringLiteral("Input"), QStringLiteral("InBufferCount=0")}));
        QCOMPARE(w.txtState->toPlainText(), dumpOf(reply));
        // This pins the dump format, including its leading space, without relying on dumpOf.
        QVERIFY(w.txtState->toPlainText().startsWith(QStringLiteral(" 01 03 02 31")));
        QCOMPARE(decodedTexts(w), expected);
        QCOMPARE(w.frontLamp(), w.imgConnected);
        QCOMPARE(tool.state().EventCount, 1);
        QCOMPARE(w.lblErrCounter->text(), QStringLiteral("1"));
        // The kind is not reset after a reply, so a further event is decoded in the same way.
        QCOMPARE(tool.state().CmdType, std::int16_t(kind));
    }

    void bytesBeyondTheThresholdAreShownAndDecoded()
    {
        FakeTool tool;
        frmMain &w = tool.window();
        tool.setMeasurementFields(QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("0"), QStringLiteral("2"));
        tool.click(QStringLiteral("comDoOnce"));
        QCOMPARE(tool.device.RThreshold(), std::int16_t(9));

        // Four registers where two were asked for: 13 bytes arrive before the event is raised.
        const QByteArray reply = withCrc(wire("01 03 08 00 01 00 02 00 03 00 04"));
        // Eight bytes stay below the threshold of 9, so no event comes yet. The other five bring
        // the total to 13 and raise a single event that reads them all.
        tool.device.preload(reply.left(8));
        tool.device.deliver(reply.mid(8));

        QCOMPARE(tool.state().EventCount, 1);
        QCOMPARE(w.txtState->toPlainText(), dumpOf(reply));
        // Four values appear though two were requested, so the count comes from the reply (8 data
        // bytes, 4 registers). The positions have their own scales: 1, 0.001, 0.001 and 0.01 turn
        // 1, 2, 3 and 4 into these texts.
        QCOMPARE(w.txtValue(0)->text(), QStringLiteral("1"));
        QCOMPARE(w.txtValue(1)->text(), QStringLiteral("0.002"));
        QCOMPARE(w.txtValue(2)->text(), QStringLiteral("0.003"));
        QCOMPARE(w.txtValue(3)->text(), QStringLiteral("0.04"));
    }

    void aSecondEventIsDecodedByTheSameKind()
    {
        FakeTool tool;
        frmMain &w = tool.window();
        // A stale row: the click on cmdREADS_1 has to replace it with 1, or the value would land
        // in txtsetValue(2).
        tool.state().ParamIndex = 2;
        tool.click(QStringLiteral("cmdREADS_1"));
        tool.device.deliver(withCrc(wire("01 03 02 0F A0")));
        QCOMPARE(w.txtsetValue(1)->text(), QStringLiteral("4000"));
        w.bringToFront(w.ImgYellow);

        // No request precedes this second reply. 0x012C is 300 and overwrites the 4000 from 0x0FA0
        // in the same row.
        const QByteArray second = withCrc(wire("01 03 02 01 2C"));
        tool.device.deliver(second);

        QCOMPARE(tool.state().CmdType, std::int16_t(ParameterRead));
        QCOMPARE(w.txtsetValue(1)->text(), QStringLiteral("300"));
        QCOMPARE(w.txtState->toPlainText(), dumpOf(second));
        QCOMPARE(w.frontLamp(), w.imgConnected);
        QCOMPARE(tool.state().EventCount, 2);
        QCOMPARE(tool.device.sent.size(), 1);
    }
};

QTEST_MAIN(SendAndReceive)
#include "test_window_transactions.moc"
