/*
 * Checks the text of the session log: date and time, CSV quoting, the value and name shown for an
 * exchange, and whole rows. judged() builds an exchange from hex text and has judgeReply work out
 * the verdict, so the functions under test get one that follows from the bytes. Two slots go
 * beyond comparing strings: one hands a written log to Python's csv module, the other formats a
 * row under a locale with a decimal comma. Both run external programs and skip themselves where
 * these cannot be used.
 */
#include "core/exchange_values.h"
#include "core/request.h"
#include "core/session_log_format.h"
#include "core/texts.h"
#include "core_test_text.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <clocale>

using namespace co2;
using namespace std::chrono_literals;

namespace {

// Builds an exchange from hex text. The request is given with its CRC and must have at least as
// many bytes as Exchange::request holds; the reply is given without its CRC, which is appended
// here. An empty reply stands for no answer and gets neither CRC nor response time.
Exchange judged(std::int16_t kind, const QString &request, const QString &replyWithoutCrc)
{
    Exchange exchange;
    exchange.kind = kind;
    const auto frame = bytesFromHex(request);
    std::copy_n(frame.begin(), exchange.request.size(), exchange.request.begin());
    exchange.reply = bytesFromHex(replyWithoutCrc);
    if (!exchange.reply.empty()) {
        const std::uint16_t crc = crc16Modbus(exchange.reply);
        // Modbus RTU sends the CRC with its low byte first.
        exchange.reply.push_back(static_cast<std::uint8_t>(crc & 0xFF));
        exchange.reply.push_back(static_cast<std::uint8_t>(crc >> 8));
        exchange.responseTime = 15'260us;
    }
    // Has to come last: the verdict is worked out from the finished request and reply, CRC
    // included.
    exchange.verdict = judgeReply(exchange.request, exchange.reply);
    return exchange;
}

QString valueText(const DecodedValue &value)
{
    if (const auto *text = std::get_if<std::string>(&value))
        return qs(*text);
    if (const auto *bytes = std::get_if<DeviceTextBytes>(&value))
        return "bytes " + hexOf(*bytes);
    return "<none>";
}

} // namespace

class TestSessionLog : public QObject {
    Q_OBJECT

private slots:
    void isoDateTimes_data()
    {
        QTest::addColumn<int>("offsetMinutes");
        QTest::addColumn<QString>("text");
        QTest::newRow("China") << 480 << "2026-12-31T09:05:03.007+08:00";
        QTest::newRow("UTC") << 0 << "2026-12-31T09:05:03.007+00:00";
        // -210 minutes are 3 hours 30 west of UTC: the sign stands once, in front of the hours,
        // and the minutes are written without it.
        QTest::newRow("west of UTC, half hour") << -210 << "2026-12-31T09:05:03.007-03:30";
    }
    void isoDateTimes()
    {
        QFETCH(int, offsetMinutes);
        QFETCH(QString, text);
        // The order is year, month, day, hour, minute, second, millisecond, offset in minutes; 9,
        // 5, 3 and 7 show the padding with zeros.
        QCOMPARE(qs(isoDateTime({2026, 12, 31, 9, 5, 3, 7, offsetMinutes})), text);
    }

    void quoting_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        QTest::newRow("plain") << "CO2-IR-1000"
                               << "CO2-IR-1000";
        // A bare comma would start a new column, so the field is put in quotes.
        QTest::newRow("comma") << "A,B"
                               << "\"A,B\"";
        QTest::newRow("quote") << "5\" pipe"
                               << "\"5\"\" pipe\"";
        QTest::newRow("line end") << "a\nb"
                                  << "\"a\nb\"";
        // What a spreadsheet would take for a formula is kept as text.
        QTest::newRow("formula =") << "=1+1"
                                   << "'=1+1";
        QTest::newRow("formula +") << "+1+1"
                                   << "'+1+1";
        // A plain negative number gets the apostrophe too: the first character decides, not what
        // follows it.
        QTest::newRow("formula -") << "-1"
                                   << "'-1";
        QTest::newRow("formula @") << "@SUM(1+1)"
                                   << "'@SUM(1+1)";
        QTest::newRow("leading tab") << "\t=1"
                                     << "'\t=1";
        // The apostrophe goes in front of the text and the quotes around both, so it is still the
        // first character after a CSV reader has removed the quotes. The tab above needs no
        // quotes.
        QTest::newRow("leading carriage return, quoted") << "\r=1"
                                                         << "\"'\r=1\"";
        QTest::newRow("formula with a comma and a quote") << "=A,\"B\""
                                                          << "\"'=A,\"\"B\"\"\"";
        QTest::newRow("sign inside") << "A-1=B"
                                     << "A-1=B";
    }
    void quoting()
    {
        QFETCH(QString, text);
        QFETCH(QString, field);
        QCOMPARE(qs(csvField(text.toStdString())), field);
    }

    void decodedValues_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("request");
        QTest::addColumn<QString>("reply"); // CRC appended
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("co2"); // -1: no reading

        QTest::newRow("measurement from register 0") << int(MeasurementQuery) << "01 03 00 00 00 02 C4 0B"
                                                     << "01 03 04 01 90 00 0A"
                                                     << "400" << 400;
        // 0x0014 = 20 and 0x001E = 30. Without register 0 there is no CO2 reading, and the values
        // are shown with their register numbers.
        QTest::newRow("measurement from register 2") << int(MeasurementQuery) << "01 03 00 02 00 02 65 CB"
                                                     << "01 03 04 00 14 00 1E"
                                                     << "R2=20 R3=30" << -1;
        // A query with a write function is answered by an echo: its bytes are no registers.
        QTest::newRow("echo of a write from register 1") << int(MeasurementQuery) << "01 06 00 01 00 02 59 CB"
                                                         << "01 06 FF 00 00 00"
                                                         << "" << -1;
        // 04 stands where a read reply has its byte count, and 01 90 follows: decoded as
        // registers, these bytes would show 400. The write function has to rule that out.
        QTest::newRow("echo of a write from register 0") << int(MeasurementQuery) << "01 06 00 00 00 02 08 0B"
                                                         << "01 06 04 01 90 00"
                                                         << "" << -1;
        // The function comes back with its top bit set, 0x04 as 0x84, and the byte after it is the
        // exception code.
        QTest::newRow("exception") << int(MeasurementQuery) << "01 04 00 00 00 02 71 CB"
                                   << "01 84 01"
                                   << "异常码 01" << -1;
        // Address 02 answers a request to 01, so the well-formed 400 in it must become neither a
        // value nor a reading.
        QTest::newRow("measurement from another address") << int(MeasurementQuery) << "01 03 00 00 00 02 C4 0B"
                                                          << "02 03 04 01 90 00 0A"
                                                          << "<none>" << -1;
        // 0x2710 = 10000 is shown as 1.0000: row 0 counts in ten-thousandths, while row 1 is a
        // plain integer.
        QTest::newRow("parameter row 0") << int(ParameterRead) << "01 03 00 04 00 01 C5 CB"
                                         << "01 03 02 27 10"
                                         << "1.0000" << -1;
        // 0x0FA0 = 4000 could pass for a concentration, but a parameter read gives no reading.
        QTest::newRow("parameter row 1") << int(ParameterRead) << "01 03 00 05 00 01 94 0B"
                                         << "01 03 02 0F A0"
                                         << "4000" << -1;
        // A write shows the value it wrote as a read of its row would show it.
        QTest::newRow("parameter write row 0") << int(ParameterWrite) << "01 06 0A 04 27 10 D1 EF"
                                               << "01 06 0A 04 27 10"
                                               << "1.0000" << -1;
        // The write goes to register 0x0A05 where the read used 0x0005; both mean row 1. 0x0BB8 =
        // 3000.
        QTest::newRow("parameter write row 1") << int(ParameterWrite) << "01 06 0A 05 0B B8 9D 51"
                                               << "01 06 0A 05 0B B8"
                                               << "3000" << -1;
        QTest::newRow("address read") << int(AddressRequest) << "FA 25 02 00 00 01 99 FE"
                                      << "FA 25 01 05"
                                      << "5" << -1;
        // 0x0B announces 11 bytes. They are handed on raw, not as a string, so turning them into
        // characters is left to the caller.
        QTest::newRow("device text") << int(DeviceInformation) << "01 26 00 00 00 05 C8 0E"
                                     << "01 26 0B 43 4F 32 2C 49 52 2D 31 30 30 30"
                                     << "bytes 43 4F 32 2C 49 52 2D 31 30 30 30" << -1;
    }
    void decodedValues()
    {
        QFETCH(int, kind);
        QFETCH(QString, request);
        QFETCH(QString, reply);
        QFETCH(QString, value);
        QFETCH(int, co2);
        const Exchange exchange = judged(static_cast<std::int16_t>(kind), request, reply);
        QCOMPARE(valueText(decodedValue(exchange)), value);
        QCOMPARE(co2Reading(exchange).value_or(-1), co2);
    }

    // The name in the log by the kind, and for an address request by its function.
    void requestNames_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("request");
        QTest::addColumn<QString>("name");
        QTest::newRow("measurement") << int(MeasurementQuery) << "01 03 00 00 00 02 C4 0B"
                                     << "测量";
        // Function 06 does not make this a write in the log: for a measurement the kind alone
        // decides.
        QTest::newRow("measurement with function 6") << int(MeasurementQuery) << "01 06 00 00 00 02 08 0B"
                                                     << "测量";
        QTest::newRow("parameter read") << int(ParameterRead) << "01 03 00 04 00 01 C5 CB"
                                        << "读参数";
        QTest::newRow("parameter write") << int(ParameterWrite) << "01 06 0A 04 0B B8 CC 91"
                                         << "写参数";
        QTest::newRow("address read") << int(AddressRequest) << "FA 25 02 00 00 01 99 FE"
                                      << "读地址";
        // The same kind as the row before; function 06 in place of 25 makes it a change of
        // address.
        QTest::newRow("address change") << int(AddressRequest) << "01 06 0B 00 00 07 CA 2C"
                                        << "改地址";
        QTest::newRow("device information") << int(DeviceInformation) << "01 26 00 00 00 05 C8 0E"
                                            << "设备信息";
        QTest::newRow("no kind") << int(NoRequest) << "01 03 00 00 00 02 C4 0B"
                                 << "请求";
    }
    void requestNames()
    {
        QFETCH(int, kind);
        QFETCH(QString, request);
        QFETCH(QString, name);
        // No reply is given, so the name has to follow from the request alone.
        const Exchange exchange = judged(static_cast<std::int16_t>(kind), request, "");
        QCOMPARE(QString::fromUtf8(requestName(exchange).data()), name);
    }

    void rows()
    {
        QCOMPARE(qs(sessionLogHeader()), "时间,毫秒,请求类型,请求,回复,判定,响应时间(ms),值,地址,标签\r\n");
        const LocalDateTime time{2026, 12, 31, 11, 2, 3, 456, 480};

        const Exchange valid = judged(MeasurementQuery, "01 03 00 00 00 02 C4 0B", "01 03 04 01 90 00 0A");
        // right(5) is the CRC at the end of the reply, two bytes in hex with a space between. The
        // 15.26 ms set by judged() are rounded to 15.3.
        QCOMPARE(qs(sessionLogRow(valid, time, 1250, "400")),
                 "2026-12-31T11:02:03.456+08:00,1250,测量,01 03 00 00 00 02 C4 0B,"
                 "01 03 04 01 90 00 0A "
                     + hexOf(valid.reply).right(5) + ",有效,15.3,400,1,\r\n");

        // Reply, response time and value stay empty, but address 1 is still given, as it comes
        // from the request.
        const Exchange unanswered = judged(DeviceInformation, "01 26 00 00 00 05 C8 0E", "");
        QCOMPARE(qs(sessionLogRow(unanswered, time, 0, "")),
                 "2026-12-31T11:02:03.456+08:00,0,设备信息,01 26 00 00 00 05 C8 0E,,无回复,,,1,\r\n");
        QVERIFY(qs(sessionLogRow(unanswered, time, 0, "A,B")).endsWith(",\"A,B\",1,\r\n"));

        // Bytes no request asked for: the same columns, without request kind and request.
        Exchange unasked;
        // Filled in by hand, as there is no request for judgeReply to compare the bytes with. The
        // address column stays empty although the bytes start with 01.
        unasked.reply = {0x01, 0x83, 0x02};
        unasked.verdict = Verdict::unasked;
        QCOMPARE(qs(sessionLogRow(unasked, time, 40, "")),
                 "2026-12-31T11:02:03.456+08:00,40,,,01 83 02,迟到回复,,,,\r\n");
    }

    void contextAndFinderRows()
    {
        const LocalDateTime time{2026, 12, 31, 11, 2, 3, 456, 480};
        // Two empty fields at the end bring the row to the header's ten. The # stands in the time
        // column, where a reader can recognise the row.
        QCOMPARE(qs(sessionLogContextRow({"co2tool 1.0", "COM3", 19200, 17}, time)),
                 "# co2tool 1.0,2026-12-31T11:02:03.456+08:00,端口,COM3,波特率,19200,地址,17,,\r\n");
        const Exchange probe = judged(AddressRequest, "FA 25 02 00 00 01 99 FE", "FA 25 01 11");
        // The mark and the request name share the third column, joined by a slash, so a finder row
        // has no extra field.
        QVERIFY(qs(sessionLogRow(probe, time, 7, "17", text::kFinderRowMark))
                    .startsWith("2026-12-31T11:02:03.456+08:00,7,查找传感器/读地址,FA 25 02 00 00 01 99 FE,"));
    }

    // A log as the tool writes it, read by Python's csv module as a script of a user's would: every
    // row has the header's fields, and skipping the rows marked '#' leaves the exchanges.
    void pythonReadsTheLog()
    {
#ifdef Q_OS_WIN
        QSKIP("Python is the Linux side's (under Wine its path is seen, but it cannot be run)");
#endif
        const QString python = QStringLiteral("/usr/bin/python3");
        if (!QFileInfo::exists(python))
            QSKIP("no /usr/bin/python3 here");
        const LocalDateTime time{2026, 12, 31, 11, 2, 3, 456, 480};
        // The port name holds a comma, so the quoting of context rows is tested as well.
        std::string log = std::string(kUtf8ByteOrderMark) + sessionLogHeader()
            + sessionLogContextRow({"co2tool 1.0", "COM3, links", 19200, 1}, time);
        const Exchange valid = judged(MeasurementQuery, "01 03 00 00 00 02 C4 0B", "01 03 04 01 90 00 0A");
        log += sessionLogRow(valid, time, 0, "400");
        log += sessionLogContextRow({"co2tool 1.0", "COM4", 9600, 17}, time); // a later run continues
        log += sessionLogRow(judged(AddressRequest, "FA 25 02 00 00 01 99 FE", "FA 25 01 11"), time, 5, "17",
                             text::kFinderRowMark);
        log += sessionLogRow(valid, time, 9, "=A1,\"B\"");
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("log.csv")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(log.data(), qint64(log.size()));
        // Closing writes out what is still buffered, so Python finds the whole log.
        file.close();

        // utf-8-sig drops the byte-order mark, which would otherwise become part of the first
        // column's name and break r['时间']. newline='' leaves the line ends to the csv module. The
        // file is read twice: as plain rows for their number and width, then by column name for
        // the exchanges.
        const QString script = QStringLiteral(R"(
import csv, sys
with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:
    rows = list(csv.reader(f))
assert all(len(row) == 10 for row in rows), [len(row) for row in rows]
with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:
    data = [r for r in csv.DictReader(f) if not r['时间'].startswith('#')]
print(len(rows), ';'.join(r['请求类型'] + '=' + r['值'] for r in data))
)");
        QProcess run;
        run.start(python, {QStringLiteral("-c"), script, file.fileName()});
        QVERIFY(run.waitForFinished());
        // A failed assert ends the script with a nonzero code; its message with the row lengths
        // goes to the error output and is shown here.
        QVERIFY2(run.exitCode() == 0, run.readAllStandardError().constData());
        // 6 rows are the header, two context rows and three exchanges. The apostrophe is part of
        // the field and survives the reading; the quotes around the field do not.
        QCOMPARE(QString::fromUtf8(run.readAllStandardOutput()).trimmed(),
                 QStringLiteral("6 测量=400;查找传感器/读地址=17;测量='=A1,\"B\""));
    }

    // Under a locale with a decimal comma the response time still has a point: a comma would add a
    // field. The locale is built for the test, as a system may have none installed.
    void rowsIgnoreTheLocale()
    {
        QTemporaryDir locales;
        QProcess localedef;
        localedef.start(QStringLiteral("localedef"),
                        {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"), QStringLiteral("UTF-8"),
                         locales.filePath(QStringLiteral("de_DE.UTF-8"))});
        // The file that localedef should leave decides, not its exit code: LC_NUMERIC is the part
        // of the locale needed here.
        if (!localedef.waitForFinished()
            || !QFileInfo::exists(locales.filePath(QStringLiteral("de_DE.UTF-8/LC_NUMERIC"))))
            QSKIP("localedef cannot build de_DE.UTF-8 here (glibc's locales package).");
        // glibc looks for locales under LOCPATH, so it has to be set before setlocale is called.
        qputenv("LOCPATH", QFile::encodeName(locales.path()));
        // Copied, as a later setlocale call may overwrite the text behind the returned pointer.
        const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
        QVERIFY(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"));
        const Exchange valid = judged(MeasurementQuery, "01 03 00 00 00 02 C4 0B", "01 03 04 01 90 00 0A");
        const QString row = qs(sessionLogRow(valid, {2026, 12, 31, 11, 2, 3, 456, 480}, 1250, "400"));
        // Put back before the comparison: a failing QCOMPARE leaves the function at once, and the
        // comma locale would stay for whatever runs next.
        std::setlocale(LC_NUMERIC, saved.c_str());
        qunsetenv("LOCPATH");
        // From the seventh field on; with a decimal comma this would start with 15,3,400.
        QCOMPARE(row.section(QLatin1Char(','), 6), QStringLiteral("15.3,400,1,\r\n"));
    }
};

// Creates a QCoreApplication without a GUI, as slots here run processes through QProcess.
QTEST_GUILESS_MAIN(TestSessionLog)
#include "test_session_log_format.moc"
