// Whatever is typed into a text box of the window: each handler that reads the box answers with
// its message or its refusal, or sends exactly the frame the conversions give; never a crash, never
// a frame with other bytes. The tool runs whole on a fake facility with COM4 open.

#include "fake_serial_facility.h"
#include "tool_fixture.h"
#include "wire_bytes.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace co2;
using namespace co2::test;

namespace {

// How a handler takes a text, by what the text reads as.
struct Outcomes {
    const char *box;
    const char *button;
    // Each: the message box text (empty: none) and bytes 0 to 5 of the frame sent (empty: none).
    std::pair<const char *, const char *> notNumeric, huge, zero, five;
};

const char *const stationMessage = "你输入的设备地址格式有误!";
const char *const valueMessage = "你输入的值有误!";

// With the other boxes at their texts after start-up: station 1, function 3, start 0, count 2,
// values 1.0000, 0.00 and 1, addresses 1 and 1.
const Outcomes handlers[] = {
    {"txtStationID",
     "comDoOnce",
     {stationMessage, ""},
     {"", "00 03 00 00 00 02"},
     {"", "00 03 00 00 00 02"},
     {"", "05 03 00 00 00 02"}},
    // The parameter read tests nothing first: an unformed byte goes out as 0.
    {"txtStationID",
     "cmdREADS(0)",
     {"", "00 03 00 04 00 01"},
     {"", "00 03 00 04 00 01"},
     {"", "00 03 00 04 00 01"},
     {"", "05 03 00 04 00 01"}},
    {"txtStationID",
     "cmdSet(1)",
     {stationMessage, ""},
     {stationMessage, ""},
     {"", "00 06 0A 05 00 00"},
     {"", "05 06 0A 05 00 00"}},
    {"txtStationID",
     "Command2",
     {stationMessage, ""},
     {stationMessage, ""},
     {"", "00 26 00 00 00 05"},
     {"", "05 26 00 00 00 05"}},
    {"txtFunID",
     "comDoOnce",
     {"你输入的功能码格式有误!", ""},
     {"", "01 00 00 00 00 02"},
     {"", "01 00 00 00 00 02"},
     {"", "01 05 00 00 00 02"}},
    {"txtFunID",
     "cmdREADS(0)",
     {"", "01 00 00 04 00 01"},
     {"", "01 00 00 04 00 01"},
     {"", "01 00 00 04 00 01"},
     {"", "01 05 00 04 00 01"}},
    {"txtStartID",
     "comDoOnce",
     {"你输入的起始地址格式有误!", ""},
     {"", "01 03 00 00 00 02"},
     {"", "01 03 00 00 00 02"},
     {"", "01 03 00 05 00 02"}},
    {"txtDataLength",
     "comDoOnce",
     {"你输入的数据长度格式有误!", ""},
     {"你输入的数据长度格式有误,正确的值应该为1-7!", ""},
     {"你输入的数据长度格式有误,正确的值应该为1-7!", ""},
     {"", "01 03 00 00 00 05"}},
    {"txtTimerSet",
     "cmdOneM",
     {"你输入的定时时长格式有误，应该为数字，值范围为100-60000!", ""},
     {"你输入的定时时长格式有误，应该为数字，值范围为50-60000!", ""},
     {"你输入的定时时长格式有误，应该为数字，值范围为50-60000!", ""},
     {"你输入的定时时长格式有误，应该为数字，值范围为50-60000!", ""}},
    {"txtsetValue(0)",
     "cmdSet(0)",
     {valueMessage, ""},
     {valueMessage, ""},
     {"", "01 06 0A 04 00 00"},
     {"", "01 06 0A 04 C3 50"}},
    {"txtsetValue(1)",
     "cmdSet(1)",
     {valueMessage, ""},
     {valueMessage, ""},
     {"", "01 06 0A 05 00 00"},
     {"", "01 06 0A 05 00 05"}},
    {"txtsetValue(2)",
     "cmdSet(2)",
     {valueMessage, ""},
     {valueMessage, ""},
     {"", "01 06 0A 06 00 00"},
     {"", "01 06 0A 06 00 05"}},
    {"txtSetID(0)",
     "cmdChangeID",
     {"你输入的原设备地址格式有误!", ""},
     {"你输入的原设备地址有误，正确值范围为0-255!", ""},
     {"", "00 06 0B 00 00 01"},
     {"", "05 06 0B 00 00 01"}},
    {"txtSetID(1)",
     "cmdChangeID",
     {"你输入的目标设备地址格式有误!", ""},
     {"请指定正确的设备地址，正确值范围为1-249!", ""},
     {"", "01 06 0B 00 00 00"},
     {"", "01 06 0B 00 00 05"}},
};

QString megabyte(QChar c)
{
    return QString(1 << 20, c);
}

// The texts tried, by what they read as.
const QList<std::pair<const char *, QString>> notNumericTexts = {
    {"empty", QString()},
    {"blanks", QStringLiteral(" \t  ")},
    {"plus alone", QStringLiteral("+")},
    {"minus alone", QStringLiteral("-")},
    {"beyond the largest double", QStringLiteral("1e309")},
    {"NaN", QStringLiteral("NaN")},
    {"Infinity", QStringLiteral("Infinity")},
    {"hex literal", QStringLiteral("&H10")},
    {"full-width digits", QStringLiteral("１２")},
    {"Arabic-Indic digit", QStringLiteral("٣")},
    {"sign between blanks and digits", QStringLiteral("- 5")},
    {"1 MB of digits", megabyte(QLatin1Char('9'))},
    {"1 MB of letters", megabyte(QLatin1Char('x'))},
};
const QList<std::pair<const char *, QString>> hugeTexts = {
    {"40 digits", QStringLiteral("1234567890123456789012345678901234567890")},
};
const QList<std::pair<const char *, QString>> zeroTexts = {
    {"below the smallest double", QStringLiteral("1e-400")},
    {"minus zero", QStringLiteral("-0")},
};
const QList<std::pair<const char *, QString>> fiveTexts = {
    {"blanks around", QStringLiteral("\t 5 ")},
    // A line box holds at most 32767 characters: the rest of a 1 MB text never reaches a handler.
    {"blanks, 5 and 1 MB of blanks", QStringLiteral("  5") + megabyte(QLatin1Char(' '))},
};

QLineEdit *boxNamed(frmMain &w, const QString &name)
{
    if (name == QLatin1String("txtStationID"))
        return w.txtStationID;
    if (name == QLatin1String("txtFunID"))
        return w.txtFunID;
    if (name == QLatin1String("txtStartID"))
        return w.txtStartID;
    if (name == QLatin1String("txtDataLength"))
        return w.txtDataLength;
    if (name == QLatin1String("txtTimerSet"))
        return w.txtTimerSet;
    const int row = name.section(QLatin1Char('('), 1).chopped(1).toInt();
    return name.startsWith(QLatin1String("txtsetValue")) ? w.txtsetValue(row) : w.txtSetID(row);
}

QPushButton *buttonNamed(frmMain &w, const QString &name)
{
    if (name == QLatin1String("comDoOnce"))
        return w.comDoOnce;
    if (name == QLatin1String("cmdOneM"))
        return w.cmdOneM;
    if (name == QLatin1String("Command2"))
        return w.Command2;
    if (name == QLatin1String("cmdChangeID"))
        return w.cmdChangeID;
    const int row = name.section(QLatin1Char('('), 1).chopped(1).toInt();
    return name.startsWith(QLatin1String("cmdREADS")) ? w.cmdREADS(row) : w.cmdSet(row);
}

} // namespace

class BadInput : public QObject {
    Q_OBJECT

private slots:
    void everyBoxEveryText_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QByteArray>("frame");
        for (const Outcomes &handler : handlers) {
            const auto rows = [&](const QList<std::pair<const char *, QString>> &texts,
                                  std::pair<const char *, const char *> outcome) {
                for (const auto &[name, text] : texts)
                    QTest::addRow("%s %s: %s", handler.box, handler.button, name)
                        << QString::fromLatin1(handler.box) << QString::fromLatin1(handler.button) << text
                        << QString::fromUtf8(outcome.first)
                        << (*outcome.second ? withCrc(wire(outcome.second)) : QByteArray());
            };
            rows(notNumericTexts, handler.notNumeric);
            rows(hugeTexts, handler.huge);
            rows(zeroTexts, handler.zero);
            rows(fiveTexts, handler.five);
        }
    }

    void everyBoxEveryText()
    {
        QFETCH(QString, box);
        QFETCH(QString, button);
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(QByteArray, frame);

        ToolFixture tool;
        tool.writeCommSet("4,19200\r\n");
        auto facility = std::make_unique<FakeSerialFacility>();
        FakeSerialFacility &port = *facility;
        tool.start(std::move(facility));
        QVERIFY(port.PortOpen());
        frmMain &w = tool.window();

        boxNamed(w, box)->setText(text);
        tool.click(buttonNamed(w, button));

        QCOMPARE(tool.boxes.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(port.sent, frame.isEmpty() ? QList<QByteArray>() : QList<QByteArray>{frame});
        if (!frame.isEmpty())
            QCOMPARE(w.txtCommand->text(), echoOf(frame));
        // A refused interval leaves the timer off: no tick sends anything later.
        if (button == QLatin1String("cmdOneM"))
            QVERIFY(!w.Timer2->isTicking());
        // The box keeps what it took of the text.
        QLineEdit *typedInto = boxNamed(w, box);
        QCOMPARE(typedInto->text(), text.left(typedInto->maxLength()));
    }
};

QTEST_MAIN(BadInput)
#include "test_bad_input.moc"
