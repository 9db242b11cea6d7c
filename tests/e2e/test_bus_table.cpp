// "总线监视…" end to end: the virtual sensor running a bus on the line, the table polling it
// through a real request line, each address's counts against what the sensor logged, a device
// that answers from another address, the rows from a baseline file with their labels, and the
// trend of one address.

#include "app/link/own_line.h"
#include "app/tools/survey_baseline_file.h"
#include "bus/bus_table_window.h"
#include "platform/serial_facility.h"
#include "tool_fixture.h"
#include "virtual_sensor_process.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <map>

using namespace co2;
using namespace co2::test;

namespace {

constexpr int kRounds = 4;
constexpr int kPollTimeoutMs = 60000;

struct BusTableRun {
    ToolFixture tool;
    VirtualSensorProcess sensor;
    std::unique_ptr<OwnLine> line;
    std::unique_ptr<BusTableWindow> table;

    // The sensors on COM4 with these arguments, the table on a line of its own there.
    bool start(const QStringList &arguments)
    {
        if (!sensor.start(tool.programDir() + QStringLiteral("/ports/COM4"), arguments))
            return false;
        tool.start();
        auto facility = createSerialFacility(tool.programDir());
        facility->setCommPort(4);
        line = std::make_unique<OwnLine>(std::move(facility));
        if (!line->open(19200))
            return false;
        table = std::make_unique<BusTableWindow>(
            tool.window(), *line, tool.boxes, makeTrendWindow, [] { return std::vector<SurveyRow>{}; },
            QStringLiteral("COM4"));
        return true;
    }
    const BusRow &row(std::uint8_t address) { return table->model().row(*table->model().positionOf(address)); }
};

} // namespace

class BusTableEndToEnd : public QObject {
    Q_OBJECT
private slots:
    // 3 and 7 answer, 5 is silent, and 7 answers every third request as address 8.
    void eachAddressCountsWhatItsOwnRequestsGot()
    {
        BusTableRun run;
        QVERIFY(run.start({"--bus", "3,7", "--fault", "7:other-address:every=3"}));
        BusTableWindow &table = *run.table;
        table.addresses->setText(QStringLiteral("3,5,7,8"));
        QVERIFY(table.takeAddresses());
        // Stopped as a round ends, so that no request is left on the line uncounted.
        connect(&table.poller(), &BusPoller::roundFinished, &table, [&table](int round) {
            if (round == kRounds)
                table.stopPolling();
        });
        QSignalSpy stopped(&table.poller(), &BusPoller::stopped);
        QVERIFY(table.startPolling());
        QVERIFY(!table.startButton->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(stopped.size() == 1, kPollTimeoutMs);
        QCOMPARE(table.poller().rounds(), kRounds);
        std::uint64_t counted = 0;
        for (std::size_t position = 0; position < table.model().size(); ++position)
            counted += table.model().row(position).exchanges();
        QCOMPARE(counted, std::uint64_t(4 * (kRounds + 1)));
        QTRY_COMPARE(std::uint64_t(run.sensor.exchanges().size()), counted);

        // Every request the sensor saw was counted on the row of its address, as what came back.
        std::map<int, int> requests, valid, disguised;
        for (const sensor::LoggedExchange &exchange : run.sensor.exchanges()) {
            ++requests[exchange.request[0]];
            if (exchange.faults.find("other-address") != std::string::npos)
                ++disguised[exchange.request[0]];
            else if (!exchange.reply.empty())
                ++valid[exchange.request[0]];
        }
        for (const std::uint8_t address : {3, 5, 7, 8}) {
            const BusRow &row = run.row(address);
            QCOMPARE(row.exchanges(), std::uint64_t(requests[address]));
            QCOMPARE(row.count(BusCount::valid), std::uint64_t(valid[address]));
            QCOMPARE(row.count(BusCount::otherBroken), std::uint64_t(disguised[address]));
        }
        QVERIFY(disguised[7] >= 1);
        QCOMPARE(run.row(8).count(BusCount::unanswered), run.row(8).exchanges()); // 7's disguised replies are not 8's
        QVERIFY(run.row(5).count(BusCount::unanswered) >= std::uint64_t(kRounds + 1));
        QCOMPARE(run.row(5).status(table.model().silentRounds()), BusRowStatus::silent);
        for (const std::uint8_t address : {3, 7}) {
            QVERIFY(run.row(address).reading());
            QVERIFY(run.row(address).deviceText());
            QVERIFY(run.row(address).responseTime(0.95));
        }
        QCOMPARE(table.model().misrouted(), 0u);
    }

    void rowsFromABaselineWithTheirLabels()
    {
        BusTableRun run;
        QVERIFY(run.start({"--bus", "3,7"}));
        QTemporaryDir files;
        SurveyRecord record{"Site", "Tech", 4, 19200, QDateTime::currentDateTime(), {}};
        for (const auto &[address, state, label] :
             {std::tuple{3, AddressState::normal, "Room 1"}, std::tuple{5, AddressState::silent, ""},
              std::tuple{7, AddressState::normal, ""}}) {
            SurveyRow row;
            row.address = std::uint8_t(address);
            row.state = state;
            row.label = label;
            record.rows.push_back(row);
        }
        const QString path = files.filePath("baseline.json");
        QVERIFY(saveSurveyRecord(path, record));
        QVERIFY(run.table->takeBaseline(path));
        QCOMPARE(run.table->model().size(), 2u); // the devices: the silent address is none
        QCOMPARE(run.table->model().text(0, BusTableModel::label), QStringLiteral("Room 1"));
        QCOMPARE(run.table->model().text(1, BusTableModel::label), QString());
        QCOMPARE(run.table->addresses->text(), QStringLiteral("3,7"));
        QCOMPARE(run.table->site->text(), QStringLiteral("Site"));

        // Its trend: a window of its own on that address's readings.
        QSignalSpy rounds(&run.table->poller(), &BusPoller::roundFinished);
        QVERIFY(run.table->startPolling());
        QTRY_VERIFY_WITH_TIMEOUT(rounds.size() >= 2, kPollTimeoutMs);
        QWidget *trend = run.table->openTrend(1);
        QVERIFY(trend);
        QVERIFY(trend->isVisible());
        QVERIFY(trend->windowTitle().endsWith(QStringLiteral(" 7")));
        QCOMPARE(run.table->openTrend(1), trend);
        QVERIFY(run.table->model().history(1).trend().added() >= 2);
    }
};

QTEST_MAIN(BusTableEndToEnd)
#include "test_bus_table.moc"
