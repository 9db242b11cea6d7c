#include "core/line_settings.h"

#include <QTest>

using co2::parseLineSettings;

class TestLineSettings : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
};

void TestLineSettings::parse_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<int>("rate"); // 0: refused

    QTest::newRow("19200 8N1") << "19200,N,8,1" << 19200;
    QTest::newRow("9600 8N1") << "9600,N,8,1" << 9600;
    QTest::newRow("lowest rate") << "110,N,8,1" << 110;
    QTest::newRow("rate without termios constant") << "14400,N,8,1" << 14400;
    QTest::newRow("highest rate") << "256000,N,8,1" << 256000;
    QTest::newRow("parity letter in lower case") << "2400,n,8,1" << 2400;
    QTest::newRow("rate not offered") << "1000,N,8,1" << 0;
    QTest::newRow("rate above the list") << "512000,N,8,1" << 0;
    QTest::newRow("rate zero") << "0,N,8,1" << 0;
    QTest::newRow("rate beyond 32 bits") << "99999999999,N,8,1" << 0;
    QTest::newRow("negative rate") << "-9600,N,8,1" << 0;
    QTest::newRow("missing rate") << ",N,8,1" << 0;
    QTest::newRow("rate only") << "9600" << 0;
    QTest::newRow("even parity") << "9600,E,8,1" << 0;
    QTest::newRow("7 data bits") << "9600,N,7,1" << 0;
    QTest::newRow("2 stop bits") << "9600,N,8,2" << 0;
    QTest::newRow("blank after comma") << "9600, N,8,1" << 0;
    QTest::newRow("leading blank") << " 9600,N,8,1" << 0;
    QTest::newRow("trailing text") << "9600,N,8,1,x" << 0;
    QTest::newRow("empty") << "" << 0;
}

void TestLineSettings::parse()
{
    QFETCH(QString, settings);
    QFETCH(int, rate);
    const auto parsed = parseLineSettings(settings.toStdString());
    QCOMPARE(parsed.value_or(0), rate);
}

QTEST_APPLESS_MAIN(TestLineSettings)
#include "test_line_settings.moc"
