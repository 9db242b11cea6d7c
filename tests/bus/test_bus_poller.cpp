// The bus table's poller and rows on a line in memory: the addresses in turn, one request on the
// line at a time, the device texts once at the start, each reply on its own address's row (a
// reply from another address counted as what it is), and the stops.

#include "bus/bus_poller.h"
#include "bus/bus_table_model.h"
#include "scripted_line.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <set>

using namespace co2;
using namespace co2::test;

namespace {

constexpr std::uint8_t kDeviceTextFunction = 0x26;

// Sensors at the addresses answering; a reply of `disguised` comes from the next address up.
ScriptedLine::Answer bus(std::set<std::uint8_t> answering, std::optional<std::uint8_t> disguised = {})
{
    return [answering, disguised](const Frame &request) -> std::vector<std::uint8_t> {
        const std::uint8_t address = request[0];
        if (!answering.contains(address))
            return {};
        const std::uint8_t from = address == disguised ? std::uint8_t(address + 1) : address;
        if (request[1] == kDeviceTextFunction)
            return readReply(from, kDeviceTextFunction, {0x434F, 0x322D, 0x4952, 0x2D31, 0x3030});
        return readReply(from, request[1], std::vector<int>(request[5], 400 + address));
    };
}

struct Table {
    explicit Table(ScriptedLine::Answer answer, std::vector<std::uint8_t> addresses)
        : line(std::move(answer)), poller(line), model([this] { return clock.elapsed(); })
    {
        clock.start();
        std::vector<std::pair<std::uint8_t, std::string>> rows;
        for (const std::uint8_t address : addresses)
            rows.emplace_back(address, std::string());
        model.setAddresses(rows);
        QObject::connect(&poller, &BusPoller::exchanged, &model, &BusTableModel::record);
        this->addresses = std::move(addresses);
    }
    bool start(std::chrono::milliseconds period = std::chrono::milliseconds(0))
    {
        return poller.start(addresses, {}, period);
    }
    const BusRow &row(std::uint8_t address) { return model.row(*model.positionOf(address)); }

    ScriptedLine line;
    BusPoller poller;
    QElapsedTimer clock;
    BusTableModel model;
    std::vector<std::uint8_t> addresses;
};

} // namespace

class TestBusPoller : public QObject {
    Q_OBJECT
private slots:
    void pollsTheAddressesInTurn()
    {
        Table table(bus({3, 7}), {3, 5, 7});
        QSignalSpy rounds(&table.poller, &BusPoller::roundFinished);
        QVERIFY(table.start());
        QTRY_VERIFY(rounds.size() >= 3);
        table.poller.stop();
        const int done = table.poller.rounds();

        // The device texts first, then the measurement query round after round, address by address.
        QCOMPARE(table.line.mostWaiting, 1u);
        QVERIFY(table.line.sent.size() >= std::size_t(3 + 3 * done));
        for (std::size_t k = 0; k < table.line.sent.size(); ++k) {
            QCOMPARE(table.line.sent[k][0], table.addresses[k % 3]);
            QCOMPARE(table.line.sent[k][1], k < 3 ? kDeviceTextFunction : std::uint8_t(3));
        }
        for (const std::uint8_t address : {3, 7}) {
            QVERIFY(table.row(address).count(BusCount::valid) >= std::uint64_t(done + 1));
            QCOMPARE(table.row(address).count(BusCount::unanswered), 0u);
            QCOMPARE(table.row(address).reading(), std::optional<int>(400 + address));
            QVERIFY(table.row(address).deviceText());
        }
        QVERIFY(table.row(5).count(BusCount::unanswered) >= std::uint64_t(done + 1));
        QCOMPARE(table.row(5).count(BusCount::valid), 0u);
        QCOMPARE(table.row(5).status(3), BusRowStatus::silent);
        QCOMPARE(table.model.misrouted(), 0u);
    }

    // Device 7 answers as address 8: its row counts broken replies, row 8's stays silent.
    void aReplyFromAnotherAddressStaysOnItsRequestsRow()
    {
        Table table(bus({7}, 7), {7, 8});
        QSignalSpy rounds(&table.poller, &BusPoller::roundFinished);
        QVERIFY(table.start());
        QTRY_VERIFY(rounds.size() >= 2);
        table.poller.stop();
        QCOMPARE(table.row(7).count(BusCount::valid), 0u);
        QVERIFY(table.row(7).count(BusCount::otherBroken) >= 3);
        QVERIFY(!table.row(7).reading());
        QCOMPARE(table.row(8).count(BusCount::valid), 0u);
        QCOMPARE(table.row(8).count(BusCount::otherBroken), 0u);
        QCOMPARE(table.row(8).count(BusCount::unanswered), table.row(8).exchanges());
    }

    // An exchange handed to the wrong row (a request to another address) is dropped and counted.
    void theTableChecksTheRequestsAddress()
    {
        Table table(bus({3}), {3, 5});
        Exchange exchange;
        exchange.kind = MeasurementQuery;
        exchange.request = frameWithCrc({3, 3, 0, 0, 0, 1});
        exchange.reply = readReply(3, 3, {400});
        exchange.verdict = Verdict::valid;
        QVERIFY(!table.model.record(5, exchange));
        QCOMPARE(table.model.misrouted(), 1u);
        QCOMPARE(table.row(5).exchanges(), 0u);
        QVERIFY(table.model.record(3, exchange));
        QCOMPARE(table.row(3).reading(), std::optional<int>(400));
    }

    void stops_data()
    {
        QTest::addColumn<bool>("lineLost");
        QTest::newRow("asked") << false;
        QTest::newRow("the line lost") << true;
    }
    void stops()
    {
        QFETCH(bool, lineLost);
        Table table(bus({3}), {3});
        QSignalSpy stopped(&table.poller, &BusPoller::stopped);
        QSignalSpy exchanged(&table.poller, &BusPoller::exchanged);
        QVERIFY(table.start());
        QTRY_VERIFY(exchanged.size() >= 2);
        lineLost ? table.line.loseLine() : table.poller.stop();
        QCOMPARE(stopped.size(), 1);
        QCOMPARE(stopped[0][0].value<BusPoller::Stop>(), lineLost ? BusPoller::Stop::lineLost : BusPoller::Stop::asked);
        QVERIFY(!table.poller.isRunning());
        const std::size_t sent = table.line.sent.size();
        const auto count = exchanged.size();
        for (int pass = 0; pass < 20; ++pass) // the line answers on the next pass: none may come now
            QCoreApplication::processEvents();
        QCOMPARE(table.line.sent.size(), sent);
        QCOMPARE(exchanged.size(), count);
    }

    void refusesWhatCannotBePolled()
    {
        Table table(bus({3}), {3});
        QVERIFY(!table.poller.start({}, {}, std::chrono::milliseconds(0)));
        QVERIFY(!table.poller.start({3}, {"3", "0", "9"}, std::chrono::milliseconds(0))); // 9 registers
        table.line.loseLine();
        QVERIFY(!table.poller.start({3}, {}, std::chrono::milliseconds(0)));
        QVERIFY(table.line.sent.empty());
    }
};

QTEST_GUILESS_MAIN(TestBusPoller)
#include "test_bus_poller.moc"
