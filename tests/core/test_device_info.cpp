/*
 * Checks the cutting of the device text out of a reply. The text is taken by fixed position, bytes
 * 3 to 13, with no trimming and no conversion, and a reply too short to hold all eleven bytes
 * gives nothing.
 */
#include "core/device_info.h"
#include "core_test_text.h"

#include <QTest>

using namespace co2;

class TestDeviceInfo : public QObject {
    Q_OBJECT

private slots:
    void textBytes_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("text"); // bytes 3 to 13, or "<none>"

        // Bytes 3 to 13 are "KT4819P-V14".
        QTest::newRow("16 bytes") << "01 26 0A 4B 54 34 38 31 39 50 2D 56 31 34 AA BB"
                                  << "4B 54 34 38 31 39 50 2D 56 31 34";
        QTest::newRow("20 bytes use only 3 to 13") << "01 26 0A 4B 54 34 38 31 39 50 2D 56 31 34 AA BB CC DD EE FF"
                                                   << "4B 54 34 38 31 39 50 2D 56 31 34";
        // Zero bytes neither end the text nor get dropped.
        QTest::newRow("zero bytes and spaces kept") << "01 26 0A 41 20 00 00 00 00 00 00 00 00 20 00 00"
                                                    << "41 20 00 00 00 00 00 00 00 00 20";
        // The shortest reply that works: the last byte needed has index 13. No CRC has to follow
        // it.
        QTest::newRow("exactly 14 bytes") << "01 26 0A 4B 54 34 38 31 39 50 2D 56 31 34"
                                          << "4B 54 34 38 31 39 50 2D 56 31 34";
        // One byte too few gives no text at all instead of a shortened one.
        QTest::newRow("13 bytes") << "01 26 0A 4B 54 34 38 31 39 50 2D 56 31"
                                  << "<none>";
        QTest::newRow("nothing") << ""
                                 << "<none>";
    }
    void textBytes()
    {
        QFETCH(QString, reply);
        QFETCH(QString, text);
        const std::optional<DeviceTextBytes> bytes = deviceTextBytes(bytesFromHex(reply));
        QCOMPARE(bytes ? hexOf(*bytes) : QStringLiteral("<none>"), text);
    }
};

QTEST_APPLESS_MAIN(TestDeviceInfo)
#include "test_device_info.moc"
