/*
 * Checks the functions that turn typed text fields into a request for the sensor, or into a
 * refusal with a message. The table rows already hold the finished outcome, so the builders run
 * while the table is filled, and requestTable only compares. It looks at the refusal text first,
 * then at the complete frame with its CRC, the kind and the threshold. An empty frame column marks
 * a row as refused.
 */
#include "core/address.h"
#include "core/device_info.h"
#include "core/frame.h"
#include "core/measurement.h"
#include "core/parameters.h"
#include "core/texts.h"
#include "core_test_text.h"

#include <QTest>

using namespace co2;

Q_DECLARE_METATYPE(co2::RequestOrRefusal)

namespace {

// The frame as the send sequences put it on the line: the six bytes, then the CRC.
QString sentFrame(const Request &request)
{
    // Starts zeroed, because the CRC bytes are filled in only after the CRC of the first six has
    // been computed.
    Frame frame{};
    std::ranges::copy(request.bytes, frame.begin());
    // The 5 is the last index covered, not a length. For 01 03 00 00 00 02 the result is HiByte C4
    // and LoByte 0B, sent in that order.
    const CrcBytes crc = Crc16(frame, 5);
    frame[6] = static_cast<std::uint8_t>(crc.HiByte);
    frame[7] = crc.LoByte;
    return hexOf(frame);
}

const QString kBadStation = QString::fromUtf8(text::kBadStation);

} // namespace

class TestRequests : public QObject {
    Q_OBJECT

private slots:
    // The threshold of a register read is 5 bytes plus 2 per register: 7 for one register, 9 for
    // two, 19 for seven.
    void requestTable_data()
    {
        QTest::addColumn<RequestOrRefusal>("outcome");
        QTest::addColumn<QString>("frame"); // empty: refused
        QTest::addColumn<QString>("refusal"); // the refusal's message
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("threshold");

        const auto request = [](const char *name, const RequestOrRefusal &outcome, const char *frame, int kind,
                                int threshold) {
            QTest::newRow(name) << outcome << QString::fromLatin1(frame) << QString() << kind << threshold;
        };
        // The zeros for kind and threshold are fillers, since a refused row is never compared that
        // far.
        const auto refused = [](const char *name, const RequestOrRefusal &outcome, const QString &message) {
            QTest::newRow(name) << outcome << QString() << message << 0 << 0;
        };

        request("measurement 1 3 0 2", measurementRequest("1", "3", "0", "2"), "01 03 00 00 00 02 C4 0B", 1, 9);
        request("measurement of 7 registers", measurementRequest("1", "3", "0", "7"), "01 03 00 00 00 07 04 08", 1, 19);
        // An address too large for a byte is sent as 0, not wrapped to 300 - 256 = 44. Parameter
        // writes refuse the same address instead.
        request("measurement to device 300 sends 0", measurementRequest("300", "3", "0", "2"),
                "00 03 00 00 00 02 C5 DA", 1, 9);
        refused("measurement of 300 registers is refused by the range check", measurementRequest("1", "3", "0", "300"),
                QString::fromUtf8(text::kDataLengthOutOfRange));
        refused("measurement checks the fields first", measurementRequest("a", "3", "0", "2"), kBadStation);
        // The device address is cut to 2 here, while the device information request rounds the
        // same 2.7 to 3.
        request("measurement takes the integer part of 2.7", measurementRequest("2.7", "3", "0", "2"),
                "02 03 00 00 00 02 C4 38", 1, 9);
        // The function code is rounded, not cut: 2.6 gives 03 in the second byte.
        request("measurement rounds the function code 2.6", measurementRequest("2", "2.6", "0", "2"),
                "02 03 00 00 00 02 C4 38", 1, 9);
        request("measurement integer parts of start and count", measurementRequest("1", "3", "0.9", "2.9"),
                "01 03 00 00 00 02 C4 0B", 1, 9);
        request("parameter read of row 1", parameterReadRequest("1", "3", 1), "01 03 00 05 00 01 94 0B", 2, 7);
        request("parameter read to device 300 sends 0", parameterReadRequest("300", "3", 1), "00 03 00 05 00 01 95 DA",
                2, 7);
        // Row 0 is scaled by 10000, so 0.3 becomes 3000, or 0B B8. Row 1 sends its value unscaled,
        // which is why 3000 there gives the same two bytes.
        request("parameter write of 0.3 to row 0 sends 3000", parameterWriteRequest("1", 0, "0.3"),
                "01 06 0A 04 0B B8 CC 91", 3, 6);
        request("parameter write of 3000 to row 1", parameterWriteRequest("1", 1, "3000"), "01 06 0A 05 0B B8 9D 51", 3,
                6);
        // Ties go to the even neighbour: 0.5 gives 0 and 2.5 gives 2, where rounding half up would
        // give 1 and 3.
        request("parameter write rounds 0.5 to even", parameterWriteRequest("1", 1, "0.5"), "01 06 0A 05 00 00 9A 13",
                3, 6);
        request("parameter write rounds 2.5 to even", parameterWriteRequest("1", 1, "2.5"), "01 06 0A 05 00 02 1B D2",
                3, 6);
        // Adding 65536 to -0.4 gives 65535.6, which rounds to 65536, one more than a 16-bit
        // register holds.
        refused("parameter write of a value that rounds to 65536", parameterWriteRequest("1", 1, "-0.4"),
                QString::fromUtf8(text::kBadParameterValue));
        // Both fields are bad, so the message shows which check comes first.
        refused("parameter write checks the value before the device address", parameterWriteRequest("300", 1, "x"),
                QString::fromUtf8(text::kBadParameterValue));
        refused("parameter write to device 300", parameterWriteRequest("300", 0, "0.3"), kBadStation);
        request("address read", addressReadRequest(), "FA 25 02 00 00 01 99 FE", 5, 6);
        request("address change 1 to 2", addressChangeRequest("1", "2"), "01 06 0B 00 00 02 0A 2F", 5, 6);
        request("address change 1 to 12.7 sends 12", addressChangeRequest("1", "12.7"), "01 06 0B 00 00 0C 8B EB", 5,
                6);
        // Cutting the fraction keeps this at 249. Rounding would give 250, the address byte FA of
        // the address read.
        request("address change 1 to 249.9 sends 249", addressChangeRequest("1", "249.9"), "01 06 0B 00 00 F9 4B AC", 5,
                6);
        refused("address change from 300", addressChangeRequest("300", "2"),
                QString::fromUtf8(text::kPresentAddressOutOfRange));
        request("device information of device 1", deviceInformationRequest("1"), "01 26 00 00 00 05 C8 0E", 7, 16);
        request("device information rounds 2.7 up", deviceInformationRequest("2.7"), "03 26 00 00 00 05 C9 EC", 7, 16);
        request("device information rounds 2.5 to even", deviceInformationRequest("2.5"), "02 26 00 00 00 05 C8 3D", 7,
                16);
        request("device information rounds 3.5 to even", deviceInformationRequest("3.5"), "04 26 00 00 00 05 C8 5B", 7,
                16);
        refused("device information of letters", deviceInformationRequest("ab"), kBadStation);
        // 255.5 is a tie and rounds to the even 256, which no longer fits the address byte.
        refused("device information of device 256", deviceInformationRequest("255.5"), kBadStation);
    }
    void requestTable()
    {
        QFETCH(RequestOrRefusal, outcome);
        QFETCH(QString, frame);
        QFETCH(QString, refusal);
        QFETCH(int, kind);
        QFETCH(int, threshold);
        // Comparing the refusal first ends the slot on an unexpected one, so std::get below does
        // not throw on the wrong alternative.
        QCOMPARE(refusalOf(outcome), refusal);
        if (frame.isEmpty())
            return;
        const Request &request = std::get<Request>(outcome);
        QCOMPARE(sentFrame(request), frame);
        QCOMPARE(int{request.kind}, kind);
        QCOMPARE(int{request.threshold}, threshold);
    }

    // Byte 3 is the low half of the register address. Reads use 0x0004 and up, writes 0x0A04 and
    // up, so row 0 to 2 gives 4 to 6 in both.
    void parameterRowsAddressTheirRegisters()
    {
        for (int row = 0; row < 3; ++row) {
            QCOMPARE(std::get<Request>(parameterReadRequest("1", "3", row)).bytes[3], std::uint8_t(row + 4));
            QCOMPARE(std::get<Request>(parameterWriteRequest("1", row, "1")).bytes[3], std::uint8_t(row + 4));
        }
    }
};

QTEST_APPLESS_MAIN(TestRequests)
#include "test_requests.moc"
