#include "core/frame.h"
#include "core_test_text.h"

#include <QTest>

using namespace co2;

namespace {

// The CRC bytes of the first six bytes as they go on the line (frame bytes 6 and 7).
QString crcOfFirstSix(const std::vector<std::uint8_t> &bytes)
{
    const CrcBytes crc = Crc16(bytes, 5);
    const std::uint8_t line[] = {static_cast<std::uint8_t>(crc.HiByte), crc.LoByte};
    return hexOf(line);
}

} // namespace

class TestFrame : public QObject {
    Q_OBJECT

private slots:
    void crcOfRequests_data()
    {
        QTest::addColumn<QString>("bytes");
        QTest::addColumn<QString>("crc");

        QTest::newRow("read 1 register of device 1") << "01 03 00 00 00 01"
                                                     << "84 0A";
        QTest::newRow("read 2 registers of device 2") << "02 03 00 00 00 02"
                                                      << "C4 38";
        QTest::newRow("read 2 registers of device 1") << "01 03 00 00 00 02"
                                                      << "C4 0B";
        QTest::newRow("address read") << "FA 25 02 00 00 01"
                                      << "99 FE";
        QTest::newRow("device information of device 2") << "02 26 00 00 00 05"
                                                        << "C8 3D";
        QTest::newRow("address change 1 to 2") << "01 06 0B 00 00 02"
                                               << "0A 2F";
    }
    void crcOfRequests()
    {
        QFETCH(QString, bytes);
        QFETCH(QString, crc);
        QCOMPARE(crcOfFirstSix(bytesFromHex(bytes)), crc);
    }

    // Complete request frames produced by an independent MODBUS master: mbpoll 1.4.11 (on
    // libmodbus 3.1.6), run as "mbpoll -m rtu -b 19200 -P none -0 -1 -a <device> -r <register>
    // [-c <count>] <pty> [value]" against a pseudo-terminal whose other end recorded the bytes.
    void framesOfAnotherImplementation_data()
    {
        QTest::addColumn<QString>("frame");

        QTest::newRow("-a 1 -r 0 -c 1") << "01 03 00 00 00 01 84 0A";
        QTest::newRow("-a 2 -r 0 -c 2") << "02 03 00 00 00 02 C4 38";
        QTest::newRow("-a 1 -r 0 -c 2") << "01 03 00 00 00 02 C4 0B";
        QTest::newRow("-a 1 -r 5 -c 1") << "01 03 00 05 00 01 94 0B";
        QTest::newRow("-a 247 -r 0 -c 7") << "F7 03 00 00 00 07 10 9E";
        QTest::newRow("-a 17 -r 4 -c 1") << "11 03 00 04 00 01 C7 5B";
        QTest::newRow("-a 100 -r 6 -c 3") << "64 03 00 06 00 03 EC 3F";
        QTest::newRow("-a 247 -r 255 -c 1") << "F7 03 00 FF 00 01 A0 AC";
        QTest::newRow("-a 1 -r 2564 3000") << "01 06 0A 04 0B B8 CC 91";
        QTest::newRow("-a 1 -r 2564 10000") << "01 06 0A 04 27 10 D1 EF";
        QTest::newRow("-a 2 -r 2565 65535") << "02 06 0A 05 FF FF 9B 90";
        QTest::newRow("-a 3 -r 2566 300") << "03 06 0A 06 01 2C 6B BC";
        QTest::newRow("-a 1 -r 2816 2") << "01 06 0B 00 00 02 0A 2F";
        QTest::newRow("-a 200 -r 2816 249") << "C8 06 0B 00 00 F9 5A 35";
    }
    void framesOfAnotherImplementation()
    {
        QFETCH(QString, frame);
        const std::vector<std::uint8_t> bytes = bytesFromHex(frame);
        QCOMPARE(crcOfFirstSix(bytes), frame.right(5));
    }

    void checkValue()
    {
        const std::string digits = "123456789";
        const std::vector<std::uint8_t> bytes(digits.begin(), digits.end());
        QCOMPARE(crc16Modbus(bytes), std::uint16_t{0x4B37});
        const CrcBytes crc = Crc16(bytes, 8);
        QCOMPARE(crc.HiByte, 0x37);
        QCOMPARE(crc.LoByte, std::uint8_t{0x4B});
    }

    void noByteCoveredBelowZero()
    {
        const Frame frame{0x01, 0x03, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00};
        for (const std::int16_t j : {std::int16_t{-1}, std::int16_t{-32768}}) {
            const CrcBytes crc = Crc16(frame, j);
            QCOMPARE(crc.HiByte, 0xFF);
            QCOMPARE(crc.LoByte, std::uint8_t{0xFF});
        }
    }

    void crcBytesStayOutOfTheCrc()
    {
        Frame frame{0x01, 0x03, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00};
        const CrcBytes clean = Crc16(frame, 5);
        frame[6] = 0x5A;
        frame[7] = 0xA5;
        const CrcBytes dirty = Crc16(frame, 5);
        QCOMPARE(dirty.HiByte, clean.HiByte);
        QCOMPARE(dirty.LoByte, clean.LoByte);
        QCOMPARE(clean.HiByte, 0x84);
    }

    void hexText_data()
    {
        QTest::addColumn<int>("byte");
        QTest::addColumn<QString>("text");

        QTest::newRow("0") << 0 << "00";
        QTest::newRow("9") << 9 << "09";
        QTest::newRow("10") << 10 << "0A";
        QTest::newRow("11") << 11 << "0B";
        QTest::newRow("15") << 15 << "0F";
        QTest::newRow("16") << 16 << "10";
        QTest::newRow("255") << 255 << "FF";
    }
    void hexText()
    {
        QFETCH(int, byte);
        QFETCH(QString, text);
        QCOMPARE(qs(FormatHex(static_cast<std::uint8_t>(byte))), text);
    }

    void sendAndReceiveBoxTexts()
    {
        const Frame frame{0x01, 0x03, 0x00, 0x00, 0x00, 0x02, 0xC4, 0x0B};
        QCOMPARE(qs(echoText(frame)), QStringLiteral("01 03 00 00 00 02 C4 0B "));
        const std::uint8_t reply[] = {0x02, 0x03, 0x0A};
        QCOMPARE(qs(receiveText(reply)), QStringLiteral(" 02 03 0A"));
    }
};

QTEST_APPLESS_MAIN(TestFrame)
#include "test_frame.moc"
