/*
 * Checks how requests, received bytes and looks at the port's buffer become closed exchanges with
 * a verdict, and how those are summed up as link quality. A reply is first judged alone against
 * its request. Then scripts of timed events drive one observer, which closes an exchange when the
 * next request is written, after the quiet time, at the byte bound or at the end. Bytes that no
 * open request accounts for become unasked exchanges. Times are made up by the tests, so no result
 * depends on the real clock.
 */
#include "core/exchange_observer.h"
#include "core/link_quality.h"
#include "core/request.h"
#include "core_test_text.h"

#include <QTest>

using namespace co2;
using namespace std::chrono_literals;

Q_DECLARE_METATYPE(co2::Verdict)

namespace {

const QString kQuery = QStringLiteral("01 03 00 00 00 02 C4 0B"); // two registers from 0 of device 1

// The bytes with their CRC-16/MODBUS appended, low-order byte first.
QString withCrc(const QString &hex)
{
    std::vector<std::uint8_t> bytes = bytesFromHex(hex);
    const std::uint16_t crc = crc16Modbus(bytes);
    bytes.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(crc >> 8));
    return hexOf(bytes);
}

// Nine bytes once the CRC is on: three of header, four of data and two of CRC. The cuts and bounds
// in the scripts below count on this length.
const QString kReply = withCrc(QStringLiteral("01 03 04 01 90 00 0A")); // 400 ppm, 10

// Copies as many bytes as a frame holds without looking at the length of the text, so the hex has
// to spell out at least a full frame.
Frame frameOf(const QString &hex)
{
    Frame frame{};
    const auto bytes = bytesFromHex(hex);
    std::copy_n(bytes.begin(), frame.size(), frame.begin());
    return frame;
}

// Script times are offsets from the clock's epoch; only the differences between them matter.
MonotonicTime at(int ms)
{
    return MonotonicTime(std::chrono::milliseconds(ms));
}

QString verdictName(Verdict verdict)
{
    // There is no default case, so a compiler can warn when a new verdict is missing here. The
    // return after the switch covers values outside the list.
    switch (verdict) {
    case Verdict::valid: return QStringLiteral("valid");
    case Verdict::exception: return QStringLiteral("exception");
    case Verdict::badCrc: return QStringLiteral("bad CRC");
    case Verdict::shortReply: return QStringLiteral("short");
    case Verdict::trailing: return QStringLiteral("trailing");
    case Verdict::mismatch: return QStringLiteral("mismatch");
    case Verdict::wrongByteCount: return QStringLiteral("wrong byte count");
    case Verdict::lineBusy: return QStringLiteral("line busy");
    case Verdict::unanswered: return QStringLiteral("unanswered");
    case Verdict::unasked: return QStringLiteral("unasked");
    }
    return QStringLiteral("<verdict %1>").arg(static_cast<int>(verdict));
}

} // namespace

class TestExchangeObserver : public QObject {
    Q_OBJECT

private slots:
    void verdictOfReply_data()
    {
        QTest::addColumn<QString>("request");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<Verdict>("verdict");

        // Swaps the last hex digit for one that is sure to differ: 0 becomes 1, anything else
        // becomes 0. Only the last CRC byte is then wrong.
        const QString corrupted = kReply.left(kReply.size() - 1) + (kReply.endsWith('0') ? "1" : "0");
        QTest::newRow("measurement reply") << kQuery << kReply << Verdict::valid;
        // 83 is the function 03 with its top bit set, the Modbus mark of an exception.
        QTest::newRow("exception 02") << kQuery << withCrc("01 83 02") << Verdict::exception;
        QTest::newRow("last CRC byte wrong") << kQuery << corrupted << Verdict::badCrc;
        QTest::newRow("first half only") << kQuery << QStringLiteral("01 03 04 01") << Verdict::shortReply;
        QTest::newRow("one byte") << kQuery << QStringLiteral("01") << Verdict::shortReply;
        QTest::newRow("two bytes after a good reply") << kQuery << kReply + " 00 FF" << Verdict::trailing;
        QTest::newRow("from another address") << kQuery << withCrc("02 03 04 01 90 00 0A") << Verdict::mismatch;
        QTest::newRow("another function") << kQuery << withCrc("01 04 04 01 90 00 0A") << Verdict::mismatch;
        // The CRC is good and the reply is complete in itself, but two registers need a byte count
        // of 4 and this one says 2.
        QTest::newRow("one register for two asked") << kQuery << withCrc("01 03 02 01 90") << Verdict::wrongByteCount;
        // This reply has two faults. The foreign address outranks the byte count, since the count
        // means little in an answer to someone else.
        QTest::newRow("wrong byte count from another address")
            << kQuery << withCrc("02 03 02 01 90") << Verdict::mismatch;
        QTest::newRow("nothing") << kQuery << QString() << Verdict::unanswered;
        QTest::newRow("echo of a parameter write") << "01 06 0A 04 0B B8 CC 91"
                                                   << "01 06 0A 04 0B B8 CC 91" << Verdict::valid;
        // The echoed fields differ from those sent, FF 00 00 00 against 00 01 00 02, and the reply
        // is still valid: the contents of an echo are not compared.
        QTest::newRow("echo of a measurement query with function 6") << "01 06 00 01 00 02 59 CB"
                                                                     << "01 06 FF 00 00 00 B9 DE" << Verdict::valid;
        // Without its last two bytes the echo has no CRC to check, so it is short and not a bad
        // CRC.
        QTest::newRow("six bytes of a write's echo") << "01 06 0A 04 0B B8 CC 91"
                                                     << "01 06 0A 04 0B B8" << Verdict::shortReply;
        QTest::newRow("address read from 250") << "FA 25 02 00 00 01 99 FE" << withCrc("FA 25 01 01") << Verdict::valid;
        // The count 0B covers the eleven text bytes between it and the CRC.
        QTest::newRow("device information")
            << "01 26 00 00 00 05 C8 0E" << withCrc("01 26 0B 43 4F 32 2D 49 52 2D 31 30 30 30") << Verdict::valid;
    }
    void verdictOfReply()
    {
        QFETCH(QString, request);
        QFETCH(QString, reply);
        QFETCH(Verdict, verdict);
        // Names are compared in place of the enum values so that a failure prints words.
        QCOMPARE(verdictName(judgeReply(frameOf(request), bytesFromHex(reply))), verdictName(verdict));
    }

    // A script of events against one observer (quiet time 100 ms, at most 20 bytes an exchange),
    // each "what@ms:hex": "send" writes the measurement query after discarding hex unread, "take"
    // is a receive event taking hex, "watch" looks at the port's buffer holding hex, "end"
    // finishes with hex buffered. An unasked exchange is listed as "unasked <its bytes>".
    void exchangesOfEvents_data()
    {
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<QStringList>("verdicts");
        QTest::addColumn<int>("responseMs"); // of the first request's exchange, -1 for none
        // Unasked runs of bytes are counted when they begin, so one can be counted here and still
        // be missing from the verdicts because nothing closed it.
        QTest::addColumn<int>("late");

        const QString reply = kReply;
        const QString exception = withCrc("01 83 02");
        // The exchange stays open after its reply until the second request closes it. That second
        // request is still open when the script ends, so it is not listed.
        QTest::newRow("reply in one event, closed by the next request")
            << QStringList{"send@0:", "take@15:" + reply, "send@50:"} << QStringList{"valid"} << 15 << 0;
        // Twelve characters are four bytes with their spaces, so the reply is split into 4 and 5
        // bytes. The time is taken at 18 ms, when the last of them arrives.
        QTest::newRow("reply in two events: timed at the completing one")
            << QStringList{"send@0:", "take@10:" + reply.left(12), "take@18:" + reply.mid(12), "send@50:"}
            << QStringList{"valid"} << 18 << 0;
        // The second request is answered after 15 ms, but the time column looks at the first one,
        // which has none.
        QTest::newRow("unanswered after a replacing request")
            << QStringList{"send@0:", "send@50:", "take@65:" + reply, "send@100:"} << QStringList{"unanswered", "valid"}
            << -1 << 0;
        // Bytes that a request finds and discards belong to the exchange before it, so that one is
        // short and not unanswered.
        QTest::newRow("half a reply discarded by the next request")
            << QStringList{"send@0:", "send@50:01 03 04 01"} << QStringList{"short"} << -1 << 0;
        // No event reported these bytes, so nobody knows when they came: the verdict is certain,
        // the time stays empty.
        QTest::newRow("exception below the threshold, discarded by the next request")
            << QStringList{"send@0:", "send@50:" + exception} << QStringList{"exception"} << -1 << 0;
        QTest::newRow("trailing bytes left in the buffer")
            << QStringList{"send@0:", "take@15:" + reply, "send@50:00 FF"} << QStringList{"trailing"} << 15 << 0;
        // The quiet time runs from the last byte at 15 ms: at 114 ms only 99 ms have passed, at
        // 115 ms the full 100.
        QTest::newRow("settled after the quiet time")
            << QStringList{"send@0:", "take@15:" + reply, "watch@114:", "watch@115:"} << QStringList{"valid"} << 15
            << 0;
        // A look leaves the bytes in the buffer, so the request at 300 ms finds the same two
        // again. They were already counted as trailing and must not turn into an unasked exchange.
        QTest::newRow("settled with trailing bytes, which the next request does not count again")
            << QStringList{"send@0:", "take@15:" + reply, "watch@200:00 FF", "send@300:00 FF"}
            << QStringList{"trailing"} << 15 << 0;
        // Seeing the same bytes again does not restart the quiet time. It runs from 20 ms, when
        // they were first seen, so 119 ms is too early and 120 ms closes.
        QTest::newRow("exception below the threshold, found by a look: timed there, settled after the quiet time")
            << QStringList{"send@0:", "watch@10:", "watch@20:" + exception, "watch@119:" + exception,
                           "watch@120:" + exception}
            << QStringList{"exception"} << 20 << 0;
        QTest::newRow("wrong byte count below the threshold, found by a look")
            << QStringList{"send@0:", "watch@12:" + withCrc("01 03 02 01 90"), "watch@112:" + withCrc("01 03 02 01 90")}
            << QStringList{"wrong byte count"} << 12 << 0;
        // The look sees three bytes that stay in the buffer, and the event then delivers all nine.
        // Only the six new ones may be added, or the reply would be twelve bytes long.
        QTest::newRow("looks and an event share the buffer: no byte taken twice")
            << QStringList{"send@0:", "watch@10:" + reply.left(8), "take@16:" + reply, "watch@116:"}
            << QStringList{"valid"} << 16 << 0;
        QTest::newRow("an incomplete reply is settled as short after the quiet time")
            << QStringList{"send@0:", "take@15:01 03 04", "watch@114:", "watch@115:"} << QStringList{"short"} << -1
            << 0;
        // The gaps of 50 ms never reach the quiet time. Of the 27 bytes the first 20 close the
        // exchange as line busy, keeping the time of the first full reply, and the other 7 become
        // unasked. The offset is 20 × 3 because each byte takes three characters in the text.
        QTest::newRow("bytes that keep coming close the exchange at the bound, the rest unasked")
            << QStringList{"send@0:", "take@10:" + reply, "take@60:" + reply, "take@110:" + reply, "watch@300:"}
            << QStringList{"line busy", "unasked " + (reply + " " + reply + " " + reply).mid(20 * 3)} << 10 << 1;
        // A reply does not say which request it answers, so the one at 60 ms goes to the request
        // open at that time. The reply at 300 ms then finds none open; it is counted as late, but
        // no later event closes it.
        QTest::newRow("late reply to a replaced request: taken as the new one's, the new one's own is late")
            << QStringList{"send@0:", "send@50:", "take@60:" + reply, "watch@200:", "take@300:" + reply}
            << QStringList{"unanswered", "valid"} << -1 << 1;
        QTest::newRow("a late reply settles as unasked bytes")
            << QStringList{"send@0:", "take@15:" + reply, "watch@115:", "take@300:" + reply, "watch@400:"}
            << QStringList{"valid", "unasked " + reply} << 15 << 1;
        // Two separate runs: the first is closed by the look after the quiet time, the second
        // consists of the bytes the request discards.
        QTest::newRow("bytes before any request, taken and discarded")
            << QStringList{"take@5:00", "watch@200:", "send@300:00 00"} << QStringList{"unasked 00", "unasked 00 00"}
            << -1 << 2;
        // A single event of 27 bytes is cut at the bound into 20 and 7. The - 1 drops the space
        // after the twentieth byte.
        QTest::newRow("unasked bytes beyond the bound are two exchanges")
            << QStringList{"take@5:" + reply + " " + reply + " " + reply, "watch@200:"}
            << QStringList{"unasked " + (reply + " " + reply + " " + reply).left(20 * 3 - 1),
                           "unasked " + (reply + " " + reply + " " + reply).mid(20 * 3)}
            << -1 << 2;
        QTest::newRow("the end closes an exchange without a reply")
            << QStringList{"send@0:", "end@30:"} << QStringList{"unanswered"} << -1 << 0;
        // The buffered bytes are added to the open exchange before it is judged, which makes it
        // short and not unanswered.
        QTest::newRow("the end closes half a reply with the bytes still buffered")
            << QStringList{"send@0:", "end@30:01 03 04"} << QStringList{"short"} << -1 << 0;
        // The reply was settled at 115 ms, so the byte found at the end has no request left and is
        // closed at once as unasked.
        QTest::newRow("the end closes unasked bytes")
            << QStringList{"send@0:", "take@15:" + reply, "watch@115:", "end@130:00"}
            << QStringList{"valid", "unasked 00"} << 15 << 1;
    }
    void exchangesOfEvents()
    {
        QFETCH(QStringList, script);
        QFETCH(QStringList, verdicts);
        QFETCH(int, responseMs);
        QFETCH(int, late);

        // One observer sees the whole script, since each step depends on what the earlier ones
        // left open.
        ExchangeObserver observer(100ms, 20);
        std::vector<Exchange> closed;
        for (const QString &step : script) {
            // A step is cut at the first @ and then at the colon. An empty part after the colon
            // gives no bytes, as in "send@0:".
            const QString what = step.section('@', 0, 0);
            const int ms = step.section('@', 1).section(':', 0, 0).toInt();
            const auto bytes = bytesFromHex(step.section(':', 1));
            std::vector<Exchange> exchanges;
            if (what == "send")
                exchanges = observer.requestWritten(MeasurementQuery, frameOf(kQuery), bytes, at(ms), {});
            else if (what == "take")
                exchanges = observer.received(bytes, at(ms), {});
            else if (what == "watch")
                exchanges = observer.watch(bytes, at(ms), {});
            else
                exchanges = observer.finish(bytes, at(ms), {});
            closed.insert(closed.end(), exchanges.begin(), exchanges.end());
        }
        QStringList actual;
        // The bytes are listed only for unasked exchanges, where the way they were cut is what a
        // row checks.
        for (const Exchange &exchange : closed)
            actual << (exchange.asked() ? verdictName(exchange.verdict) : "unasked " + hexOf(exchange.reply));
        QCOMPARE(actual, verdicts);
        // Unasked exchanges can come first in the list and have no response time to compare, so
        // they are passed over.
        const auto first = std::ranges::find_if(closed, &Exchange::asked);
        if (first != closed.end()) {
            QCOMPARE(first->number, 1u);
            const auto time = first->responseTime;
            QCOMPARE(time ? int(std::chrono::duration_cast<std::chrono::milliseconds>(*time).count()) : -1, responseMs);
        }
        // The bound holds for each closed exchange, asked or not, whatever amount came in one
        // event.
        for (const Exchange &exchange : closed)
            QVERIFY(exchange.reply.size() <= 20);
        QCOMPARE(observer.lateReplies(), std::uint64_t(late));
    }

    void linkQualityCountsAndResponseTimes()
    {
        LinkQuality quality;
        for (int ms = 1; ms <= 100; ++ms) {
            Exchange exchange;
            // Every tenth exchange is broken: 10 bad CRCs and 90 valid replies, with times of 1 to
            // 100 ms spread over both.
            exchange.verdict = ms % 10 == 0 ? Verdict::badCrc : Verdict::valid;
            exchange.responseTime = std::chrono::milliseconds(ms);
            quality.add(exchange);
        }
        // Raises the judged count to 101 but adds no response time, so the figures below rest on
        // 100 times.
        quality.add(Exchange{}); // unanswered, no time
        QCOMPARE(quality.judged(), 101u);
        QCOMPARE(quality.count(Verdict::valid), 90u);
        QCOMPARE(quality.broken(), 10u);
        QCOMPARE(quality.count(Verdict::unanswered), 1u);
        const auto times = quality.responseTimes();
        QVERIFY(times);
        QCOMPARE(times->min, 1000us);
        // With the times 1 to 100 ms, the 50th is 50 ms and the 99th is 99 ms. Broken replies are
        // included, since they took time as well.
        QCOMPARE(times->median, 50000us);
        QCOMPARE(times->p99, 99000us);
        QCOMPARE(times->max, 100000us);

        Exchange slow;
        // Times are sorted into bins of limited reach, but the maximum has to stay exact even
        // beyond them.
        slow.responseTime = 5s; // beyond the bins
        quality.add(slow);
        QCOMPARE(quality.responseTimes()->max, 5000000us);
        quality.clear();
        QCOMPARE(quality.judged(), 0u);
        // Without any times there are no figures at all, which a caller must not take for zeros.
        QVERIFY(!quality.responseTimes());
    }
};

QTEST_GUILESS_MAIN(TestExchangeObserver)
#include "test_exchange_observer.moc"
