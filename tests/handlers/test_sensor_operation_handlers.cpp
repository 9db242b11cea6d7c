// The parameter, address and device-information buttons and their decoders: which row a reply
// lands in, refused input that sends nothing, and the texts the replies leave.

#include "fake_tool.h"

#include <QPlainTextEdit>
#include <QTest>

using namespace co2;
using namespace co2::test;

// Clicks the parameter, address and device-information buttons and feeds back the replies a sensor
// would give. A click records what was asked in the shared state (CmdType, ParamIndex), and the
// decoder relies on that when the reply arrives, so the order of clicks and deliveries matters.
// Refusal tests check that a box appears, the port log stays empty and the typed input survives.
// Expected frames are written out in hex, some with literal checksums.
class SensorOperations : public QObject {
    Q_OBJECT

private slots:
    void parameterReadNamesItsRowOnlyWhenSent_data()
    {
        QTest::addColumn<bool>("open");
        QTest::newRow("open port: row 1") << true;
        QTest::newRow("closed port: row kept") << false;
    }
    void parameterReadNamesItsRowOnlyWhenSent()
    {
        QFETCH(bool, open);
        // The empty std::function leaves the facility as it is, so the port opens at start;
        // refusingOpen makes that opening fail. Naming the type gives both branches of the
        // conditional a common type.
        FakeTool tool(kCom4At19200, open ? std::function<void(FakeSerialFacility &)>() : refusingOpen);
        // Row 2 is neither the default nor the clicked row, so 1 afterwards means the click set it
        // and 2 means it was kept.
        tool.state().ParamIndex = 2;

        tool.click(QStringLiteral("cmdREADS_1"));

        QCOMPARE(tool.state().ParamIndex, std::int16_t(open ? 1 : 2));
        QCOMPARE(tool.device.sent.size(), open ? 1 : 0);
        QCOMPARE(tool.boxes().shown.size(), open ? 0 : 1);
    }

    // Only one row is remembered, so two reads without a reply in between leave the second one's
    // row. The single reply, 0x0FA0 = 4000, therefore goes to row 2 and row 1 keeps its text.
    void replyGoesToTheRowReadLast()
    {
        FakeTool tool;
        frmMain &w = tool.window();
        const QString rowOne = w.txtsetValue(1)->text();
        tool.click(QStringLiteral("cmdREADS_1"));
        tool.click(QStringLiteral("cmdREADS_2"));

        tool.device.deliver(withCrc(wire("01 03 02 0F A0")));

        QCOMPARE(w.txtsetValue(2)->text(), QStringLiteral("4000"));
        QCOMPARE(w.txtsetValue(1)->text(), rowOne);
    }

    void rowZeroReplyShowsTheCoefficient()
    {
        FakeTool tool;
        frmMain &w = tool.window();
        w.txtsetValue(0)->setText(QString());
        tool.click(QStringLiteral("cmdREADS_0"));

        // 0xFFFF is 65535, and row 0 shows it divided by 10000 as 6.5535. Reading is thus not held
        // to the bound that refuses 5.0001 when writing the same row.
        tool.device.deliver(withCrc(wire("01 03 02 FF FF")));

        QCOMPARE(w.txtsetValue(0)->text(), QStringLiteral("6.5535"));
    }

    void refusedParameterValueSendsNothing_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("station");
        QTest::addColumn<QString>("message");
        const QString badValue = QStringLiteral("你输入的值有误!");
        QTest::newRow("letters in row 0") << 0 << "abc"
                                          << "1" << badValue;
        QTest::newRow("5.0001 above row 0's bound") << 0 << "5.0001"
                                                    << "1" << badValue;
        // 65535 is the largest value the two data bytes of a write can carry, so 65536 is the
        // first that cannot be sent.
        QTest::newRow("65536 above row 1's bound") << 1 << "65536"
                                                   << "1" << badValue;
        QTest::newRow("-0.3 in row 1 rounds to 65536") << 1 << "-0.3"
                                                       << "1" << badValue;
        // The value 300 is not what is refused here: the expected message names the device
        // address.
        QTest::newRow("device address abc") << 2 << "300"
                                            << "abc"
                                            << "你输入的设备地址格式有误!";
    }
    void refusedParameterValueSendsNothing()
    {
        QFETCH(int, row);
        QFETCH(QString, value);
        QFETCH(QString, station);
        QFETCH(QString, message);
        FakeTool tool;
        frmMain &w = tool.window();
        w.txtsetValue(row)->setText(value);
        w.txtStationID->setText(station);
        // A marker text in the echo box shows that a refused click does not touch it; an empty box
        // could not tell that from being cleared.
        w.txtCommand->setText(QStringLiteral("earlier echo"));

        tool.click(QStringLiteral("cmdSet_%1").arg(row));

        QCOMPARE(tool.boxes().shown, QList<MessageBox>{appBox(message)});
        QCOMPARE(tool.port->log, QStringList());
        // A fresh tool has sent nothing, so NoRequest here means the refusal came before any
        // request kind was recorded.
        QCOMPARE(tool.state().CmdType, std::int16_t(NoRequest));
        QCOMPARE(w.txtCommand->text(), QStringLiteral("earlier echo"));
        QCOMPARE(w.txtsetValue(row)->text(), value);
    }

    void parameterWriteReplyIsOnlyShown()
    {
        FakeTool tool;
        frmMain &w = tool.window();
        w.txtsetValue(1)->setText(QStringLiteral("4000"));
        tool.click(QStringLiteral("cmdSet_1"));
        // The frame is address 01, function 06, register 0A05 and the value 4000 as 0F A0,
        // followed by the checksum.
        QCOMPARE(tool.device.sent, QList<QByteArray>{withCrc(wire("01 06 0A 05 0F A0"))});

        // In Modbus a successful function 06 write is answered by the same bytes, so the reply
        // carries nothing new to decode and only the dump and the lamp show it.
        const QByteArray echo = withCrc(wire("01 06 0A 05 0F A0"));
        tool.device.deliver(echo);

        QCOMPARE(w.txtState->toPlainText(), dumpOf(echo));
        QCOMPARE(w.txtsetValue(1)->text(), QStringLiteral("4000"));
        QCOMPARE(w.frontLamp(), w.imgConnected);
    }

    // The station field plays no part in this request: letters and the out-of-range 300 raise no
    // box, and the frame still starts with FA, which is 250.
    void addressReadGoesTo250Always_data()
    {
        QTest::addColumn<QString>("station");
        QTest::newRow("station 1") << "1";
        QTest::newRow("station letters") << "abc";
        QTest::newRow("station 300") << "300";
    }
    void addressReadGoesTo250Always()
    {
        QFETCH(QString, station);
        FakeTool tool;
        frmMain &w = tool.window();
        w.txtStationID->setText(station);

        tool.click(QStringLiteral("cmdReadAdd"));
        QCOMPARE(tool.device.sent, QList<QByteArray>{wire("FA 25 02 00 00 01 99 FE")});
        QVERIFY(tool.boxes().shown.isEmpty());

        // The fourth byte, 05, is the sensor's address. It goes to the present-address box and
        // also replaces the station field, whatever was typed there.
        tool.device.deliver(withCrc(wire("FA 25 02 05")));
        QCOMPARE(w.txtSetID(0)->text(), QStringLiteral("5"));
        QCOMPARE(w.txtStationID->text(), QStringLiteral("5"));
    }

    void addressChangeEchoShowsTheNewAddress()
    {
        FakeTool tool;
        frmMain &w = tool.window();
        // The present address 1 heads the frame, and the new address 2 travels as its data, 00 02,
        // for register 0B00.
        w.txtSetID(0)->setText(QStringLiteral("1"));
        w.txtSetID(1)->setText(QStringLiteral("2"));
        tool.click(QStringLiteral("cmdChangeID"));
        const QByteArray frame = wire("01 06 0B 00 00 02 0A 2F");
        QCOMPARE(tool.device.sent, QList<QByteArray>{frame});

        tool.device.deliver(frame); // the sensor repeats the request

        // The address shown comes from the echo: both boxes move from the old address to 2 only
        // once the reply is in.
        QCOMPARE(w.txtSetID(0)->text(), QStringLiteral("2"));
        QCOMPARE(w.txtStationID->text(), QStringLiteral("2"));
    }

    void refusedAddressChangeSendsNothing_data()
    {
        QTest::addColumn<QString>("present");
        QTest::addColumn<QString>("target");
        QTest::newRow("letters in both") << "a"
                                         << "b";
        // 250 is the address that the address read is sent to, so it is refused as a new address
        // although it fits in one byte.
        QTest::newRow("new address 250") << "1"
                                         << "250";
        // 256 is the first number that does not fit in the single address byte of a frame.
        QTest::newRow("present address 256") << "256"
                                             << "2";
        QTest::newRow("negative new address") << "1"
                                              << "-1";
    }
    void refusedAddressChangeSendsNothing()
    {
        QFETCH(QString, present);
        QFETCH(QString, target);
        FakeTool tool;
        frmMain &w = tool.window();
        w.txtSetID(0)->setText(present);
        w.txtSetID(1)->setText(target);

        tool.click(QStringLiteral("cmdChangeID"));

        // Number, title and icon of the box are checked but not its text, so the wording may
        // differ from row to row.
        QCOMPARE(tool.boxes().shown.size(), 1);
        QCOMPARE(tool.boxes().shown.first().title, kApplicationTitle);
        QCOMPARE(tool.boxes().shown.first().icon, BoxIcon::None);
        QCOMPARE(tool.port->log, QStringList());
        QCOMPARE(tool.state().CmdType, std::int16_t(NoRequest));
        QCOMPARE(w.txtSetID(0)->text(), present);
        QCOMPARE(w.txtSetID(1)->text(), target);
    }

    void deviceInformationReplyFillsTXTtype()
    {
        FakeTool tool;
        frmMain &w = tool.window();
        // A fraction in the station field is accepted: 2.5 becomes address 02 in the frame, so the
        // half is not rounded up.
        w.txtStationID->setText(QStringLiteral("2.5"));
        tool.click(QStringLiteral("Command2"));
        QCOMPARE(tool.device.sent, QList<QByteArray>{wire("02 26 00 00 00 05 C8 3D")});

        // Twenty bytes: only bytes 3 to 13 are the text.
        const QByteArray reply = wire("02 26 0B") + QByteArray("SENSOR-0001") + wire("5A 5A 5A 5A 5A 5A");
        tool.device.deliver(reply);

        // The third byte, 0B, is 11, the length of the text. The six 5A bytes after it are the
        // letter Z in ASCII, so reading too far would show at once.
        QCOMPARE(w.TXTtype->text(), QStringLiteral("SENSOR-0001"));
        QCOMPARE(w.txtState->toPlainText(), dumpOf(reply));
    }
};

QTEST_MAIN(SensorOperations)
#include "test_sensor_operation_handlers.moc"
