// The bus table's core: each address's row counts its own exchanges by what came back and keeps
// its readings; the requests it sends and the typed address list.

#include "core/bus_requests.h"
#include "core/bus_row.h"
#include "core/sensor_search.h"
#include "core_test_text.h"

#include <QTest>

using namespace co2;
using namespace std::chrono_literals;

// Column values travel through QVariant in addColumn and QFETCH, so the enum is declared as a
// metatype. The macro has to stand at global scope, ahead of the first use.
Q_DECLARE_METATYPE(co2::BusCount)
Q_DECLARE_METATYPE(co2::BusRowStatus)

namespace {

// The canned replies below spell this address out as 07 in their hex text, so the constant and the
// texts have to change together.
constexpr std::uint8_t kAddress = 7;

// The measurement query to address 7, answered with reply (judged as the line judges it).
Exchange measurementExchange(const std::vector<std::uint8_t> &reply, std::uint8_t address = kAddress)
{
    // std::get throws if the request was refused, so a refused query cannot pass for an exchange.
    const BusRequest request = std::get<BusRequest>(busMeasurementRequest(address, {}, 19200));
    Exchange exchange;
    exchange.number = 1;
    exchange.kind = request.kind;
    exchange.request = request.frame;
    exchange.reply = reply;
    // judgeReply is asked only when bytes came; an empty reply is set to unanswered here.
    exchange.verdict = reply.empty() ? Verdict::unanswered : judgeReply(request.frame, reply);
    // Broken replies get a time as well; only silence leaves it empty. The median in
    // figuresOverItsReadings rests on these 12 ms.
    if (!reply.empty())
        exchange.responseTime = 12ms;
    return exchange;
}

// Turns a word of the test tables into reply bytes. Any word not listed, "none" among them, gives
// an empty reply, so a misspelt word counts as silence.
std::vector<std::uint8_t> replyOf(const QString &word)
{
    if (word == "valid")
        return framed("07 03 02 01 90"); // 400 ppm
    if (word == "exception")
        return framed("07 83 02");
    // As long as the valid reply, but with 00 00 where its CRC belongs, so the CRC is the one
    // thing at fault.
    if (word == "badCrc")
        return bytesFromHex("07 03 02 01 90 00 00");
    if (word == "otherAddress")
        return framed("08 03 02 01 90");
    // Address, function and byte count only: three of the seven bytes a one-register reply takes.
    if (word == "short")
        return bytesFromHex("07 03 02");
    return {};
}

} // namespace

class TestBusRow : public QObject {
    Q_OBJECT
private slots:
    // Two different faults, a foreign address and a cut reply, share the count otherBroken; the
    // other outcomes have one each.
    void countsEachReplyAsWhatItIs_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<co2::BusCount>("counted");
        QTest::newRow("valid") << "valid" << BusCount::valid;
        QTest::newRow("nothing came") << "none" << BusCount::unanswered;
        QTest::newRow("bad CRC") << "badCrc" << BusCount::badCrc;
        QTest::newRow("exception") << "exception" << BusCount::exception;
        QTest::newRow("reply from another address") << "otherAddress" << BusCount::otherBroken;
        QTest::newRow("half a reply") << "short" << BusCount::otherBroken;
    }
    void countsEachReplyAsWhatItIs()
    {
        QFETCH(QString, reply);
        QFETCH(co2::BusCount, counted);
        BusRow row(kAddress);
        QVERIFY(row.recordMeasurement(measurementExchange(replyOf(reply)), 1000, 0));
        // Going over all the counts proves that one exchange raises its own count to 1 and leaves
        // the others at 0.
        for (int which = 0; which < kBusCounts; ++which)
            QCOMPARE(row.count(BusCount(which)), static_cast<BusCount>(which) == counted ? 1u : 0u);
        // Only a valid reply leaves a reading and a trend point. An exception is a well-formed
        // answer too, yet it carries no value.
        QCOMPARE(row.reading().has_value(), counted == BusCount::valid);
        QCOMPARE(row.trend().added(), counted == BusCount::valid ? 1u : 0u);
    }

    // An exchange of a request to another address never lands on the row, whatever its reply says.
    void takesOnlyItsOwnRequests()
    {
        BusRow row(kAddress);
        // The reply comes from address 7, the row's own, while the request went to 8: the row has
        // to decide by the request.
        const Exchange other = measurementExchange(framed("07 03 02 01 90"), 8);
        QVERIFY(!row.accepts(other));
        QVERIFY(!row.recordMeasurement(other, 1000, 0));
        QCOMPARE(row.exchanges(), 0u);
        QVERIFY(!row.reading());
        // This exchange keeps its default request, so nothing ties it to the row but the address
        // in its reply, and that is not enough.
        Exchange unasked;
        unasked.verdict = Verdict::unasked;
        unasked.reply = framed("07 03 02 01 90");
        QVERIFY(!row.accepts(unasked));
    }

    // Each word is one round. A valid reply starts the count of rounds without a reading afresh,
    // so "none valid" is answering, while exceptions and broken replies count as misses just like
    // silence.
    void statusFollowsTheRoundsWithoutReading_data()
    {
        QTest::addColumn<QString>("replies");
        QTest::addColumn<co2::BusRowStatus>("status");
        QTest::newRow("nothing asked") << "" << BusRowStatus::waiting;
        QTest::newRow("answering") << "none valid" << BusRowStatus::answering;
        QTest::newRow("one miss after a reading") << "valid none" << BusRowStatus::faltering;
        QTest::newRow("broken replies up to the limit") << "valid badCrc exception none" << BusRowStatus::silent;
        QTest::newRow("never answered, below the limit") << "none none" << BusRowStatus::faltering;
        QTest::newRow("never answered") << "none none none" << BusRowStatus::silent;
    }
    void statusFollowsTheRoundsWithoutReading()
    {
        QFETCH(QString, replies);
        QFETCH(co2::BusRowStatus, status);
        BusRow row(kAddress);
        std::int64_t ms = 0;
        // Without SkipEmptyParts the empty script would give one empty word, which replyOf turns
        // into a silent round, and the row would no longer be waiting.
        for (const QString &word : replies.split(' ', Qt::SkipEmptyParts))
            row.recordMeasurement(measurementExchange(replyOf(word)), ms += 1000, 0);
        // The limit is 3 rounds: two misses still falter, the third makes the row silent.
        QCOMPARE(row.status(3), status);
    }

    void figuresOverItsReadings()
    {
        BusRow row(kAddress, "room 1");
        // Rounds 0 to 2 are valid at 1000, 2000 and 3000 ms and round 3 has a bad CRC at 4000 ms:
        // one error in four exchanges is 0.25, and three readings of 400 average 400.
        for (int k = 0; k < 4; ++k)
            row.recordMeasurement(measurementExchange(replyOf(k == 3 ? "badCrc" : "valid")), 1000 * (k + 1), 0);
        QCOMPARE(row.errorRate(), 0.25);
        // All four exchanges took 12 ms, so the median is 12 ms whichever way it is picked.
        QCOMPARE(row.responseTime(0.5), std::optional<std::chrono::microseconds>(12ms));
        const auto figures = row.statistics(4000, 10s);
        QVERIFY(figures);
        QCOMPARE(figures->count, 3u);
        QCOMPARE(figures->mean, 400.0);
        // Clearing drops the counts and the readings but keeps the label, which belongs to the
        // address and not to its exchanges.
        row.clear();
        QCOMPARE(row.exchanges(), 0u);
        QVERIFY(!row.statistics(4000, 10s));
        QCOMPARE(row.label(), std::string("room 1"));
    }

    void keepsAValidDeviceText()
    {
        BusRow row(kAddress);
        const BusRequest request = busDeviceTextRequest(kAddress, 19200);
        Exchange exchange;
        exchange.kind = request.kind;
        exchange.request = request.frame;
        // The count 0A announces the ten text bytes after it, "CO2-IR-100".
        exchange.reply = framed("07 26 0A 43 4F 32 2D 49 52 2D 31 30 30");
        exchange.verdict = judgeReply(request.frame, exchange.reply);
        QCOMPARE(exchange.verdict, Verdict::valid);
        QVERIFY(row.recordDeviceText(exchange));
        QVERIFY(row.deviceText());
        // A device text counts as a valid exchange of the row, in the same count as a measurement.
        QCOMPARE(row.count(BusCount::valid), 1u);
    }

    // Each request to its address, with the rule's time out for its reply at the rate.
    void requestsGoToTheirAddress()
    {
        // The three typed fields are function, start and number of registers; they come back at
        // bytes 1 and 5 of the frame, the start being 0.
        const BusRequest measurement = std::get<BusRequest>(busMeasurementRequest(12, {"3", "0", "2"}, 9600));
        QCOMPARE(measurement.frame[0], 12);
        QCOMPARE(measurement.frame[1], 3);
        QCOMPARE(measurement.frame[5], 2);
        QVERIFY(hasValidCrc(measurement.frame));
        // The time out allows for the whole reply: two registers of 2 bytes each, plus address,
        // function, byte count and two CRC bytes, 9 bytes in all.
        QCOMPARE(measurement.timeoutMs, probeTimeoutMs(9600, 2 * 2 + 5));
        const BusRequest parameter = busParameterRequest(12, 2, 19200);
        QCOMPARE(parameter.frame[0], 12);
        QCOMPARE(parameter.kind, std::int16_t(ParameterRead));
        QCOMPARE(busDeviceTextRequest(12, 19200).frame[0], 12);
        // A refused field gives a Refusal in place of a frame, so a caller has to look which of
        // the two it holds.
        QVERIFY(std::holds_alternative<Refusal>(busMeasurementRequest(12, {"3", "0", "9"}, 19200)));
    }

    void readsTheTypedAddresses_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("addresses"); // "none" when refused
        QTest::newRow("list") << "3,7, 12"
                              << "3 7 12";
        QTest::newRow("range") << "3,5-7"
                               << "3 5 6 7";
        // The second 7 is dropped, and of the range 2-3 only 2 is new, which leaves 7 3 2.
        QTest::newRow("each once, in the order typed") << "7 3 7 2-3"
                                                       << "7 3 2";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("broadcast") << "0"
                                   << "none";
        // Together with the refused 0 this keeps the list within 1 to 247, the addresses Modbus
        // gives to single devices.
        QTest::newRow("beyond the last") << "248"
                                         << "none";
        QTest::newRow("reversed range") << "9-3"
                                        << "none";
        // One bad item refuses the whole text; the good 3 before it is not handed back alone.
        QTest::newRow("not a number") << "3,x"
                                      << "none";
    }
    void readsTheTypedAddresses()
    {
        QFETCH(QString, typed);
        QFETCH(QString, addresses);
        const auto parsed = parseBusAddresses(typed.toStdString());
        // Refused and empty are different results: refused text gives no list at all, empty text
        // gives a list without addresses.
        if (addresses == "none") {
            QVERIFY(!parsed);
            return;
        }
        QVERIFY(parsed);
        QStringList shown;
        for (const std::uint8_t address : *parsed)
            shown << QString::number(address);
        QCOMPARE(shown.join(' '), addresses);
    }
};

// No application object is created, as no test here needs an event loop. The .moc file is included
// below because the Q_OBJECT class is defined in a .cpp file.
QTEST_APPLESS_MAIN(TestBusRow)
#include "test_bus_row.moc"
