/*
 * Checks the small text that keeps a serial port number and its rate, in both directions. Writing
 * gives one strict form, "port,rate" with a CR LF. Reading is more lenient: it accepts blanks,
 * either separator and anything after the second field, but gives nothing when one of the two
 * numbers is missing or does not fit.
 */
#include "core/comm_set.h"
#include "core_test_text.h"

#include <QTest>

using namespace co2;

class TestCommSet : public QObject {
    Q_OBJECT

private slots:
    void format()
    {
        const std::string line = formatCommSet(4, 19200);
        // "4,19200" as ASCII, then 0D 0A. Comparing bytes pins the line end, which printed text
        // would hide.
        const std::uint8_t expected[] = {0x34, 0x2C, 0x31, 0x39, 0x32, 0x30, 0x30, 0x0D, 0x0A};
        QCOMPARE(hexOf(std::span(reinterpret_cast<const std::uint8_t *>(line.data()), line.size())), hexOf(expected));
        QCOMPARE(qs(formatCommSet(2, 9600)), QStringLiteral("2,9600\r\n"));
        QCOMPARE(qs(formatCommSet(16, 0)), QStringLiteral("16,0\r\n"));
    }

    void parse_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("setting"); // "port,rate" or "<none>"

        QTest::newRow("COM4 at 19200") << QByteArray("4,19200\r\n") << "4,19200";
        // Rate 0 is read like any other number; whether it can be used is left to the caller.
        QTest::newRow("rate 0 kept for the caller") << QByteArray("4,0\r\n") << "4,0";
        QTest::newRow("no line end") << QByteArray("3,9600") << "3,9600";
        QTest::newRow("written by hand with blanks") << QByteArray(" 5 , 4800 \r\n") << "5,4800";
        // A line end separates fields just as a comma does.
        QTest::newRow("fields on two lines") << QByteArray("6\r\n2400\r\n") << "6,2400";
        QTest::newRow("trailing fields ignored") << QByteArray("4,19200,7,junk\r\n") << "4,19200";
        QTest::newRow("trailing lines ignored") << QByteArray("4,19200\r\nwhatever\r\n") << "4,19200";
        QTest::newRow("port above 16 is read") << QByteArray("17,9600\r\n") << "17,9600";
        QTest::newRow("only 0") << QByteArray("0") << "<none>";
        QTest::newRow("empty file") << QByteArray("") << "<none>";
        QTest::newRow("missing second field") << QByteArray("4,\r\n") << "<none>";
        QTest::newRow("one field and a line end") << QByteArray("4\r\n") << "<none>";
        // The limit is that of a signed 16-bit number, 32767, so 38400 fails although it is a
        // usual serial rate.
        QTest::newRow("rate above 16 bits") << QByteArray("4,38400\r\n") << "<none>";
        QTest::newRow("port above 16 bits") << QByteArray("40000,9600\r\n") << "<none>";
        // The reader checks the width of the numbers and not their sense: even a negative port
        // gets through.
        QTest::newRow("16-bit borders") << QByteArray("-32768,32767\r\n") << "-32768,32767";
        QTest::newRow("garbage") << QByteArray("\x01\x02\xff,abc") << "<none>";
        QTest::newRow("letters in the rate") << QByteArray("4,fast\r\n") << "<none>";
    }
    void parse()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, setting);
        // The size is passed along so that the view covers the exact content and does not depend
        // on a terminating zero.
        const std::optional<CommSetting> parsed = parseCommSet(std::string_view(content.constData(), content.size()));
        QCOMPARE(parsed ? QStringLiteral("%1,%2").arg(parsed->port).arg(parsed->rate) : QStringLiteral("<none>"),
                 setting);
    }
};

QTEST_APPLESS_MAIN(TestCommSet)
#include "test_comm_set.moc"
