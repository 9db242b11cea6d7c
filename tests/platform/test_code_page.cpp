/*
 * Feeds fixed-length device texts of eleven bytes to decodeDeviceText and compares the resulting
 * strings. Each row's raw bytes pass through bytesOf into the fixed array the decoder takes. The
 * rows cover plain ASCII, two-byte GBK characters, control codes shown as visible symbols, and
 * broken sequences, where a bad byte becomes U+FFFD and decoding goes on with the next byte.
 */
#include "platform/code_page.h"

#include <QTest>

using namespace co2;

namespace {
// The row must hold at least kDeviceTextLength bytes, since at() does not allow an index past the
// end; bytes beyond that length are ignored.
DeviceTextBytes bytesOf(const QByteArray &raw)
{
    DeviceTextBytes bytes{};
    for (int i = 0; i < kDeviceTextLength; ++i)
        bytes[i] = std::uint8_t(raw.at(i));
    return bytes;
}
} // namespace

class CodePageTest : public QObject {
    Q_OBJECT
private slots:
    void decode_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("eleven ASCII letters") << QByteArray("KT4819P-CO2") << QStringLiteral("KT4819P-CO2");
        QTest::newRow("trailing blanks kept") << QByteArray("V14        ") << QStringLiteral("V14        ");
        // The literal is split because C is a hex digit: written in one piece, the escape \xC4
        // would swallow it.
        QTest::newRow("GBK characters") << QByteArray("\xD6\xD0\xCE\xC4"
                                                      "CO2-100",
                                                      11)
                                        << QStringLiteral("中文CO2-100");
        QTest::newRow("GBK character after a letter") << QByteArray("A\xB4\xAB\xB8\xD0\xC6\xF7"
                                                                    "1234",
                                                                    11)
                                                      << QStringLiteral("A传感器1234");
        // The explicit length keeps the nine zero bytes, which would otherwise end the array after
        // AB. They must not end the decoded text either.
        QTest::newRow("zero bytes as pictures")
            << QByteArray("AB\0\0\0\0\0\0\0\0\0", 11) << QStringLiteral("AB␀␀␀␀␀␀␀␀␀");
        QTest::newRow("control codes and delete") << QByteArray("\x01\x0D\x0A\x1F\x7F"
                                                                "ABCDEF",
                                                                11)
                                                  << QStringLiteral("␁␍␊␟␡ABCDEF");
        QTest::newRow("lead byte standing last")
            << QByteArray("ABCDEFGHIJ\xD6", 11) << QStringLiteral("ABCDEFGHIJ\uFFFD");
        // D6 needs a second byte, but 01 cannot be one. Just D6 is replaced, and 01 is decoded
        // afresh, so 11 bytes give 11 characters.
        QTest::newRow("lead byte before a control code") << QByteArray("\xD6\x01"
                                                                       "BCDEFGHIJ",
                                                                       11)
                                                         << QStringLiteral("\uFFFD␁BCDEFGHIJ");
        QTest::newRow("lead byte before a blank")
            << QByteArray("\xD6 BCDEFGHIJ", 11) << QStringLiteral("\uFFFD BCDEFGHIJ");
        QTest::newRow("byte that is no character") << QByteArray("\xFF"
                                                                 "BCDEFGHIJK",
                                                                 11)
                                                   << QStringLiteral("\uFFFDBCDEFGHIJK");
    }
    void decode()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(decodeDeviceText(bytesOf(bytes)), text);
    }
};

QTEST_MAIN(CodePageTest)
#include "test_code_page.moc"
