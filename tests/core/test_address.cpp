#include "core/address.h"
#include "core_test_text.h"

#include <QTest>

using namespace co2;

namespace {

// Compared character for character with the refusal's message, so a change of wording or
// punctuation there must be made here too.
const QString kPresentFormat = QStringLiteral("你输入的原设备地址格式有误!");
const QString kTargetFormat = QStringLiteral("你输入的目标设备地址格式有误!");
const QString kTargetRange = QStringLiteral("请指定正确的设备地址，正确值范围为1-249!");
const QString kPresentRange = QStringLiteral("你输入的原设备地址有误，正确值范围为0-255!");

} // namespace

class TestAddress : public QObject {
    Q_OBJECT

private slots:
    void changeChecks_data()
    {
        QTest::addColumn<QString>("present");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("message"); // empty: the change is sent

        QTest::newRow("1 to 2") << "1"
                                << "2"
                                << "";
        QTest::newRow("1 to 249") << "1"
                                  << "249"
                                  << "";
        // Only the integer part is judged: 249.9 counts as 249 and passes.
        QTest::newRow("1 to 249.9") << "1"
                                    << "249.9"
                                    << "";
        QTest::newRow("1 to 250") << "1"
                                  << "250" << kTargetRange;
        // Zero is accepted although the refusal's text names 1-249.
        QTest::newRow("1 to 0 has no lower bound") << "1"
                                                   << "0"
                                                   << "";
        // The present address's format is checked first, and one message is returned, not two.
        QTest::newRow("letters in both: only the present address") << "ab"
                                                                   << "cd" << kPresentFormat;
        QTest::newRow("target letters") << "1"
                                        << "cd" << kTargetFormat;
        QTest::newRow("target empty") << "1"
                                      << "" << kTargetFormat;
        QTest::newRow("present 300") << "300"
                                     << "2" << kPresentRange;
        QTest::newRow("present -1") << "-1"
                                    << "2" << kPresentRange;
        QTest::newRow("present 255.9") << "255.9"
                                       << "2"
                                       << "";
        // Both are out of range, yet the target is reported: the range checks run in the opposite
        // order to the format checks.
        QTest::newRow("present 300 and target 250: the target range first") << "300"
                                                                            << "250" << kTargetRange;
        QTest::newRow("target -1") << "1"
                                   << "-1" << kTargetRange;
        // The integer part is rounded down, not towards zero. Cut to 0, the value would pass like
        // the zero above.
        QTest::newRow("target -0.5 has integer part -1") << "1"
                                                         << "-0.5" << kTargetRange;
    }
    void changeChecks()
    {
        QFETCH(QString, present);
        QFETCH(QString, target);
        QFETCH(QString, message);
        // An accepted change is recognised by its empty message alone; the bytes of the request
        // are not compared.
        QCOMPARE(refusalOf(addressChangeRequest(present.toStdString(), target.toStdString())), message);
    }

    void decoder_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("text");

        // Bytes are counted from 0, so byte 3 is the fourth.
        QTest::newRow("address read reply, byte 3 is 5") << "FA 25 01 05 00 00"
                                                         << "5";
        QTest::newRow("byte 3 is 255") << "FA 25 01 FF 00 00"
                                       << "255";
        // Function 6 on register 0B 00 is the echo of an address change. Its byte 3 is part of the
        // register number, here 00, so the address comes from byte 5, 07.
        QTest::newRow("echo of a change shows the new address") << "01 06 0B 00 00 07 CA 2C"
                                                                << "7";
        QTest::newRow("echo without its CRC") << "01 06 0B 00 00 07"
                                              << "7";
        // Here the register is 0A 04, so the echo rule does not apply and byte 3, 04, is shown
        // instead of the 07.
        QTest::newRow("function 6 from another register uses byte 3") << "01 06 0A 04 00 07 00 00"
                                                                      << "4";
        QTest::newRow("only bytes 0 to 3") << "FA 25 01 09"
                                           << "9";
        // Five bytes end before byte 5, so byte 3 is used and gives 0.
        QTest::newRow("short echo falls back to byte 3") << "01 06 0B 00 00"
                                                         << "0";
        QTest::newRow("no byte 3") << "FA 25 01"
                                   << "<none>";
    }
    void decoder()
    {
        QFETCH(QString, reply);
        QFETCH(QString, text);
        QCOMPARE(qs(decodeAddress(bytesFromHex(reply))), text);
    }
};

// No application object is created; these tests need neither an event loop nor a window.
QTEST_APPLESS_MAIN(TestAddress)
#include "test_address.moc"
