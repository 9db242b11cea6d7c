// The jobs of the addressing line, the snapshots and applying parameters, each run against a
// small bus of simulated sensors that answers the requests as the real ones do.

#include "core/address_assignment.h"
#include "core/address_plan.h"
#include "core/convert.h"
#include "core/exchange_values.h"
#include "core/parameter_apply.h"
#include "core/sensor_snapshot.h"
#include "core/texts.h"
#include "core_test_text.h"

#include <QTest>

#include <map>
#include <set>

using namespace co2;

namespace {

// Row 0 is stored times 10000, so 10000 reads as 1.0000; the other two rows are plain numbers. The
// text must stay 11 characters long, because the reply announces a fixed length of 0B.
struct FakeSensor {
    std::array<int, kParameterRows> registers{10000, 4000, 300};
    std::string text = "CO2-SENSOR1";
};

// Sensors by address. A sensor in `refusesWrites` answers a write with exception 04; one in
// `ignoresWrites` echoes it but keeps its value; one in `staysAfterMove` echoes an address change
// without moving.
struct FakeBus {
    // The map iterates in ascending address order, which the comparison of the addresses left on
    // the bus relies on.
    std::map<int, FakeSensor> sensors;
    std::set<int> refusesWrites, ignoresWrites, staysAfterMove;
    std::vector<Frame> wire; // every request, in order

    // Gives the bytes a sensor would send back, or an empty vector for silence. Writes change the
    // stored sensors, so later requests and later jobs on the same bus see their effect.
    std::vector<std::uint8_t> reply(const Frame &request)
    {
        wire.push_back(request);
        const int address = request[0];
        const int function = request[1];
        // Register and value are sent high byte first: 0A 04 is 10 * 256 + 4, which is 0x0A04.
        const int reg = request[2] * 256 + request[3];
        const int value = request[4] * 256 + request[5];
        const QString head
            = QStringLiteral("%1 %2 ").arg(address, 2, 16, QLatin1Char('0')).arg(function, 2, 16, QLatin1Char('0'));
        // Handled before the lookup because 250 is not the address of a sensor in the map. It is
        // answered only with exactly one sensor connected; with none or several the bus stays
        // silent.
        if (address == 250 && function == 0x25)
            return sensors.size() == 1
                ? framed(QStringLiteral("FA 25 01 %1").arg(sensors.begin()->first, 2, 16, QLatin1Char('0')))
                : std::vector<std::uint8_t>{};
        const auto found = sensors.find(address);
        if (found == sensors.end())
            return {};
        FakeSensor &sensor = found->second;
        // A write is confirmed by returning the request itself, CRC included.
        const auto echo = [&] { return std::vector<std::uint8_t>(request.begin(), request.end()); };
        // A fixed value, 0x028A or 650, whatever the parameters are. The reply carries one
        // register regardless of the count requested.
        if (function == 3 && reg == 0)
            return framed(head + "02 02 8A");
        // Registers 4 to 6 map to index 0 to 2. Four hex digits are needed for the two bytes:
        // 10000 goes out as 2710 and 300 as 012c.
        if (function == 3 && reg >= 4 && reg <= 6)
            return framed(
                head + QStringLiteral("02 %1").arg(sensor.registers[std::size_t(reg - 4)], 4, 16, QLatin1Char('0')));
        // 0B is the length, 11, followed by the characters as hex pairs.
        if (function == 0x26) {
            QByteArray text = QByteArray::fromStdString(sensor.text);
            return framed(head + "0B " + QString::fromLatin1(text.toHex(' ')));
        }
        // Stands before both kinds of write, so it covers address changes as well. An exception
        // reply sets the top bit of the function code, turning 06 into 86.
        if (function == 6 && refusesWrites.contains(address))
            return framed(QStringLiteral("%1 86 04").arg(address, 2, 16, QLatin1Char('0')));
        // Writes at 0x0A04 to 0x0A06 land in the registers that are read at 4 to 6. A sensor that
        // ignores the write still echoes it, so only a read-back can reveal that.
        if (function == 6 && reg >= 0x0A04 && reg <= 0x0A06) {
            if (!ignoresWrites.contains(address))
                sensor.registers[std::size_t(reg - 0x0A04)] = value;
            return echo();
        }
        if (function == 6 && reg == 0x0B00) {
            if (!staysAfterMove.contains(address)) {
                // The copy has to come before the erase, since sensor refers to the element about
                // to go. Inserting into a map leaves that reference valid.
                sensors.emplace(value, sensor);
                sensors.erase(address);
            }
            // The echo is built from the request, so it still carries the old address after the
            // move and does not touch the erased element.
            return echo();
        }
        return {};
    }

    // Runs the job to its end, each exchange judged as the line judges it.
    void run(SensorJob &job)
    {
        // Every next() that yields a request is followed by one take() with its result, and an
        // empty next() ends the job. The limit of 1000 stops a job that would go on forever; the
        // QFAIL after it leaves only this function, so the calling test carries on but is marked
        // as failed.
        for (int guard = 0; guard < 1000; ++guard) {
            const std::optional<Request> request = job.next();
            if (!request)
                return;
            Exchange exchange;
            exchange.kind = request->kind;
            exchange.request = frameWithCrc(request->bytes);
            exchange.reply = reply(exchange.request);
            // Silence gets its verdict here, so judgeReply is handed only replies that contain
            // bytes.
            exchange.verdict = exchange.reply.empty() ? Verdict::unanswered
                                                      : judgeReply(exchange.request, exchange.reply);
            job.take(exchange);
        }
        QFAIL("the job did not end");
    }

    // Looks at the requests on the wire, so a write counts even if the sensor refused or ignored
    // it.
    bool wroteTo(int address) const
    {
        return std::ranges::any_of(wire, [&](const Frame &frame) { return frame[0] == address && frame[1] == 6; });
    }
};

} // namespace

class SensorJobsTest : public QObject {
    Q_OBJECT
private slots:
    void planFromCsv_data();
    void planFromCsv();
    void planFromStartStopsAt249();
    void addressList_data();
    void addressList();
    void logTellsTheAddressesDone();
    void addressAssignment_data();
    void addressAssignment();
    void snapshotComparedFieldByField();
    void applyReportsEachAddress();
    void applyRefusesAValueItsRowRefuses();
};

void SensorJobsTest::planFromCsv_data()
{
    QTest::addColumn<QString>("csv");
    QTest::addColumn<QString>("plan"); // "address:label;…", or the refusal
    // The header and the blank line yield no target, and the spaces around Room 2 are trimmed.
    QTest::newRow("header, labels, blank line, CRLF") << "target,label\r\n11,Room 1\r\n\r\n12, Room 2 \r\n"
                                                      << "11:Room 1;12:Room 2";
    // The quotes keep the comma inside the label, and a row without a label gets an empty one,
    // shown as 12 with nothing after the colon.
    QTest::newRow("a label with a comma, quoted; one left out") << "11,\"Hall, east\"\n12\n"
                                                                << "11:Hall, east;12:";
    QTest::newRow("a byte-order mark before the header") << "\xEF\xBB\xBFtarget,label\n30,A\n"
                                                         << "30:A";
    QTest::newRow("an address above 249, named by its line") << "target,label\n11,A\n250,B\n"
                                                             << qs(fillIn(text::kBadPlanLine, {"3"}));
    QTest::newRow("an address twice") << "11,A\n11,B\n" << qs(fillIn(text::kBadPlanLine, {"2"}));
    // Refused outright, unlike the address change request, which cuts 12.7 to 12.
    QTest::newRow("a fraction") << "11.5,A\n" << qs(fillIn(text::kBadPlanLine, {"1"}));
    // A first line that is no number passes as the header; from the second line on such a text is
    // an error.
    QTest::newRow("a text after the header") << "target\nroom\n" << qs(fillIn(text::kBadPlanLine, {"2"}));
    QTest::newRow("only a header") << "target,label\n" << qs(std::string(text::kEmptyPlan));
}

void SensorJobsTest::planFromCsv()
{
    QFETCH(QString, csv);
    QFETCH(QString, plan);
    const auto parsed = parseAddressPlan(csv.toStdString());
    // The column holds either a message or a flattened plan, so a refused row is finished once its
    // message has been compared.
    if (const auto *refusal = std::get_if<Refusal>(&parsed)) {
        QCOMPARE(qs(refusal->message), plan);
        return;
    }
    QStringList shown;
    for (const AddressTarget &target : std::get<AddressPlan>(parsed))
        shown << QStringLiteral("%1:%2").arg(target.address).arg(qs(target.label));
    QCOMPARE(shown.join(';'), plan);
}

void SensorJobsTest::planFromStartStopsAt249()
{
    // Five addresses from 247 would reach 251. The plan is cut to 247, 248 and 249, but a start
    // outside 1 to 249 is refused.
    const auto plan = std::get<AddressPlan>(addressPlanFrom(247, 5));
    QCOMPARE(plan.size(), std::size_t(3));
    QCOMPARE(plan.back().address, std::uint8_t(249));
    QVERIFY(std::holds_alternative<Refusal>(addressPlanFrom(250, 1)));
    QVERIFY(std::holds_alternative<Refusal>(addressPlanFrom(0, 1)));
}

void SensorJobsTest::addressList_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("addresses"); // "-" for a refusal
    // Addresses keep the order of first mention: 9, then 3 4 5 from the range, the repeated 4 is
    // dropped, and 1 comes last.
    QTest::newRow("single, range, spaces; each once, in order") << " 9, 3-5 ,4,1"
                                                                << "9 3 4 5 1";
    QTest::newRow("a range of one") << "7-7"
                                    << "7";
    QTest::newRow("backwards") << "9-3"
                               << "-";
    // One address past the limit of 247 refuses the whole list; it is not shortened to 246 and
    // 247.
    QTest::newRow("above the last") << "246-248"
                                    << "-";
    QTest::newRow("the broadcast") << "0"
                                   << "-";
    QTest::newRow("an empty part") << "3,,4"
                                   << "-";
    QTest::newRow("a fraction") << "3.5"
                                << "-";
    QTest::newRow("two dashes") << "3-4-5"
                                << "-";
}

void SensorJobsTest::addressList()
{
    QFETCH(QString, text);
    QFETCH(QString, addresses);
    const auto list = parseAddressList(text.toStdString(), 1, 247);
    QStringList shown;
    for (const std::uint8_t address : list.value_or(std::vector<std::uint8_t>{}))
        shown << QString::number(address);
    // The dash keeps a refusal apart from an empty list, which would otherwise both show as empty
    // text.
    QCOMPARE(list ? shown.join(' ') : QStringLiteral("-"), addresses);
}

// Only a row with the outcome done counts, so 12 and 13 remain to be assigned. The comma in the
// first label must survive writing and reading without shifting the columns behind it.
void SensorJobsTest::logTellsTheAddressesDone()
{
    std::string log = addressLogHeader();
    log += addressLogRow({"2026-12-31T21:00:00+08:00", {11, "Hall, east"}, 1, "CO2", AddressOutcome::done, {}});
    log += addressLogRow({"2026-12-31T21:01:00+08:00", {12, "B"}, 1, {}, AddressOutcome::failed, "x"});
    log += addressLogRow({"2026-12-31T21:02:00+08:00", {13, "C"}, -1, {}, AddressOutcome::refused, "y"});
    QCOMPARE(addressesDone(log), (std::set<std::uint8_t>{11}));
}

// The column present is the address at which the job found the sensor, or -1 if it found none.
// Outcomes travel as int, so the enum needs no metatype.
void SensorJobsTest::addressAssignment_data()
{
    QTest::addColumn<QList<int>>("busAddresses");
    QTest::addColumn<bool>("staysAfterMove");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<int>("present");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QList<int>>("afterwards"); // the addresses on the bus when it is done
    const auto done = int(AddressOutcome::done), refused = int(AddressOutcome::refused),
               failed = int(AddressOutcome::failed);
    QTest::newRow("at the default address: moved") << QList<int>{1} << false << done << 1 << true << QList<int>{11};
    // Nothing answers at the default address 1, so the address read has to find 37, which works
    // because the sensor is alone on the bus.
    QTest::newRow("elsewhere: found by the address read")
        << QList<int>{37} << false << done << 37 << true << QList<int>{11};
    // Moving the sensor from 1 to 11 would put two sensors on one address, so the job has to
    // refuse before it writes.
    QTest::newRow("the target answers: nothing written")
        << QList<int>{1, 11} << false << refused << 1 << false << QList<int>{1, 11};
    QTest::newRow("already at the target") << QList<int>{11} << false << refused << 11 << false << QList<int>{11};
    QTest::newRow("no sensor") << QList<int>{} << false << refused << -1 << false << QList<int>{};
    // The write was sent and echoed, hence written is true, but nothing answers at 11 afterwards
    // and the outcome is failed.
    QTest::newRow("echoed but not moved: the read-back fails")
        << QList<int>{1} << true << failed << 1 << true << QList<int>{1};
    QTest::newRow("the sensor the plan gave 10 still connected: nothing written")
        << QList<int>{10} << false << refused << 10 << false << QList<int>{10};
}

void SensorJobsTest::addressAssignment()
{
    QFETCH(QList<int>, busAddresses);
    QFETCH(bool, staysAfterMove);
    QFETCH(int, outcome);
    QFETCH(int, present);
    QFETCH(bool, written);
    QFETCH(QList<int>, afterwards);
    FakeBus bus;
    for (const int address : busAddresses)
        bus.sensors[address] = {};
    if (staysAfterMove)
        bus.staysAfterMove.insert(1);

    // Target 11 with its label, the default address 1, and the addresses the plan has already
    // given out, here 10.
    AddressAssignment job({11, "Room"}, 1, {10});
    bus.run(job);

    QCOMPARE(int(job.outcome()), outcome);
    QCOMPARE(job.present(), present);
    QCOMPARE(job.written(), written);
    // Checks the job's own claim against the wire. When present is -1 no address byte can equal
    // it, so the result is false, as expected.
    QCOMPARE(bus.wroteTo(present), written);
    QList<int> left;
    for (const auto &[address, sensor] : bus.sensors)
        left << address;
    QCOMPARE(left, afterwards);
    QCOMPARE(job.reason().empty(), outcome == int(AddressOutcome::done));
    // The device text is dereferenced only after success. Its length is passed along, so the bytes
    // need no terminating zero.
    if (outcome == int(AddressOutcome::done))
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(job.deviceText()->data()), kDeviceTextLength),
                 QByteArray("CO2-SENSOR1"));
}

// Address 9 has no sensor, yet it gets a record with a failure and no device text, so the records
// line up with the requested addresses.
void SensorJobsTest::snapshotComparedFieldByField()
{
    FakeBus bus;
    bus.sensors[3] = {};
    bus.sensors[7] = {};
    SnapshotReading first({3, 7, 9});
    bus.run(first);
    QCOMPARE(first.records().size(), std::size_t(3));
    QCOMPARE(first.records()[0].parameters, (std::array<std::optional<std::string>, 3>{"1.0000", "4000", "300"}));
    QVERIFY(first.records()[0].failure.empty());
    QCOMPARE(qs(first.records()[2].failure), qs(std::string(verdictText(Verdict::unanswered))));
    QVERIFY(!first.records()[2].deviceText);

    bus.sensors[7].registers[1] = 4100;
    SnapshotReading second({3, 7, 9});
    bus.run(second);
    // The last number is the parameter row, 1 for the change from 4000 to 4100. Address 9 failed
    // in both snapshots and so counts as no difference.
    QCOMPARE(compareRecords(first.records(), second.records()),
             (std::vector<FieldDifference>{{7, SnapshotField::parameter, 1}}));
    QCOMPARE(second.records()[1].parameters[1], std::optional<std::string>("4100"));

    SnapshotReading fewer({3});
    bus.run(fewer);
    // Addresses missing from the second snapshot are reported as presence, with 0 in the row
    // field. That includes 9, although it had not answered in the first.
    QCOMPARE(compareRecords(first.records(), fewer.records()),
             (std::vector<FieldDifference>{{7, SnapshotField::presence, 0}, {9, SnapshotField::presence, 0}}));
}

// Runs two values against a sensor that obeys, one that refuses and one that only echoes. A
// failure does not stop the remaining values or addresses. The requests add up to 4 for address 3,
// 2 for address 7 and 4 for address 9.
void SensorJobsTest::applyReportsEachAddress()
{
    FakeBus bus;
    for (const int address : {3, 7, 9})
        bus.sensors[address] = {};
    bus.refusesWrites.insert(7);
    bus.ignoresWrites.insert(9);
    // The plan stores the values in their display form, so 1.25 comes back as 1.2500 in the
    // results.
    auto job = std::get<ParameterApply>(ParameterApply::plan({3, 7, 9}, {{0, "1.25"}, {2, "350"}}));
    bus.run(job);

    QStringList shown;
    for (const ApplyResult &result : job.results())
        shown << QStringLiteral("%1/%2=%3 %4 %5")
                     .arg(result.address)
                     .arg(result.value.row)
                     .arg(qs(result.value.text))
                     .arg(result.state == ApplyState::readBack ? "ok" : "failed")
                     .arg(qs(result.reason));
    const QString refused = qs(fillIn(text::kParameterWriteFailed,
                                      {std::string(text::kExceptionVerdict) + " " + text::kExceptionCode + "04"}));
    QCOMPARE(shown,
             (QStringList{
                 "3/0=1.2500 ok ",
                 "3/2=350 ok ",
                 "7/0=1.2500 failed " + refused,
                 "7/2=350 failed " + refused,
                 "9/0=1.2500 failed " + qs(fillIn(text::kParameterReadBackMismatch, {"1.0000"})),
                 "9/2=350 failed " + qs(fillIn(text::kParameterReadBackMismatch, {"300"})),
             }));
    QVERIFY(!job.allApplied());
    // 1.25 times 10000 is 12500. Row 1 was not in the plan and keeps its 4000.
    QCOMPARE(bus.sensors[3].registers, (std::array<int, 3>{12500, 4000, 350}));
    // A refused write gets no read-back: two requests for 3 and 9 each value, one for 7.
    QCOMPARE(bus.wire.size(), std::size_t(10));
}

// 6 times 10000 is 60000, which would still fit a 16-bit register, so the refusal comes from the
// limits of the row itself. It happens while planning, before there is a job that could send
// anything, and the message opens with the parameter's name.
void SensorJobsTest::applyRefusesAValueItsRowRefuses()
{
    const auto plan = ParameterApply::plan({3}, {{0, "6"}});
    QVERIFY(std::holds_alternative<Refusal>(plan));
    QVERIFY(qs(std::get<Refusal>(plan).message).startsWith(qs(std::string(parameterName(0)))));
}

QTEST_APPLESS_MAIN(SensorJobsTest)
#include "test_sensor_jobs.moc"
