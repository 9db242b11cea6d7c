#include "core/parameters.h"
#include "core/request.h"
#include "core_test_text.h"

#include <QTest>

using namespace co2;

class TestParameters : public QObject {
    Q_OBJECT

private slots:
    // The value text as the write sends it in bytes 4 and 5, or "refused".
    void writtenValue_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("bytes");

        QTest::newRow("row 0 initial 1.0000") << 0 << "1.0000"
                                              << "27 10";
        QTest::newRow("row 0 5") << 0 << "5"
                                 << "C3 50";
        QTest::newRow("row 0 5.0001") << 0 << "5.0001"
                                      << "refused";
        QTest::newRow("row 0 0") << 0 << "0"
                                 << "00 00";
        QTest::newRow("row 0 0.2") << 0 << "0.2"
                                   << "07 D0";
        QTest::newRow("row 0 -1") << 0 << "-1"
                                  << "D8 F0";
        QTest::newRow("row 0 0.3 in single precision") << 0 << "0.3"
                                                       << "0B B8";
        QTest::newRow("row 0 -6.5536 is the lowest") << 0 << "-6.5536"
                                                     << "00 00";
        QTest::newRow("row 0 -6.6 below zero after adding") << 0 << "-6.6"
                                                            << "refused";
        QTest::newRow("row 0 -0.00001 rounds to 65536") << 0 << "-0.00001"
                                                        << "refused";
        QTest::newRow("row 1 4000") << 1 << "4000"
                                    << "0F A0";
        QTest::newRow("row 1 65535") << 1 << "65535"
                                     << "FF FF";
        QTest::newRow("row 1 65536") << 1 << "65536"
                                     << "refused";
        QTest::newRow("row 1 -1") << 1 << "-1"
                                  << "FF FF";
        QTest::newRow("row 1 -65535") << 1 << "-65535"
                                      << "00 01";
        QTest::newRow("row 1 -65536") << 1 << "-65536"
                                      << "refused";
        QTest::newRow("row 1 initial 0.00") << 1 << "0.00"
                                            << "00 00";
        QTest::newRow("row 1 -0.3 rounds to 65536") << 1 << "-0.3"
                                                    << "refused";
        QTest::newRow("row 1 above 5 is no limit") << 1 << "6"
                                                   << "00 06";
        QTest::newRow("row 2 300") << 2 << "300"
                                   << "01 2C";
        QTest::newRow("row 2 2.5 to even") << 2 << "2.5"
                                           << "00 02";
        QTest::newRow("row 2 3.5 to even") << 2 << "3.5"
                                           << "00 04";
        QTest::newRow("row 2 letters") << 2 << "abc"
                                       << "refused";
        QTest::newRow("row 2 empty") << 2 << ""
                                     << "refused";
        QTest::newRow("row 2 huge") << 2 << "1e300"
                                    << "refused";
    }
    void writtenValue()
    {
        QFETCH(int, row);
        QFETCH(QString, text);
        QFETCH(QString, bytes);
        const RequestOrRefusal write = parameterWriteRequest("1", row, text.toStdString());
        if (bytes == QLatin1String("refused")) {
            QCOMPARE(refusalOf(write), QStringLiteral("你输入的值有误!"));
            return;
        }
        QVERIFY(std::holds_alternative<Request>(write));
        const Request &request = std::get<Request>(write);
        QCOMPARE(hexOf(std::span(request.bytes).subspan(4)), bytes);
    }

    void decoder_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");

        QTest::newRow("27 10 in row 0") << "01 03 02 27 10 00 00" << 0 << "1.0000";
        QTest::newRow("07 D0 in row 0") << "01 03 02 07 D0 00 00" << 0 << "0.2000";
        QTest::newRow("FF FF in row 0") << "01 03 02 FF FF 00 00" << 0 << "6.5535";
        QTest::newRow("FF FF in row 1") << "01 03 02 FF FF 00 00" << 1 << "65535";
        QTest::newRow("FF FF in row 2") << "01 03 02 FF FF 00 00" << 2 << "65535";
        QTest::newRow("0F A0 in row 1") << "01 03 02 0F A0 00 00" << 1 << "4000";
        QTest::newRow("12 in row 0 as a number") << "01 03 02 00 0C 00 00" << 0 << "0.0012";
        QTest::newRow("12 in row 1 as a number") << "01 03 02 00 0C 00 00" << 1 << "12";
        QTest::newRow("15 in row 2 as a number") << "01 03 02 00 0F 00 00" << 2 << "15";
        QTest::newRow("byte count and CRC ignored") << "09 04 07 01 2C" << 2 << "300";
        QTest::newRow("register value missing") << "01 03 02 01" << 1 << "<none>";
        QTest::newRow("row 3 does not exist") << "01 03 02 01 2C 00 00" << 3 << "<none>";
    }
    void decoder()
    {
        QFETCH(QString, reply);
        QFETCH(int, row);
        QFETCH(QString, text);
        QCOMPARE(qs(decodeParameter(bytesFromHex(reply), row)), text);
    }
};

QTEST_APPLESS_MAIN(TestParameters)
#include "test_parameters.moc"
