/*
 * Checks the way back from log text to data: readSessionLog gives either a history of readings,
 * link counts and response times, or an error with a line and a reason. Good rows come largely
 * from the log's own writing functions, so writer and reader are tested against each other; broken
 * and older forms are edited or written out by hand. goodLog() is the base shared by files(),
 * which checks what is read or refused, and timesAndCounts(), which checks the time axis and the
 * statistics. The other slots cover continued logs and the parsing of a date and time.
 */
#include "core/exchange_values.h"
#include "core/request.h"
#include "core/session_log_format.h"
#include "core/session_log_reader.h"
#include "core/texts.h"
#include "core/trend_statistics.h"
#include "core_test_text.h"

#include <QTest>

#include <limits>

using namespace co2;
using namespace std::chrono_literals;

namespace {

const std::string kHeader = std::string(text::kSessionLogHeader) + "\r\n";
// The header of the logs written before the address and label columns came: their rows have its
// eight fields, and the reader takes them as they are.
const char kEarlierHeader[] = "时间,毫秒,请求类型,请求,回复,判定,响应时间(ms),值\r\n";

// A row as the session log writes it: a measurement query to address 1 answered with ppm (or,
// for ppm < 0, not answered), at 12:00:00 plus ms in China; the sensor finder's with its mark.
std::string measurementRow(std::int64_t ms, int ppm, std::string_view toolMark = {})
{
    Exchange exchange;
    exchange.kind = MeasurementQuery;
    exchange.request = {0x01, 0x03, 0x00, 0x00, 0x00, 0x02, 0xC4, 0x0B};
    if (ppm >= 0) {
        // The value goes in as two hex bytes, high byte first: 400 = 0x0190 gives 01 90. ppm must
        // not exceed 65535. 00 0A fills the second of the two registers asked for.
        exchange.reply = framed(QStringLiteral("01 03 04 %1 %2 00 0A")
                                    .arg(ppm >> 8, 2, 16, QLatin1Char('0'))
                                    .arg(ppm & 0xFF, 2, 16, QLatin1Char('0')));
        exchange.responseTime = 15'260us;
    }
    exchange.verdict = judgeReply(exchange.request, exchange.reply);
    // The hour is fixed, so ms must stay below 3,600,000; 2950 becomes 12:00:02.950.
    const LocalDateTime time{
        2026, 12, 31, 12, static_cast<int>(ms / 60'000), static_cast<int>(ms / 1000 % 60), static_cast<int>(ms % 1000),
        480};
    // The value is decoded from the reply, not printed from ppm; without an answer there is none
    // and the field stays empty.
    const DecodedValue value = decodedValue(exchange);
    const auto *text = std::get_if<std::string>(&value);
    return sessionLogRow(exchange, time, ms, text ? *text : std::string{}, toolMark);
}

// The row about the log the session log writes after its header and where a later run continues.
std::string contextRow(int hour)
{
    return sessionLogContextRow({"co2tool 1.0", "COM3", 19200, 1}, {2026, 12, 31, hour, 0, 0, 0, 480});
}

// A parameter read of row 1 (4000, an integer that is no reading) and bytes no request asked for.
const char kOtherRows[] = "2026-12-31T12:00:02.500+08:00,2500,读参数,01 03 00 05 00 01 94 0B,01 03 02 0F A0 "
                          "BD CC,有效,14.8,4000,1,\r\n"
                          "2026-12-31T12:00:02.900+08:00,2900,,,01 03 02,迟到回复,,,,\r\n";

// With a probe of the sensor finder among the rows, which is not the window's.
QByteArray goodLog()
{
    return QByteArray::fromStdString(std::string(kUtf8ByteOrderMark) + kHeader + contextRow(12) + measurementRow(0, 400)
                                     + measurementRow(1000, 410) + kOtherRows
                                     + measurementRow(2950, 999, text::kFinderRowMark) + measurementRow(3000, 420)
                                     + measurementRow(4000, -1));
}

// The outcome for one file: an error with part of its reason, or the readings and the number of
// rows. Error lines count from 1; 0 means the file as a whole.
struct Expected {
    int errorLine = -1; // -1: read
    QString reason;
    QList<double> readings;
    int rows = 0;
};

} // namespace

// addColumn and QFETCH need Expected as a meta type, and the macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(Expected)

class TestSessionLogReader : public QObject {
    Q_OBJECT

private slots:
    void files_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<Expected>("expected");
        const QByteArray good = goodLog();
        const QByteArray bom(kUtf8ByteOrderMark.data(), 3);
        QTest::newRow("the log's own rows") << good << Expected{-1, {}, {400, 410, 420}, 6};
        QTest::newRow("without the byte-order mark") << good.mid(3) << Expected{-1, {}, {400, 410, 420}, 6};
        QByteArray lineFeeds = good;
        lineFeeds.replace("\r\n", "\n");
        QTest::newRow("LF line ends") << lineFeeds << Expected{-1, {}, {400, 410, 420}, 6};
        // A log without rows is still a log, not an error.
        QTest::newRow("header only") << bom + QByteArray::fromStdString(kHeader) << Expected{-1, {}, {}, 0};
        QTest::newRow("lines about the log before its header")
            << bom + "# co2tool 1.2,port,COM3,rate,9600,address,1\r\n" + good.mid(3)
            << Expected{-1, {}, {400, 410, 420}, 6};
        // The quoted field runs over a line end, yet its record counts as one: 2 rows in all, and
        // 500 is the only reading.
        QTest::newRow("a device text with a comma, quotes and a line end") << bom + QByteArray::fromStdString(kHeader)
                + "2026-12-31T12:00:00.000+08:00,0,设备信息,01 26 00 00 00 05 84 00,01 26 0A 41,有效,20.0,"
                  "\"CO2,\"\"IR\"\"\r\n1000\",1,\r\n"
                + QByteArray::fromStdString(measurementRow(1000, 500)) << Expected{-1, {}, {500}, 2};
        QTest::newRow("a foreign CSV")
            << QByteArray("Name,Value\r\nCO2,400\r\n")
            << Expected{0, "没有一行是记录的表头“时间,毫秒,请求类型,请求,回复,判定,响应时间(ms),值,地址,标签”", {}, 0};
        QTest::newRow("an empty file") << QByteArray() << Expected{0, "没有一行是记录的表头", {}, 0};
        // Its rows as an earlier version wrote them, without the address and label.
        std::string earlierRow = measurementRow(0, 400);
        // Removing these five characters leaves eight fields; the line end is put back when the
        // content is joined.
        earlierRow.erase(earlierRow.size() - 5); // ",1,\r\n"
        QTest::newRow("a log of an earlier version, eight fields a row")
            << bom + kEarlierHeader + QByteArray::fromStdString(earlierRow + "\r\n") << Expected{-1, {}, {400}, 1};
        QTest::newRow("a row cut short") << good.left(good.indexOf("\r\n2026-12-31T12:00:01") + 2)
                + "2026-12-31T12:00:01.000+08:00,1000,测量\r\n"
                                         << Expected{4, "第 4 行不是记录行：有 3 个字段，表头有 10 个", {}, 0};
        QTest::newRow("a time that is none") << bom + kEarlierHeader + "31.12.2026 12:00,0,测量,,,无回复,,\r\n"
                                             << Expected{2, "第 2 行不是记录行：时间“31.12.2026 12:00”无法识别", {}, 0};
        QTest::newRow("milliseconds that are none")
            << bom + kEarlierHeader + "2026-12-31T12:00:00.000+08:00,1.5,测量,,,无回复,,\r\n"
            << Expected{2, "第 2 行不是记录行：毫秒“1.5”不是整数", {}, 0};
        // This is the lowest 64-bit integer, so it parses as a number and takes a range check to
        // refuse.
        QTest::newRow("milliseconds beyond any log's")
            << bom + kEarlierHeader + "2026-12-31T12:00:00.000+08:00,-9223372036854775808,测量,,,无回复,,\r\n"
            << Expected{2, "第 2 行不是记录行：毫秒“-9223372036854775808”不是整数或超出范围", {}, 0};
        // In microseconds this is about 10^20, more than a 64-bit integer holds (9.2 x 10^18).
        QTest::newRow("a response time beyond any log's")
            << bom + kEarlierHeader + "2026-12-31T12:00:00.000+08:00,0,测量,,,有效,99999999999999999,400\r\n"
            << Expected{2, "第 2 行不是记录行：响应时间“99999999999999999”不是数字或超出范围", {}, 0};
        QTest::newRow("a verdict the log does not give")
            << bom + kEarlierHeader + "2026-12-31T12:00:00.000+08:00,0,测量,,,好,,\r\n"
            << Expected{2, "第 2 行不是记录行：判定“好”无法识别", {}, 0};
        // The quotes keep the comma inside one field, so the field count is right and the number
        // itself is refused.
        QTest::newRow("a response time in another form")
            << bom + kEarlierHeader + "2026-12-31T12:00:00.000+08:00,0,测量,,,有效,\"15,3\",400\r\n"
            << Expected{2, "第 2 行不是记录行：响应时间“15,3”不是数字", {}, 0};
        QTest::newRow("a quote never closed, counted from the line it opens")
            << bom + QByteArray::fromStdString(kHeader + measurementRow(0, 400))
                + "2026-12-31T12:00:01.000+08:00,1000,设备信息,,,有效,,\"CO2\r\nIR\r\n"
            << Expected{3, "第 3 行不是记录行：引号没有闭合", {}, 0};
    }
    void files()
    {
        QFETCH(QByteArray, content);
        QFETCH(Expected, expected);
        const auto read = readSessionLog(std::string_view(content.constData(), content.size()));
        if (const auto *error = std::get_if<SessionLogError>(&read)) {
            QCOMPARE(int(error->line), expected.errorLine);
            // The reason only has to contain the expected text, so a case can give just the part
            // it is about.
            QVERIFY2(qs(error->reason).contains(expected.reason), error->reason.c_str());
            return;
        }
        QCOMPARE(expected.errorLine, -1);
        const auto &history = std::get<SessionLogHistory>(read);
        QCOMPARE(int(history.rows), expected.rows);
        QList<double> readings;
        for (const TrendSample &sample : history.trend.recent())
            readings << sample.value;
        QCOMPARE(readings, expected.readings);
    }

    // The readings at their reply's time, by the log's milliseconds and its wall clock; the
    // link's counts from every row.
    void timesAndCounts()
    {
        const QByteArray content = goodLog();
        // std::get throws if the log was refused, so an error cannot pass unnoticed.
        const auto history = std::get<SessionLogHistory>(readSessionLog(content.toStdString()));
        const auto &samples = history.trend.recent();
        QCOMPARE(samples.size(), std::size_t(3));
        QCOMPARE(samples[1].ms - samples[0].ms, 1000);
        QCOMPARE(samples[2].ms - samples[0].ms, 3000);
        // 2026-12-31T12:00:00.015+08:00, the request's time and its response time of 15.3 ms.
        QCOMPARE(history.trend.wallMs(samples[0].ms), std::optional<std::int64_t>(1'798'689'600'015));
        const auto statistics = spanStatistics(history.trend, std::numeric_limits<std::int64_t>::min());
        QVERIFY(statistics);
        QCOMPARE(statistics->mean, 410.0);
        // For 400, 410 and 420 the sum of products about the means is 30 and the sum of squared
        // times 14/3: 45/7 per second, times 60 is 2700/7.
        QCOMPARE(*statistics->slopePerMinute, 2700.0 / 7); // least squares over 0, 1 and 3 s
        // The six rows less the late reply, which belongs to no request.
        QCOMPARE(history.requests, std::uint64_t(5));
        QCOMPARE(history.lateReplies, std::uint64_t(1));
        QCOMPARE(history.quality.count(Verdict::valid), std::uint64_t(4));
        QCOMPARE(history.quality.count(Verdict::unanswered), std::uint64_t(1));
        // 15.3 ms, not the 15.26 ms of the exchange: the log keeps one decimal.
        QCOMPARE(history.quality.responseTimes()->max, 15'300us);
    }

    // A log continued an hour later starts again at 0 ms: placed after the first by the wall
    // clock, and so it is when a line about the log stands between them.
    void continuedLog_data()
    {
        QTest::addColumn<QByteArray>("between");
        QTest::newRow("rows alone") << QByteArray();
        // The second line has one field instead of ten: a row starting with # is passed over,
        // whatever its width.
        QTest::newRow("the log's context row between")
            << QByteArray::fromStdString(contextRow(13)) + "# a row about the log of another form\r\n";
    }
    void continuedLog()
    {
        QFETCH(QByteArray, between);
        // Its counter is back at 0 after the 1000 of the row before, so the milliseconds alone
        // would place it beside the first reading.
        const std::string later = "2026-12-31T13:00:00.000+08:00,0,测量,01 03 00 00 00 02 C4 0B,"
                                  "01 03 04 01 C2 00 0A DA 34,有效,15.0,450,1,\r\n";
        const std::string content = std::string(kHeader) + measurementRow(0, 400) + measurementRow(1000, 410)
            + between.toStdString() + later;
        const auto history = std::get<SessionLogHistory>(readSessionLog(content));
        const auto &samples = history.trend.recent();
        QCOMPARE(samples.size(), std::size_t(3));
        QCOMPARE(samples[2].value, 450.0);
        // From 12:00:01.015 to 13:00:00.015 are 3599 s.
        QCOMPARE(samples[2].ms - samples[1].ms, 3'599'000);
    }

    void isoTimes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("epochMs"); // -1: none
        QTest::newRow("China") << "2026-12-31T12:00:00.015+08:00" << qint64(1'798'689'600'015);
        // 00:30 plus 3:30 is 04:00 UTC, the same instant as 12:00 at +08:00.
        QTest::newRow("west of UTC, half hour") << "2026-12-31T00:30:00.000-03:30" << qint64(1'798'689'600'000);
        QTest::newRow("leap day") << "2024-02-29T00:00:00.000+00:00" << qint64(1'709'164'800'000);
        // 0 is a real result here, so the table needs -1 for a text that gives no time.
        QTest::newRow("the epoch") << "1970-01-01T00:00:00.000+00:00" << qint64(0);
        // Without an offset the text names no definite instant, so it is refused rather than taken
        // as UTC or local time.
        QTest::newRow("no offset") << "2026-12-31T12:00:00.015" << qint64(-1);
        QTest::newRow("month 13") << "2026-13-01T12:00:00.000+08:00" << qint64(-1);
        QTest::newRow("letters") << "2026-12-3xT12:00:00.000+08:00" << qint64(-1);
    }
    void isoTimes()
    {
        QFETCH(QString, text);
        QFETCH(qint64, epochMs);
        const auto ms = epochMsOfIsoDateTime(text.toStdString());
        QCOMPARE(ms ? qint64(*ms) : qint64(-1), epochMs);
    }
};

// Runs without an application object: the slots only work on text in memory.
QTEST_APPLESS_MAIN(TestSessionLogReader)
#include "test_session_log_reader.moc"
