// End to end: the real window and serial layer against the virtual sensor, buttons clicked, the
// request checked as the sensor received it, the reply as the receive box shows it, and the texts
// in the controls. The same table runs on Linux against a sensor of its own for each test and
// under Wine against the sensor on a COM port (sensor_endpoint.h); a row that needs sensor options
// the COM port's sensor was not started with is skipped there. A test that changes the sensor
// changes it back.

#include "sensor_endpoint.h"
#include "sensor_log_lines.h"
#include "tool_fixture.h"
#include "wire_bytes.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using namespace co2;
using namespace co2::test;

namespace {

struct Exchange {
    QString request; // hex as the sensor logged it: "01 03 00 00 00 02 C4 0B"
    QString reply;
};

QString hexWithCrc(const char *hex)
{
    return QString::fromLatin1(withCrc(wire(hex)).toHex(' ').toUpper());
}

} // namespace

class SensorOperations : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ToolFixture> tool;
    std::unique_ptr<SensorEndpoint> sensor;

    bool startSensorAndTool(const QStringList &sensorArguments = {})
    {
        tool = std::make_unique<ToolFixture>();
        sensor = std::make_unique<SensorEndpoint>();
        if (!sensor->start(*tool, sensorArguments)) {
            qWarning("%s", qPrintable(sensor->error()));
            return false;
        }
        tool->start();
        return tool->port().PortOpen();
    }

    QWidget *control(const QString &name) { return tool->window().findChild<QWidget *>(name); }
    QString textOf(const QString &name) { return qobject_cast<QLineEdit *>(control(name))->text(); }
    void edit(const QString &name, const QString &text) { qobject_cast<QLineEdit *>(control(name))->setText(text); }

    // What the receive box shows of a reply: every byte, but of a write's echo (8 bytes, function
    // 6), whose receive event comes at its 6th byte, the bytes that had come by then.
    static bool showsReply(const QString &shown, const Exchange &seen)
    {
        const QString dump = QLatin1Char(' ') + seen.reply;
        const bool echoOfWrite = seen.request.section(QLatin1Char(' '), 1, 1) == QStringLiteral("06");
        return echoOfWrite ? shown.size() >= 6 * 3 && dump.startsWith(shown) : shown == dump;
    }

    // Clicks the button, waits for the sensor's answer and for the receive box to show it.
    Exchange exchange(const QString &button)
    {
        const qsizetype before = sensor->exchanges().size();
        tool->click(qobject_cast<QPushButton *>(control(button)));
        if (!QTest::qWaitFor([&] { return sensor->exchanges().size() > before; }, 5000))
            return {};
        const sensor::LoggedExchange logged = sensor->exchanges().at(before);
        const Exchange seen{hexOf(logged.request), hexOf(logged.reply)};
        if (!QTest::qWaitFor([&] { return showsReply(tool->window().txtState->toPlainText(), seen); }, 5000))
            return {};
        // The rest of an echo comes after its receive event; a user's next click comes later still.
        const qsizetype rest = (seen.reply.size() + 1 - tool->window().txtState->toPlainText().size()) / 3;
        if (!QTest::qWaitFor([&] { return tool->port().InBufferCount() >= rest; }, 5000))
            return {};
        return seen;
    }

private slots:
    void cleanup()
    {
        tool.reset(); // the tool lets go of the line before the sensor stops
        sensor.reset();
    }

    void operationShowsTheSensorsAnswer_data()
    {
        QTest::addColumn<QStringList>("sensorArguments");
        QTest::addColumn<QStringList>("edits"); // "control=text", made before the click
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("request");
        QTest::addColumn<QStringList>("shown"); // "control=pattern" after the reply

        QTest::newRow("单次 shows the concentration")
            << QStringList{} << QStringList{"txtDataLength=4"} << "comDoOnce" << hexWithCrc("01 03 00 00 00 04")
            << QStringList{R"(txtValue_0=^([4-9]\d\d|1\d\d\d|2000)$)", R"(txtValue_1=^\d+\.\d{3}$)",
                           R"(txtValue_3=^\d+\.\d\d$)"};
        QTest::newRow("读出 range scaling coefficient")
            << QStringList{} << QStringList{} << "cmdREADS_0" << hexWithCrc("01 03 00 04 00 01")
            << QStringList{"txtsetValue_0=^1\\.0000$"};
        QTest::newRow("读出 zero calibration") << QStringList{} << QStringList{} << "cmdREADS_1"
                                               << "01 03 00 05 00 01 94 0B" << QStringList{"txtsetValue_1=^4000$"};
        QTest::newRow("读出 display minimum") << QStringList{} << QStringList{} << "cmdREADS_2"
                                              << hexWithCrc("01 03 00 06 00 01") << QStringList{"txtsetValue_2=^300$"};
        QTest::newRow("读地址 of device 1")
            << QStringList{} << QStringList{"txtStationID=9"} << "cmdReadAdd"
            << "FA 25 02 00 00 01 99 FE" << QStringList{"txtSetID_0=^1$", "txtStationID=^1$"};
        QTest::newRow("读地址 goes to 250 whatever the device address")
            << QStringList{"--address", "17"} << QStringList{"txtStationID=9"} << "cmdReadAdd"
            << "FA 25 02 00 00 01 99 FE" << QStringList{"txtSetID_0=^17$", "txtStationID=^17$"};
        // Leaves the sensor at address 7: only for a sensor of its own (--address 1 is its default).
        QTest::newRow("执行 shows the new address from the echo")
            << QStringList{"--address", "1"} << QStringList{"txtSetID_0=1", "txtSetID_1=7"} << "cmdChangeID"
            << hexWithCrc("01 06 0B 00 00 07") << QStringList{"txtSetID_0=^7$", "txtStationID=^7$"};
        QTest::newRow("读设备信息 shows eleven characters")
            << QStringList{"--device-text", "KT-IR 2000A"} << QStringList{} << "Command2"
            << "01 26 00 00 00 05 C8 0E" << QStringList{"TXTtype=^KT-IR 2000A$"};
        QTest::newRow("读设备信息 in GBK") << QStringList{"--device-text-hex", "D6D0CEC4202020202020A3"}
                                           << QStringList{"txtStationID=1.4"} << "Command2"
                                           << "01 26 00 00 00 05 C8 0E" << QStringList{"TXTtype=^中文      \uFFFD$"};
        QTest::newRow("读设备信息 中文CO2-100 in the ANSI code page")
            << QStringList{"--device-text-hex", "D6D0CEC4434F322D313030"} << QStringList{} << "Command2"
            << "01 26 00 00 00 05 C8 0E" << QStringList{"TXTtype=^中文CO2-100$"};
    }

    void operationShowsTheSensorsAnswer()
    {
        QFETCH(QStringList, sensorArguments);
        QFETCH(QStringList, edits);
        QFETCH(QString, button);
        QFETCH(QString, request);
        QFETCH(QStringList, shown);

        if (!SensorEndpoint().offers(sensorArguments))
            QSKIP("the sensor on the COM port runs with other options");
        QVERIFY(startSensorAndTool(sensorArguments));
        for (const QString &e : edits)
            edit(e.section('=', 0, 0), e.section('=', 1));

        const Exchange seen = exchange(button);
        QCOMPARE(seen.request, request);
        QCOMPARE(tool->window().txtCommand->text(), request + QLatin1Char(' '));
        QVERIFY2(showsReply(tool->window().txtState->toPlainText(), seen),
                 qPrintable(tool->window().txtState->toPlainText()));
        for (const QString &s : shown) {
            const QString name = s.section('=', 0, 0);
            QVERIFY2(QRegularExpression(s.section('=', 1)).match(textOf(name)).hasMatch(),
                     qPrintable(name + QStringLiteral(": ") + textOf(name)));
        }
        QCOMPARE(tool->window().frontLamp(), tool->window().imgConnected);
        QVERIFY(tool->boxes.shown.isEmpty());
    }

    void writtenParameterReadsBack_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("request");
        QTest::addColumn<QString>("readBack");
        QTest::addColumn<QString>("restore");
        QTest::addColumn<QString>("restoreRequest");

        QTest::newRow("coefficient 0.2") << 0 << "0.2" << hexWithCrc("01 06 0A 04 07 D0") << "0.2000"
                                         << "1" << hexWithCrc("01 06 0A 04 27 10");
        QTest::newRow("zero calibration 4500") << 1 << "4500" << hexWithCrc("01 06 0A 05 11 94") << "4500"
                                               << "4000" << hexWithCrc("01 06 0A 05 0F A0");
        QTest::newRow("display minimum -1 is 65535") << 2 << "-1" << hexWithCrc("01 06 0A 06 FF FF") << "65535"
                                                     << "300" << hexWithCrc("01 06 0A 06 01 2C");
    }

    void writtenParameterReadsBack()
    {
        QFETCH(int, row);
        QFETCH(QString, typed);
        QFETCH(QString, request);
        QFETCH(QString, readBack);
        QFETCH(QString, restore);
        QFETCH(QString, restoreRequest);

        QVERIFY(startSensorAndTool());
        const QString box = QStringLiteral("txtsetValue_%1").arg(row);
        edit(box, typed);
        const Exchange write = exchange(QStringLiteral("cmdSet_%1").arg(row));
        QCOMPARE(write.request, request);
        QCOMPARE(write.reply, request); // the standard echo, only shown
        QCOMPARE(textOf(box), typed);

        edit(box, QString());
        exchange(QStringLiteral("cmdREADS_%1").arg(row));
        QCOMPARE(textOf(box), readBack);

        edit(box, restore);
        QCOMPARE(exchange(QStringLiteral("cmdSet_%1").arg(row)).request, restoreRequest);
    }

    void changedAddressServesTheNextRequests()
    {
        QVERIFY(startSensorAndTool());
        edit(QStringLiteral("txtSetID_1"), QStringLiteral("12.7"));
        QCOMPARE(exchange(QStringLiteral("cmdChangeID")).request, hexWithCrc("01 06 0B 00 00 0C"));
        QCOMPARE(textOf(QStringLiteral("txtStationID")), QStringLiteral("12"));

        QCOMPARE(textOf(QStringLiteral("txtSetID_0")), QStringLiteral("12"));

        const Exchange query = exchange(QStringLiteral("comDoOnce"));
        QCOMPARE(query.request, hexWithCrc("0C 03 00 00 00 02"));
        QVERIFY(query.reply.startsWith(QStringLiteral("0C 03 04")));

        edit(QStringLiteral("txtSetID_1"), QStringLiteral("1"));
        QCOMPARE(exchange(QStringLiteral("cmdChangeID")).request, hexWithCrc("0C 06 0B 00 00 01"));
        QCOMPARE(textOf(QStringLiteral("txtStationID")), QStringLiteral("1"));
    }
};

QTEST_MAIN(SensorOperations)
#include "test_sensor_operations.moc"
