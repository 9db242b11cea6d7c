#include "modbus/frame.h"
#include "modbus/requests.h"
#include "core_test_text.h"

#include <QTest>

using namespace co2;

Q_DECLARE_METATYPE(co2::Request)

namespace {

// Bytes 0 to 5 with "--" for a byte that could not be formed.
QString formedBytes(const Request& request)
{
    QStringList parts;
    for (const std::optional<std::uint8_t>& b : request.bytes)
        parts << (b ? hexOf(std::span(&*b, 1)) : QStringLiteral("--"));
    return parts.join(QLatin1Char(' '));
}

// The frame as GuardedSend puts it on the line: an unformed byte as 0, then the CRC.
QString sentFrame(const Request& request)
{
    Frame frame{};
    for (std::size_t i = 0; i < request.bytes.size(); ++i)
        frame[i] = request.bytes[i].value_or(0);
    const CrcBytes crc = Crc16(frame, 5);
    frame[6] = static_cast<std::uint8_t>(crc.HiByte);
    frame[7] = crc.LoByte;
    return hexOf(frame);
}

} // namespace

class TestRequests : public QObject {
    Q_OBJECT

private slots:
    void requestTable_data()
    {
        QTest::addColumn<Request>("request");
        QTest::addColumn<QString>("bytes");
        QTest::addColumn<QString>("frame");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("threshold");

        QTest::newRow("measurement 1 3 0 2")
            << measurementQuery("1", "3", "0", "2") << "01 03 00 00 00 02" << "01 03 00 00 00 02 C4 0B" << 1 << 9;
        QTest::newRow("measurement of 7 registers")
            << measurementQuery("1", "3", "0", "7") << "01 03 00 00 00 07" << "01 03 00 00 00 07 04 08" << 1 << 19;
        QTest::newRow("measurement to device 300 sends 0")
            << measurementQuery("300", "3", "0", "2") << "-- 03 00 00 00 02" << "00 03 00 00 00 02 C5 DA" << 1 << 9;
        QTest::newRow("measurement with unformed count waits for 5")
            << measurementQuery("1", "3", "0", "300") << "01 03 00 00 00 --" << "01 03 00 00 00 00 45 CA" << 1 << 5;
        QTest::newRow("measurement takes the integer part of 2.7")
            << measurementQuery("2.7", "3", "0", "2") << "02 03 00 00 00 02" << "02 03 00 00 00 02 C4 38" << 1 << 9;
        QTest::newRow("measurement rounds the function code 2.6")
            << measurementQuery("2", "2.6", "0", "2") << "02 03 00 00 00 02" << "02 03 00 00 00 02 C4 38" << 1 << 9;
        QTest::newRow("measurement integer parts of start and count")
            << measurementQuery("1", "3", "0.9", "2.9") << "01 03 00 00 00 02" << "01 03 00 00 00 02 C4 0B" << 1 << 9;
        QTest::newRow("parameter read of row 1")
            << parameterRead("1", "3", 1) << "01 03 00 05 00 01" << "01 03 00 05 00 01 94 0B" << 2 << 7;
        QTest::newRow("parameter write of 3000 to row 0")
            << parameterWrite("1", 0, 3000.0f) << "01 06 0A 04 0B B8" << "01 06 0A 04 0B B8 CC 91" << 3 << 6;
        QTest::newRow("parameter write rounds 0.5 to even")
            << parameterWrite("1", 0, 0.5f) << "01 06 0A 04 00 00" << "01 06 0A 04 00 00 CB D3" << 3 << 6;
        QTest::newRow("parameter write of 65536 has no high byte")
            << parameterWrite("1", 0, 65536.0f) << "01 06 0A 04 -- 00" << "01 06 0A 04 00 00 CB D3" << 3 << 6;
        QTest::newRow("parameter write of -1 has no low byte")
            << parameterWrite("1", 0, -1.0f) << "01 06 0A 04 00 --" << "01 06 0A 04 00 00 CB D3" << 3 << 6;
        QTest::newRow("parameter write to device 300")
            << parameterWrite("300", 0, 3000.0f) << "-- 06 0A 04 0B B8" << "00 06 0A 04 0B B8 CD 40" << 3 << 6;
        QTest::newRow("address read")
            << addressRead() << "FA 25 02 00 00 01" << "FA 25 02 00 00 01 99 FE" << 5 << 6;
        QTest::newRow("address change 1 to 2")
            << addressChange("1", "2") << "01 06 0B 00 00 02" << "01 06 0B 00 00 02 0A 2F" << 5 << 6;
        QTest::newRow("address change 1 to 12.7 sends 12")
            << addressChange("1", "12.7") << "01 06 0B 00 00 0C" << "01 06 0B 00 00 0C 8B EB" << 5 << 6;
        QTest::newRow("address change 1 to 249.9 sends 249")
            << addressChange("1", "249.9") << "01 06 0B 00 00 F9" << "01 06 0B 00 00 F9 4B AC" << 5 << 6;
        QTest::newRow("address change from 300")
            << addressChange("300", "2") << "-- 06 0B 00 00 02" << "00 06 0B 00 00 02 0B FE" << 5 << 6;
        QTest::newRow("device information of device 1")
            << deviceInformation("1") << "01 26 00 00 00 05" << "01 26 00 00 00 05 C8 0E" << 7 << 16;
        QTest::newRow("device information rounds 2.7 up")
            << deviceInformation("2.7") << "03 26 00 00 00 05" << "03 26 00 00 00 05 C9 EC" << 7 << 16;
        QTest::newRow("device information rounds 2.5 to even")
            << deviceInformation("2.5") << "02 26 00 00 00 05" << "02 26 00 00 00 05 C8 3D" << 7 << 16;
        QTest::newRow("device information rounds 3.5 to even")
            << deviceInformation("3.5") << "04 26 00 00 00 05" << "04 26 00 00 00 05 C8 5B" << 7 << 16;
        QTest::newRow("device information of letters")
            << deviceInformation("ab") << "-- 26 00 00 00 05" << "00 26 00 00 00 05 C9 DF" << 7 << 16;
    }
    void requestTable()
    {
        QFETCH(Request, request);
        QFETCH(QString, bytes);
        QFETCH(QString, frame);
        QFETCH(int, kind);
        QFETCH(int, threshold);
        QCOMPARE(formedBytes(request), bytes);
        QCOMPARE(request.complete(), !bytes.contains(QLatin1String("--")));
        QCOMPARE(sentFrame(request), frame);
        QCOMPARE(int{request.kind}, kind);
        QCOMPARE(int{request.threshold}, threshold);
    }

    void parameterRowsAddressTheirRegisters()
    {
        for (int row = 0; row < 3; ++row) {
            QCOMPARE(parameterRead("1", "3", row).bytes[3], std::optional<std::uint8_t>(row + 4));
            QCOMPARE(parameterWrite("1", row, 1.0f).bytes[3], std::optional<std::uint8_t>(row + 4));
        }
    }
};

QTEST_APPLESS_MAIN(TestRequests)
#include "test_requests.moc"
