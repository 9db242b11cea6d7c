#include "core/measurement.h"
#include "core_test_text.h"

#include <QTest>

using namespace co2;

namespace {

const QString kStationMessage = QStringLiteral("你输入的设备地址格式有误!");
const QString kFunctionMessage = QStringLiteral("你输入的功能码格式有误!");
const QString kLengthMessage = QStringLiteral("你输入的数据长度格式有误!");
const QString kStartMessage = QStringLiteral("你输入的起始地址格式有误!");
const QString kRangeMessage = QStringLiteral("你输入的数据长度格式有误,正确的值应该为1-7!");

// "box:text" per written slot, in decoding order, joined by "; ".
QString textsOf(const MeasurementDisplay &display)
{
    QStringList parts;
    for (const SlotText &slot : display.texts)
        parts << QStringLiteral("%1:%2").arg(slot.box).arg(qs(slot.text));
    return parts.join(QLatin1String("; "));
}

QString blackenedOf(const MeasurementDisplay &display)
{
    QStringList parts;
    for (const int box : display.blackened)
        parts << QString::number(box);
    return parts.join(QLatin1Char(','));
}

} // namespace

class TestMeasurement : public QObject {
    Q_OBJECT

private slots:
    void fieldChecks_data()
    {
        QTest::addColumn<QString>("station");
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("dataLength");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("message"); // empty: the fields pass

        QTest::newRow("initial fields pass") << "2"
                                             << "3"
                                             << "2"
                                             << "0"
                                             << "";
        QTest::newRow("all four not numeric: only the device address") << "a"
                                                                       << "b"
                                                                       << "c"
                                                                       << "d" << kStationMessage;
        QTest::newRow("function code next") << "1"
                                            << "x"
                                            << "y"
                                            << "z" << kFunctionMessage;
        QTest::newRow("data length before start address") << "1"
                                                          << "3"
                                                          << ""
                                                          << "?" << kLengthMessage;
        QTest::newRow("start address last") << "1"
                                            << "3"
                                            << "2"
                                            << "&H1" << kStartMessage;
        QTest::newRow("start address before the range") << "1"
                                                        << "3"
                                                        << "8"
                                                        << "x" << kStartMessage;
        QTest::newRow("data length 8") << "1"
                                       << "3"
                                       << "8"
                                       << "0" << kRangeMessage;
        QTest::newRow("data length 7") << "1"
                                       << "3"
                                       << "7"
                                       << "0"
                                       << "";
        QTest::newRow("data length 7.9") << "1"
                                         << "3"
                                         << "7.9"
                                         << "0"
                                         << "";
        QTest::newRow("data length 1") << "1"
                                       << "3"
                                       << "1"
                                       << "0"
                                       << "";
        QTest::newRow("data length 0") << "1"
                                       << "3"
                                       << "0"
                                       << "0" << kRangeMessage;
        QTest::newRow("data length 0.9") << "1"
                                         << "3"
                                         << "0.9"
                                         << "0" << kRangeMessage;
        QTest::newRow("data length -1") << "1"
                                        << "3"
                                        << "-1"
                                        << "0" << kRangeMessage;
        QTest::newRow("device address 300 is numeric") << "300"
                                                       << "3"
                                                       << "2"
                                                       << "0"
                                                       << "";
        QTest::newRow("blanks around numbers") << " 1 "
                                               << " 3"
                                               << "2 "
                                               << " 0 "
                                               << "";
    }
    void fieldChecks()
    {
        QFETCH(QString, station);
        QFETCH(QString, function);
        QFETCH(QString, dataLength);
        QFETCH(QString, start);
        QFETCH(QString, message);
        const std::optional<std::string> refused = checkMeasurementFields(station.toStdString(), function.toStdString(),
                                                                          dataLength.toStdString(),
                                                                          start.toStdString());
        QCOMPARE(refused ? qs(*refused) : QString(), message);
    }

    void decoder_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("texts");
        QTest::addColumn<QString>("blackened");

        QTest::newRow("concentration and first hidden box") << "02 03 04 01 90 00 0A 48 E5"
                                                            << "0"
                                                            << "0:400; 1:0.010"
                                                            << "0,1";
        QTest::newRow("0xFFFF in every slot format") << "02 03 08 FF FF FF FF FF FF FF FF 00 00"
                                                     << "0"
                                                     << "0:65535; 1:65.535; 2:65.535; 3:655.35"
                                                     << "0,1,2,3";
        QTest::newRow("start address 1 equals 0") << "02 03 04 01 90 00 0A 48 E5"
                                                  << "1"
                                                  << "0:400; 1:0.010"
                                                  << "0,1";
        QTest::newRow("start address 2 fills slots 2 and 3, colour on 0 and 1") << "02 03 04 01 90 00 0A 48 E5"
                                                                                << "2"
                                                                                << "2:0.400; 3:0.10"
                                                                                << "0,1";
        QTest::newRow("start address 2.9 counts as 2") << "02 03 04 01 90 00 0A 48 E5"
                                                       << "2.9"
                                                       << "2:0.400; 3:0.10"
                                                       << "0,1";
        QTest::newRow("start address 3 changes no text") << "02 03 04 01 90 00 0A 48 E5"
                                                         << "3"
                                                         << ""
                                                         << "0,1";
        QTest::newRow("start address -1 shifts back by 4") << "02 03 0E 00 01 00 02 00 03 00 04 00 05 00 06 00 07 00 00"
                                                           << "-1"
                                                           << "0:5; 1:0.006; 2:0.007"
                                                           << "0,1,2,3";
        QTest::newRow("start address not numeric counts as 0") << "02 03 04 01 90 00 0A 48 E5"
                                                               << "abc"
                                                               << "0:400; 1:0.010"
                                                               << "0,1";
        QTest::newRow("seven registers: slots 4 to 6 have no box")
            << "02 03 0E 00 01 00 02 00 03 00 04 00 05 00 06 00 07 00 00"
            << "0"
            << "0:1; 1:0.002; 2:0.003; 3:0.04"
            << "0,1,2,3";
        QTest::newRow("odd byte count 5 decodes two registers") << "02 03 05 00 01 00 02 00 9A 85"
                                                                << "0"
                                                                << "0:1; 1:0.002"
                                                                << "0,1";
        QTest::newRow("byte count 0 decodes none") << "02 03 00 00 00"
                                                   << "0"
                                                   << ""
                                                   << "";
        QTest::newRow("byte count 1 decodes none") << "02 03 01 05 00 00"
                                                   << "0"
                                                   << ""
                                                   << "";
        QTest::newRow("short reply: only registers that arrived") << "02 03 04 01 90 00"
                                                                  << "0"
                                                                  << "0:400"
                                                                  << "0";
        QTest::newRow("short reply: byte count without registers") << "02 03 04"
                                                                   << "0"
                                                                   << ""
                                                                   << "";
        QTest::newRow("no byte count") << "02 03"
                                       << "0"
                                       << ""
                                       << "";
        QTest::newRow("nothing") << ""
                                 << "0"
                                 << ""
                                 << "";
    }
    void decoder()
    {
        QFETCH(QString, reply);
        QFETCH(QString, start);
        QFETCH(QString, texts);
        QFETCH(QString, blackened);
        const MeasurementDisplay display = decodeMeasurement(bytesFromHex(reply), start.toStdString());
        QCOMPARE(textsOf(display), texts);
        QCOMPARE(blackenedOf(display), blackened);
    }
};

QTEST_APPLESS_MAIN(TestMeasurement)
#include "test_measurement.moc"
