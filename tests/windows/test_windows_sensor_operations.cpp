// The Windows build end to end under Wine: the real window and the Win32 serial layer on COM5,
// the Linux virtual sensor on the other end (address 1, device text 中文CO2-100 in code page
// 936). Buttons are clicked; each request is checked as the sensor received it, the reply as the
// receive box shows it, and the texts in the controls. The sensor keeps what is written, so
// every test leaves it as it found it.

#include "sensor_on_com.h"
#include "tool_fixture.h"
#include "wire_bytes.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace co2;
using namespace co2::test;

namespace {

// Takes a frame without its checksum and gives the text form used for logged frames: upper-case
// byte pairs parted by spaces. "01 03 00 05 00 01" becomes "01 03 00 05 00 01 94 0B".
QString hexWithCrc(const char *hex)
{
    return QString::fromLatin1(withCrc(wire(hex)).toHex(' ').toUpper());
}

} // namespace

// Each test, and each data row, gets a new window, while the sensor behind it stays the same. A
// test fills in controls by object name, sends through exchange(), then compares the logged frames
// and the texts in the controls.
class WindowsSensorOperations : public QObject {
    Q_OBJECT

private:
    // Lives from init() to cleanup(), so the helpers below may be used only between the two.
    std::unique_ptr<ToolFixture> tool;

    QWidget *control(const QString &name) { return tool->window().findChild<QWidget *>(name); }
    // The name must be that of a QLineEdit in the window; edit() needs the same.
    QString textOf(const QString &name) { return qobject_cast<QLineEdit *>(control(name))->text(); }
    void edit(const QString &name, const QString &text) { qobject_cast<QLineEdit *>(control(name))->setText(text); }

    // Clicks the button, waits for the sensor's answer and for the receive box to show it; checks
    // the send box and that no message box came up.
    Exchange exchange(const QString &button)
    {
        // Taken before the click, the count is also the index of the exchange the click causes:
        // with 4 logged, the wait is for a fifth, read by at(4).
        const qsizetype before = SensorOnCom::exchanges().size();
        tool->click(qobject_cast<QPushButton *>(control(button)));
        // The wait runs the event loop, so the window and port keep working. On failure an empty
        // Exchange is returned, which matches no expected request and so fails the caller's
        // comparison; QVERIFY cannot be used in a function that returns a value.
        if (!QTest::qWaitFor([&] { return SensorOnCom::exchanges().size() > before; }, 5000))
            return {};
        const Exchange seen = SensorOnCom::exchanges().at(before);
        const QString dump = QLatin1Char(' ') + seen.reply;
        // The sensor may log the exchange before the window has handled the reply, so the box is
        // awaited separately. It shows a space before the reply, while the send box has one after
        // the request.
        if (!QTest::qWaitFor([&] { return tool->window().txtState->toPlainText() == dump; }, 5000))
            return {};
        if (tool->window().txtCommand->text() != seen.request + QLatin1Char(' ') || !tool->boxes.shown.isEmpty())
            return {};
        return seen;
    }

private slots:
    // If this check fails, Qt Test runs none of the tests.
    void initTestCase() { QVERIFY2(SensorOnCom::port() > 0, "run by scripts/windows-test.sh"); }

    void init()
    {
        // The settings file has to be there before start(), which is expected to leave the port
        // open.
        tool = std::make_unique<ToolFixture>();
        tool->writeCommSet(QByteArray::number(SensorOnCom::port()) + ",19200\r\n");
        tool->start();
        QVERIFY(tool->port().PortOpen());
    }

    // Destroys this window before the next init() opens a window on the same COM port.
    void cleanup() { tool.reset(); }

    void measurementShowsTheConcentration()
    {
        // The typed 4 becomes the register count at the end of the request, 00 04.
        edit(QStringLiteral("txtDataLength"), QStringLiteral("4"));
        QCOMPARE(exchange(QStringLiteral("comDoOnce")).request, hexWithCrc("01 03 00 00 00 04"));
        // Accepts whole numbers from 400 to 2000: 400 to 999, 1000 to 1999, or 2000 itself. The
        // reading varies, so the next two checks look only at the number of decimals.
        QVERIFY(QRegularExpression(QStringLiteral(R"(^([4-9]\d\d|1\d\d\d|2000)$)")).match(textOf("txtValue_0")).hasMatch());
        QVERIFY(QRegularExpression(QStringLiteral(R"(^\d+\.\d{3}$)")).match(textOf("txtValue_1")).hasMatch());
        QVERIFY(QRegularExpression(QStringLiteral(R"(^\d+\.\d\d$)")).match(textOf("txtValue_3")).hasMatch());
        QCOMPARE(tool->window().frontLamp(), tool->window().imgConnected);
    }

    void parameterReads_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("request");
        QTest::addColumn<QString>("shown");
        // Row n reads the single register 4 + n. These are the sensor's resting values, the same
        // ones writtenParameterReadsBack() puts back.
        QTest::newRow("range scaling coefficient") << 0 << hexWithCrc("01 03 00 04 00 01") << "1.0000";
        QTest::newRow("zero calibration") << 1 << QStringLiteral("01 03 00 05 00 01 94 0B") << "4000";
        QTest::newRow("display minimum") << 2 << hexWithCrc("01 03 00 06 00 01") << "300";
    }

    void parameterReads()
    {
        QFETCH(int, row);
        QFETCH(QString, request);
        QFETCH(QString, shown);
        QCOMPARE(exchange(QStringLiteral("cmdREADS_%1").arg(row)).request, request);
        QCOMPARE(textOf(QStringLiteral("txtsetValue_%1").arg(row)), shown);
    }

    void writtenParameterReadsBack_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("request");
        QTest::addColumn<QString>("readBack");
        QTest::addColumn<QString>("restore");
        QTest::addColumn<QString>("restoreRequest");
        // Writes go to 0A04 to 0A06, though reads use 0004 to 0006. The coefficient travels
        // multiplied by 10000: 0.2 is 2000, or 07 D0, and 1 is 10000, or 27 10. The other two go
        // as whole numbers: 4500 is 11 94.
        QTest::newRow("coefficient 0.2") << 0 << "0.2" << hexWithCrc("01 06 0A 04 07 D0") << "0.2000"
                                         << "1" << hexWithCrc("01 06 0A 04 27 10");
        QTest::newRow("zero calibration 4500") << 1 << "4500" << hexWithCrc("01 06 0A 05 11 94") << "4500"
                                               << "4000" << hexWithCrc("01 06 0A 05 0F A0");
        // A negative number is sent as its 16-bit pattern, FF FF for -1, and the register is shown
        // unsigned when read back.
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
        const QString box = QStringLiteral("txtsetValue_%1").arg(row);
        const QString write = QStringLiteral("cmdSet_%1").arg(row);
        const QString read = QStringLiteral("cmdREADS_%1").arg(row);

        edit(box, typed);
        const Exchange written = exchange(write);
        QCOMPARE(written.request, request);
        QCOMPARE(written.reply, request); // the echo
        // Emptied so that the text compared below can come only from the sensor's reply, not from
        // what was typed.
        edit(box, QString());
        exchange(read);
        QCOMPARE(textOf(box), readBack);

        edit(box, restore);
        QCOMPARE(exchange(write).request, restoreRequest);
    }

    void addressReadGoesToTheBroadcastAddress()
    {
        // The sensor is at 1, so 9 is wrong on purpose: the request must start with FA whatever
        // this box holds, and the reply must replace the 9.
        edit(QStringLiteral("txtStationID"), QStringLiteral("9"));
        QCOMPARE(exchange(QStringLiteral("cmdReadAdd")).request, QStringLiteral("FA 25 02 00 00 01 99 FE"));
        QCOMPARE(textOf(QStringLiteral("txtSetID_0")), QStringLiteral("1"));
        QCOMPARE(textOf(QStringLiteral("txtStationID")), QStringLiteral("1"));
    }

    void deviceInformationInTheAnsiCodePage()
    {
        QCOMPARE(exchange(QStringLiteral("Command2")).request, QStringLiteral("01 26 00 00 00 05 C8 0E"));
        // The Chinese characters make this a test of the decoding, since the same bytes read as
        // UTF-8 or Latin-1 would give another text.
        QCOMPARE(textOf(QStringLiteral("TXTtype")), QStringLiteral("中文CO2-100"));
    }

    void changedAddressServesTheNextRequests()
    {
        edit(QStringLiteral("txtSetID_1"), QStringLiteral("7"));
        // The change still goes to the old address 1; the new one is the last data byte. From here
        // on the sensor answers at 7.
        QCOMPARE(exchange(QStringLiteral("cmdChangeID")).request, hexWithCrc("01 06 0B 00 00 07"));
        QCOMPARE(textOf(QStringLiteral("txtStationID")), QStringLiteral("7"));
        const Exchange query = exchange(QStringLiteral("comDoOnce"));
        QCOMPARE(query.request, hexWithCrc("07 03 00 00 00 02"));
        // Address 7, function 03 and 4 data bytes, which are the two registers asked for.
        QVERIFY(query.reply.startsWith(QStringLiteral("07 03 04")));

        // Back to address 1, which the other tests expect. This request has to go to 7, so the
        // current address is filled in as well as the new one.
        edit(QStringLiteral("txtSetID_0"), QStringLiteral("7"));
        edit(QStringLiteral("txtSetID_1"), QStringLiteral("1"));
        QCOMPARE(exchange(QStringLiteral("cmdChangeID")).request, hexWithCrc("07 06 0B 00 00 01"));
        QCOMPARE(textOf(QStringLiteral("txtStationID")), QStringLiteral("1"));
    }
};

QTEST_MAIN(WindowsSensorOperations)
#include "test_windows_sensor_operations.moc"
