#include "core/line_time.h"

#include <QTest>

using namespace co2;
using namespace std::chrono_literals;

class TestLineTime : public QObject {
    Q_OBJECT

private slots:
    // The measurement query's reply of two registers is 9 bytes: 17 characters and two silences.
    void cyclicIntervals_data()
    {
        QTest::addColumn<int>("baud");
        QTest::addColumn<int>("intervalMs");
        QTest::addColumn<int>("replyBytes");
        QTest::addColumn<qint64>("warnsWithUs"); // 0: no warning
        QTest::newRow("4800 baud, 50 ms: 24 characters take 55 ms") << 4800 << 50 << 9 << qint64(55'000);
        QTest::newRow("4800 baud, exactly the line time") << 4800 << 55 << 9 << qint64(0);
        QTest::newRow("4800 baud, one register still too many") << 4800 << 50 << 7 << qint64(50'417);
        QTest::newRow("2400 baud, 100 ms") << 2400 << 100 << 9 << qint64(110'000);
        QTest::newRow("9600 baud, 50 ms") << 9600 << 50 << 9 << qint64(0);
        QTest::newRow("9600 baud, seven registers at 50 ms") << 9600 << 50 << 19 << qint64(0);
        QTest::newRow("19200 baud, 1000 ms") << 19200 << 1000 << 9 << qint64(0);
        // Above 19200 baud the silences are 1.75 ms whatever the rate: 4.870 + 3.5 ms.
        QTest::newRow("38400 baud, silences fixed") << 38400 << 50 << 9 << qint64(0);
        QTest::newRow("110 baud, 1000 ms") << 110 << 1000 << 9 << qint64(2'400'000);
    }
    void cyclicIntervals()
    {
        QFETCH(int, baud);
        QFETCH(int, intervalMs);
        QFETCH(int, replyBytes);
        QFETCH(qint64, warnsWithUs);
        const auto lineTime = intervalTooShort({baud, std::chrono::milliseconds(intervalMs), std::size_t(replyBytes)});
        QCOMPARE(lineTime ? qint64(lineTime->count()) : qint64(0), warnsWithUs);
    }

    void fixedSilencesAboveNineteenThousandTwoHundred()
    {
        QCOMPARE(exchangeLineTime(38400, 9), 4'870us + 3'500us);
        QCOMPARE(exchangeLineTime(19200, 9), 13'750us);
    }
};

QTEST_APPLESS_MAIN(TestLineTime)
#include "test_line_time.moc"
