/*
 * Checks the conversions between typed text, numbers and displayed text. Text first has to read as
 * a number; then it becomes a byte either by its integer part or by rounding, and the two differ
 * near the borders and below zero. Halves round to the even neighbour, and the range is checked on
 * the converted value, not on the input. In the other direction, whole and fixed-decimal numbers
 * are written with a point and without group separators. Failures come back as empty optionals.
 */
#include "core/convert.h"
#include "core_test_text.h"

#include <QTest>

#include <cmath>

using namespace co2;

class TestConvert : public QObject {
    Q_OBJECT

private slots:
    void readsNumericText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");

        QTest::newRow("integer") << "42" << 42.0;
        QTest::newRow("zero") << "0" << 0.0;
        QTest::newRow("decimal") << "2.7" << 2.7;
        QTest::newRow("negative") << "-2.5" << -2.5;
        QTest::newRow("plus sign") << "+7" << 7.0;
        QTest::newRow("leading point") << ".5" << 0.5;
        QTest::newRow("trailing point") << "5." << 5.0;
        QTest::newRow("exponent") << "1e3" << 1000.0;
        QTest::newRow("signed exponent") << "2.5E-1" << 0.25;
        QTest::newRow("blanks around") << "  12 " << 12.0;
        QTest::newRow("tab around") << "\t3\t" << 3.0;
        QTest::newRow("leading zeros") << "007" << 7.0;
        // The largest finite double has to be accepted, while 1e309 in the other table is refused.
        QTest::newRow("largest double") << "1.7976931348623157e308" << 1.7976931348623157e308;
        // A value too small for a double is close enough to zero to be read as zero; only overflow
        // is an error.
        QTest::newRow("underflow reads as zero") << "1e-400" << 0.0;
    }
    void readsNumericText()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        const std::optional<double> number = readNumber(text.toStdString());
        QVERIFY(number);
        QCOMPARE(*number, value);
        // The yes-or-no question has to agree with the conversion, here and for refused text, so
        // that a caller may ask one and use the other.
        QVERIFY(isNumericText(text.toStdString()));
    }

    void refusesOtherText_data()
    {
        QTest::addColumn<QString>("text");

        QTest::newRow("empty") << "";
        QTest::newRow("blanks only") << "   ";
        QTest::newRow("lone minus") << "-";
        QTest::newRow("lone plus") << "+";
        QTest::newRow("lone point") << ".";
        // Prefixes, group separators and decimal commas are refused whole; the readable digits
        // around them are not picked out.
        QTest::newRow("hex prefix") << "&H10";
        QTest::newRow("0x prefix") << "0x10";
        QTest::newRow("group separator") << "1,000";
        QTest::newRow("decimal comma") << "2,5";
        QTest::newRow("letters") << "abc";
        QTest::newRow("trailing letter") << "12a";
        QTest::newRow("blank inside") << "1 2";
        QTest::newRow("blank after sign") << "- 1";
        QTest::newRow("two signs") << "+-1";
        QTest::newRow("two points") << "1.2.3";
        QTest::newRow("exponent without digits") << "1e";
        QTest::newRow("exponent sign only") << "1e+";
        QTest::newRow("exponent alone") << "e5";
        QTest::newRow("overflow") << "1e309";
        // These are refused although common library parsers accept such words, so a number that
        // was read is finite.
        QTest::newRow("NaN") << "NaN";
        QTest::newRow("Infinity") << "Infinity";
        QTest::newRow("inf") << "inf";
        // As UTF-8 these digits are several bytes each and none of them is an ASCII digit.
        QTest::newRow("full-width digits") << QStringLiteral("１２");
        // Blanks and tabs around the number are accepted, a line end is not.
        QTest::newRow("line end") << "12\n";
    }
    void refusesOtherText()
    {
        QFETCH(QString, text);
        QVERIFY(!readNumber(text.toStdString()));
        QVERIFY(!isNumericText(text.toStdString()));
    }

    void integerPartAndRounding_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("integer");
        QTest::addColumn<double>("nearest");

        QTest::newRow("2.7") << 2.7 << 2.0 << 3.0;
        // The integer part goes down and not towards zero, so -2.5 gives -3, while rounding takes
        // the even neighbour -2.
        QTest::newRow("-2.5") << -2.5 << -3.0 << -2.0;
        QTest::newRow("2.5 to even") << 2.5 << 2.0 << 2.0;
        QTest::newRow("3.5 to even") << 3.5 << 3.0 << 4.0;
        QTest::newRow("2.6") << 2.6 << 2.0 << 3.0;
        QTest::newRow("0.5 to even") << 0.5 << 0.0 << 0.0;
        QTest::newRow("-0.3") << -0.3 << -1.0 << 0.0;
        QTest::newRow("whole") << 7.0 << 7.0 << 7.0;
    }
    void integerPartAndRounding()
    {
        QFETCH(double, x);
        QFETCH(double, integer);
        QFETCH(double, nearest);
        QCOMPARE(integerPart(x), integer);
        QCOMPARE(rounded(x), nearest);
    }

    // -1 stands for a conversion that fails.
    void bytesFromText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("byIntegerPart");
        QTest::addColumn<int>("byRounding");

        QTest::newRow("0") << "0" << 0 << 0;
        QTest::newRow("255") << "255" << 255 << 255;
        QTest::newRow("256") << "256" << -1 << -1;
        QTest::newRow("-1") << "-1" << -1 << -1;
        // The integer part 255 fits a byte; rounding gives 256, which does not.
        QTest::newRow("255.7 integer part only") << "255.7" << 255 << -1;
        // The reverse of the row above: the integer part is -1 and fails, while rounding gives 0.
        QTest::newRow("-0.3 rounded only") << "-0.3" << -1 << 0;
        QTest::newRow("2.7") << "2.7" << 2 << 3;
        QTest::newRow("2.5") << "2.5" << 2 << 2;
        QTest::newRow("3.5") << "3.5" << 3 << 4;
        QTest::newRow("-0.5 rounds to zero") << "-0.5" << -1 << 0;
        // 255.5 lies halfway between 255 and 256, and the even one is out of range.
        QTest::newRow("255.5 rounds to 256") << "255.5" << 255 << -1;
        QTest::newRow("blanks around") << " 12 " << 12 << 12;
        QTest::newRow("not numeric") << "x" << -1 << -1;
        QTest::newRow("empty") << "" << -1 << -1;
    }
    void bytesFromText()
    {
        QFETCH(QString, text);
        QFETCH(int, byIntegerPart);
        QFETCH(int, byRounding);
        // Widened to int, a byte is 0 to 255, so -1 cannot be mistaken for a result.
        const auto asInt = [](std::optional<std::uint8_t> b) { return b ? int{*b} : -1; };
        QCOMPARE(asInt(byteFromIntegerPart(text.toStdString())), byIntegerPart);
        QCOMPARE(asInt(byteFromRounded(text.toStdString())), byRounding);
    }

    void byteOfNumber()
    {
        // Rounding comes before the range check: 254.5 goes to the even 254 and 255.4 still fits
        // as 255, but 255.5 becomes 256 and fails.
        QCOMPARE(toByte(254.5), std::optional<std::uint8_t>(254));
        QCOMPARE(toByte(255.4), std::optional<std::uint8_t>(255));
        QVERIFY(!toByte(255.5));
        QVERIFY(!toByte(-0.6));
        // NaN has no nearest integer, and comparisons with it are false, so a range check has to
        // be written so that it does not let NaN through.
        QVERIFY(!toByte(std::nan("")));
    }

    void integerRanges()
    {
        QCOMPARE(toInt16(32767.4), std::optional<std::int16_t>(32767));
        // 32767.5 rounds to the even 32768, one above the largest 16-bit value.
        QVERIFY(!toInt16(32767.5));
        QCOMPARE(toInt16(-32768.0), std::optional<std::int16_t>(-32768));
        QVERIFY(!toInt16(-32769.0));
        QCOMPARE(toInt32(65535.5), std::optional<std::int32_t>(65536));
        // The smallest value is written as a difference because 2147483648 does not fit a 32-bit
        // int, and the minus sign is applied only after the literal has its type.
        QCOMPARE(toInt32(-2147483648.0), std::optional<std::int32_t>(-2147483647 - 1));
        QVERIFY(!toInt32(2147483648.0));
        QVERIFY(!toInt32(std::nan("")));
    }

    void plainIntegers_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("text");

        // The value is cast because a table cell has to have exactly the type its column was
        // declared with.
        QTest::newRow("zero") << qint64(0) << "0";
        QTest::newRow("no leading zeros") << qint64(7) << "7";
        QTest::newRow("no group separators") << qint64(65535) << "65535";
        QTest::newRow("negative") << qint64(-12) << "-12";
    }
    void plainIntegers()
    {
        QFETCH(qint64, value);
        QFETCH(QString, text);
        QCOMPARE(qs(plainInteger(value)), text);
    }

    void fixedPatterns_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");

        // The expected pattern stands in each row's name. Raw register values are divided here, so
        // the rows also cover quotients without an exact binary form.
        QTest::newRow("#0.000 of 10/1000") << 10 / 1000.0 << 3 << "0.010";
        QTest::newRow("#0.000 of 65535/1000") << 65535 / 1000.0 << 3 << "65.535";
        QTest::newRow("#0.000 of 0") << 0.0 << 3 << "0.000";
        QTest::newRow("#0.00 of 5000/100") << 5000 / 100.0 << 2 << "50.00";
        QTest::newRow("#0.00 of 65535/100") << 65535 / 100.0 << 2 << "655.35";
        QTest::newRow("#0.00 of 1/100") << 1 / 100.0 << 2 << "0.01";
        QTest::newRow("#0.0000 of 10000/10000") << 1.0 << 4 << "1.0000";
        QTest::newRow("#0.0000 of 2000/10000") << 2000 / 10000.0 << 4 << "0.2000";
        QTest::newRow("#0.0000 of 65535/10000") << 65535 / 10000.0 << 4 << "6.5535";
        QTest::newRow("#0.0000 of 12/10000") << 12 / 10000.0 << 4 << "0.0012";
        QTest::newRow("rounds up") << 0.0006 << 3 << "0.001";
        QTest::newRow("rounds down") << 1.2344 << 3 << "1.234";
        // 0.125 is exact in binary and so a true tie, which goes to the even digit: 0.12, not
        // 0.13.
        QTest::newRow("exact binary tie to even") << 0.125 << 2 << "0.12";
        QTest::newRow("no group separators") << 1234567.891 << 2 << "1234567.89";
        QTest::newRow("negative") << -1.5 << 2 << "-1.50";
        // The sign is decided after rounding: -0.0004 shows three zeros, and a minus before them
        // would mislead.
        QTest::newRow("negative rounding to zero has no sign") << -0.0004 << 3 << "0.000";
        QTest::newRow("negative zero has no sign") << -0.0 << 2 << "0.00";
    }
    void fixedPatterns()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        QCOMPARE(qs(formatFixed(value, decimals)), text);
    }
};

QTEST_APPLESS_MAIN(TestConvert)
#include "test_convert.moc"
