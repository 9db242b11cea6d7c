// "单次": a refused field check leaves the link and the boxes alone; the decoder's texts and
// colours land in the boxes that the start address read at decode time selects.

#include "fake_tool.h"

#include <QPlainTextEdit>
#include <QTest>

using namespace co2;
using namespace co2::test;

// Drives the single-measurement button comDoOnce through a fake serial device and checks both
// ends: the frames sent and what the window then shows. Each test builds its own FakeTool, so no
// state carries over between tests. A test fills the fields, clicks, hands a reply to the device
// and compares boxes, lamp and port log. The refusal test does a parameter read first, because
// only an existing echo, dump and request kind can show that a refused click leaves them alone.
class SingleMeasurement : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs the function of the same name without _data once per row, fetching these
    // columns by name.
    void refusedFieldsLeaveEverythingButSendText_data()
    {
        QTest::addColumn<QString>("station");
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("message");
        // All four fields are bad here, yet only the device address message is expected, which
        // pins that the address is checked first.
        QTest::newRow("device address not a number") << "abc"
                                                     << "x"
                                                     << "x"
                                                     << "x"
                                                     << "你输入的设备地址格式有误!";
        QTest::newRow("function code empty") << "1"
                                             << ""
                                             << "0"
                                             << "2"
                                             << "你输入的功能码格式有误!";
        QTest::newRow("data length not a number") << "1"
                                                  << "3"
                                                  << "0"
                                                  << "zwei"
                                                  << "你输入的数据长度格式有误!";
        QTest::newRow("start address not a number") << "1"
                                                    << "3"
                                                    << "x"
                                                    << "2"
                                                    << "你输入的起始地址格式有误!";
        // 8 and, in the next row, 0 are the nearest values outside 1-7, so both bounds are tested
        // at their edge.
        QTest::newRow("data length 8") << "1"
                                       << "3"
                                       << "0"
                                       << "8"
                                       << "你输入的数据长度格式有误,正确的值应该为1-7!";
        QTest::newRow("data length 0") << "1"
                                       << "3"
                                       << "0"
                                       << "0"
                                       << "你输入的数据长度格式有误,正确的值应该为1-7!";
    }
    void refusedFieldsLeaveEverythingButSendText()
    {
        QFETCH(QString, station);
        QFETCH(QString, function);
        QFETCH(QString, start);
        QFETCH(QString, count);
        QFETCH(QString, message);
        FakeTool tool;
        frmMain &w = tool.window();
        // An answered parameter read before: its echo, its reply, the green lamp, kind 2.
        tool.click(QStringLiteral("cmdREADS_0"));
        tool.device.deliver(withCrc(wire("01 03 02 27 10")));
        const QString echo = w.txtCommand->text();
        const QString dump = w.txtState->toPlainText();
        QVERIFY(!echo.isEmpty() && !dump.isEmpty());
        // Clearing the log drops the traffic of the parameter read, so the empty list expected
        // below speaks for the refused click alone.
        tool.port->log.clear();
        tool.setMeasurementFields(station, function, start, count);

        tool.click(QStringLiteral("comDoOnce"));

        QCOMPARE(tool.boxes().shown, QList<MessageBox>{appBox(message)});
        // SendText ends empty while txtCommand still shows the earlier request: the refused click
        // resets the one and not the other.
        QCOMPARE(tool.state().SendText, QString());
        QCOMPARE(tool.port->log, QStringList());
        QCOMPARE(w.frontLamp(), w.imgConnected);
        // The request kind must stay that of the earlier read, since a refused click has sent
        // nothing that could replace it.
        QCOMPARE(tool.state().CmdType, std::int16_t(ParameterRead));
        QVERIFY(tool.state().CommReady);
        QVERIFY(tool.port->PortOpen());
        QCOMPARE(w.txtCommand->text(), echo);
        QCOMPARE(w.txtState->toPlainText(), dump);
    }

    // Texts follow the start address while colours are counted from box 0: with start 2 and count
    // 2 the texts go to boxes 2 and 3 and the black to boxes 0 and 1.
    void startAddressTwoFillsSlotsTwoAndThreeAndColoursZeroAndOne()
    {
        FakeTool tool;
        frmMain &w = tool.window();
        // Known text and red in all four boxes make an untouched box distinguishable from one that
        // was written or recoloured.
        for (int k = 0; k < 4; ++k) {
            w.txtValue(k)->setText(QStringLiteral("before"));
            setTextColour(w.txtValue(k), Qt::red);
        }
        tool.setMeasurementFields(QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("2"));

        tool.click(QStringLiteral("comDoOnce"));
        QCOMPARE(tool.device.sent, QList<QByteArray>{withCrc(wire("01 03 00 02 00 02"))});
        // Four data bytes hold two values: 0x0190 is 400, shown as 0.400 with three decimals, and
        // 0x000A is 10, shown as 0.10 with two.
        tool.device.deliver(withCrc(wire("01 03 04 01 90 00 0A")));

        QCOMPARE(w.txtValue(0)->text(), QStringLiteral("before"));
        QCOMPARE(w.txtValue(1)->text(), QStringLiteral("before"));
        QCOMPARE(w.txtValue(2)->text(), QStringLiteral("0.400"));
        QCOMPARE(w.txtValue(3)->text(), QStringLiteral("0.10"));
        QCOMPARE(textColour(w.txtValue(0)), QColor(Qt::black));
        QCOMPARE(textColour(w.txtValue(1)), QColor(Qt::black));
        QCOMPARE(textColour(w.txtValue(2)), QColor(Qt::red));
        QCOMPARE(textColour(w.txtValue(3)), QColor(Qt::red));
    }

    void startAddressIsReadWhenTheReplyArrives()
    {
        FakeTool tool;
        frmMain &w = tool.window();
        tool.setMeasurementFields(QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("0"), QStringLiteral("2"));
        const QString slotZero = w.txtValue(0)->text();
        const QString slotOne = w.txtValue(1)->text();
        tool.click(QStringLiteral("comDoOnce"));
        // The checksum C4 0B is spelled out here instead of coming from withCrc, so this frame
        // also checks the helper's result independently.
        QCOMPARE(tool.device.sent, QList<QByteArray>{wire("01 03 00 00 00 02 C4 0B")});

        // Changing the field between request and reply is the point of the test: the frame asked
        // for address 0, but the values land in boxes 2 and 3.
        w.txtStartID->setText(QStringLiteral("2"));
        tool.device.deliver(withCrc(wire("01 03 04 01 90 00 0A")));

        QCOMPARE(w.txtValue(0)->text(), slotZero);
        QCOMPARE(w.txtValue(1)->text(), slotOne);
        QCOMPARE(w.txtValue(2)->text(), QStringLiteral("0.400"));
        QCOMPARE(w.txtValue(3)->text(), QStringLiteral("0.10"));
    }
};

// The macro supplies main(). The .moc include below it is needed because a Q_OBJECT class is
// defined in a .cpp file.
QTEST_MAIN(SingleMeasurement)
#include "test_measurement_handler.moc"
