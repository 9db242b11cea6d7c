// Several virtual sensors on one line without the line: which device answers a request, what the
// line carries when several do, faults aimed at one device, and a device moving on the bus.

#include "core/frame.h"
#include "sensor_bus.h"
#include "sensor_bytes.h"

#include <QByteArray>
#include <QList>
#include <QTest>

#include <cstring>

using namespace co2::sensor;
using namespace co2::sensor::test;
using co2::hasValidCrc;

namespace {

// Settings for one device; whatever is not set here, the seed included, keeps its default, so
// tests that need readings to differ by seed set it themselves.
DeviceSettings device(std::uint8_t address, const char *text, double co2Ppm = 650.0)
{
    DeviceSettings settings;
    settings.address = address;
    settings.text = makeDeviceText(std::span(reinterpret_cast<const std::uint8_t *>(text), std::strlen(text)));
    settings.co2Ppm = co2Ppm;
    return settings;
}

using Devices = std::vector<DeviceSettings>;
using Requests = QList<QByteArray>;

// The reply of a device on a line of its own.
QByteArray aloneReply(const DeviceSettings &settings, const QByteArray &request)
{
    // A new device for each call, so nothing that happened on the bus shows in it. A caller that
    // wants the reply of a device that has moved must put the new address into the settings first.
    SensorDevice alone(settings);
    return toQt(alone.answer(
        std::span(reinterpret_cast<const std::uint8_t *>(request.data()), static_cast<std::size_t>(request.size()))));
}

BusTransmission send(SensorBus &bus, const QByteArray &request)
{
    return bus.answer(
        std::span(reinterpret_cast<const std::uint8_t *>(request.data()), static_cast<std::size_t>(request.size())));
}

// Tests refer to these by position as well as by address: positions 0, 1 and 2 hold addresses 3, 7
// and 12.
const Devices threeRooms{device(3, "ROOM-3"), device(7, "ROOM-7"), device(12, "ROOM-12")};

} // namespace

// Qt Test keeps column values in its meta-type system, which has to know this vector type before
// addColumn and QFETCH can use it.
Q_DECLARE_METATYPE(Devices)

class TestSensorBus : public QObject {
    Q_OBJECT

private slots:
    void wiredAndOfTwoDrivers_data();
    void wiredAndOfTwoDrivers();
    void dispatch_data();
    void dispatch();
    void collisions_data();
    void collisions();
    void faultsPerDevice_data();
    void faultsPerDevice();
    void eachDeviceHasItsOwnReadings();
    void twoDevicesAtOneAddress_data();
    void twoDevicesAtOneAddress();
    void refusedWriteChangesNothing_data();
    void refusedWriteChangesNothing();
};

void TestSensorBus::wiredAndOfTwoDrivers_data()
{
    QTest::addColumn<QByteArray>("a");
    QTest::addColumn<QByteArray>("b");
    QTest::addColumn<QByteArray>("line");

    // Worked by byte: 0F and 3C share the bits 0C, F0 and 3C share 30, and FF and 00 share none.
    QTest::newRow("a driven 0 wins over a 1")
        << toQt(hex("0F F0 FF")) << toQt(hex("3C 3C 00")) << toQt(hex("0C 30 00"));
    // Only the overlap is combined, 03 with 01 giving 01. After that the shorter sender is idle
    // and leaves the line at 1, so FF FE passes unchanged.
    QTest::newRow("the longer tail goes out as it is")
        << toQt(hex("03")) << toQt(hex("01 FF FE")) << toQt(hex("01 FF FE"));
    QTest::newRow("equal streams are that stream")
        << toQt(hex("0C 03 02")) << toQt(hex("0C 03 02")) << toQt(hex("0C 03 02"));
    QTest::newRow("one silent driver") << QByteArray() << toQt(hex("0C 03")) << toQt(hex("0C 03"));
}

void TestSensorBus::wiredAndOfTwoDrivers()
{
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, b);
    QFETCH(QByteArray, line);
    const Bytes first(a.begin(), a.end()), second(b.begin(), b.end());
    // Compared as spaced hex so that a failure prints readable bytes. Both orders are tried
    // because the line cannot depend on which device is named first.
    QCOMPARE(toQt(wiredAnd(first, second)).toHex(' '), line.toHex(' '));
    QCOMPARE(toQt(wiredAnd(second, first)).toHex(' '), line.toHex(' '));
}

void TestSensorBus::dispatch_data()
{
    QTest::addColumn<Devices>("devices");
    QTest::addColumn<Requests>("requests"); // sent in order; the answer to the last one is checked
    QTest::addColumn<QByteArray>("reply"); // empty: the line stays silent
    QTest::addColumn<int>("answeredBy"); // -1: nobody

    // Builds the expected reply to function 26: address, function, the length 0B (11), the padded
    // text, then the CRC.
    const auto text = [](std::uint8_t address, const char *deviceText) {
        Bytes reply{address, 0x26, 0x0B};
        const DeviceText padded = makeDeviceText(
            std::span(reinterpret_cast<const std::uint8_t *>(deviceText), std::strlen(deviceText)));
        reply.insert(reply.end(), padded.begin(), padded.end());
        return toQt(withCrc(std::move(reply)));
    };
    const auto info = [](const char *address) {
        return toQt(framed((std::string(address) + " 26 00 00 00 05").c_str()));
    };
    // Writes the value 9 to register 0B00 of device 3, which changes its address. An accepted
    // write is echoed, so the same bytes also serve as the expected reply.
    const QByteArray move3To9 = toQt(framed("03 06 0B 00 00 09"));

    QTest::newRow("each address answers with its own device")
        << threeRooms << Requests{info("07")} << text(7, "ROOM-7") << 7;
    QTest::newRow("the last device on the bus") << threeRooms << Requests{info("0C")} << text(12, "ROOM-12") << 12;
    QTest::newRow("an address without a device stays silent")
        << threeRooms << Requests{info("05")} << QByteArray() << -1;
    QTest::newRow("a broadcast is never answered, not even by a device set to 0")
        << Devices{device(0, "ZERO"), device(3, "ROOM-3")} << Requests{info("00")} << QByteArray() << -1;
    // The first request is the move and is answered; the second goes to address 0, which the
    // device now holds, and must get nothing because 0 stays the broadcast address.
    QTest::newRow("a device moved to 0 falls silent")
        << threeRooms << Requests{toQt(framed("03 06 0B 00 00 00")), info("00")} << QByteArray() << -1;
    // FA is 250. The reply keeps FA as its first byte and carries the real address as data, 11 hex
    // being 17. With a single device answering, answeredBy names that real address, not 250.
    QTest::newRow("the address read at 250 with one device")
        << Devices{device(17, "ALONE")} << Requests{toQt(framed("FA 25 02 00 00 01"))} << toQt(framed("FA 25 01 11"))
        << 17;
    // The device answers as 3 and only then becomes 9; a master waiting for the reply would not
    // accept it from another address.
    QTest::newRow("the address change is echoed from the old address")
        << threeRooms << Requests{move3To9} << move3To9 << 3;
    // The text is still ROOM-3: only the address changes, the device stays the same.
    QTest::newRow("a changed address moves the device")
        << threeRooms << Requests{move3To9, info("09")} << text(9, "ROOM-3") << 9;
    QTest::newRow("its old address falls silent") << threeRooms << Requests{move3To9, info("03")} << QByteArray() << -1;
}

void TestSensorBus::dispatch()
{
    QFETCH(Devices, devices);
    QFETCH(Requests, requests);
    QFETCH(QByteArray, reply);
    QFETCH(int, answeredBy);
    // Every row starts with a bus of its own, so an address changed in one row cannot reach the
    // next.
    SensorBus bus(devices, FaultPlan{});
    BusTransmission last;
    for (const QByteArray &request : requests)
        last = send(bus, request);
    QCOMPARE(toQt(last.transmission.reply).toHex(' '), reply.toHex(' '));
    // The two must agree: a row expecting -1 needs answeredBy empty, not merely an empty reply.
    QCOMPARE(last.answeredBy.has_value(), answeredBy >= 0);
    if (last.answeredBy) {
        QCOMPARE(int{last.answeredBy->address}, answeredBy);
        QVERIFY(!last.answeredBy->collision);
    }
}

void TestSensorBus::collisions_data()
{
    QTest::addColumn<Devices>("devices");
    QTest::addColumn<Requests>("requests"); // the last one collides
    // These index the row's device list and are not addresses. In the first row they are 1 and 2
    // because the device at position 0 has address 4 and takes no part.
    QTest::addColumn<int>("first"); // the positions of the two devices that collide
    QTest::addColumn<int>("second");
    QTest::addColumn<bool>("crcHolds"); // true: equal replies, the line carries that reply

    const QByteArray read12 = toQt(framed("0C 03 00 00 00 01"));
    // 800 is 03 20 and 1200 is 04 B0, so the line carries 00 20, a reading of 32 that neither
    // device sent. The two CRCs are combined in the same way and no longer fit, which is how a
    // reader can tell.
    QTest::newRow("two devices at one address, different readings")
        << Devices{device(4, "FOUR"), device(12, "A", 800), device(12, "B", 1200)} << Requests{read12} << 1 << 2
        << false;
    QTest::newRow("two devices at one address, different texts")
        << Devices{device(12, "TWELVE-A"), device(12, "TWELVE-B")} << Requests{toQt(framed("0C 26 00 00 00 05"))} << 0
        << 1 << false;
    QTest::newRow("two devices at one address, the same reading")
        << Devices{device(12, "A", 800), device(12, "B", 800)} << Requests{read12} << 0 << 1 << true;
    // The data bytes 03 and 07 combine to 03, which looks like a proper answer from device 3; only
    // the broken CRC gives the collision away.
    QTest::newRow("the address read at 250 with several devices")
        << Devices{device(3, "X"), device(7, "X")} << Requests{toQt(framed("FA 25 02 00 00 01"))} << 0 << 1 << false;
    // Device 3 becomes 7 with the first request, so the second one is answered by both.
    QTest::newRow("a device moved onto an occupied address")
        << Devices{device(3, "THREE"), device(7, "SEVEN")}
        << Requests{toQt(framed("03 06 0B 00 00 07")), toQt(framed("07 26 00 00 00 05"))} << 0 << 1 << false;
}

void TestSensorBus::collisions()
{
    QFETCH(Devices, devices);
    QFETCH(Requests, requests);
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(bool, crcHolds);
    SensorBus bus(devices, FaultPlan{});
    BusTransmission last;
    for (const QByteArray &request : requests)
        last = send(bus, request);
    const QByteArray collided = requests.last();
    // What each would have sent alone, at the address it has by now.
    DeviceSettings a = devices[static_cast<std::size_t>(first)], b = devices[static_cast<std::size_t>(second)];
    // The row's settings hold the starting addresses. After a move they are out of date, so the
    // present address is taken from the bus; otherwise a moved device would not answer the request
    // on its own.
    a.address = bus.devices()[static_cast<std::size_t>(first)].address();
    b.address = bus.devices()[static_cast<std::size_t>(second)].address();
    const QByteArray replyA = aloneReply(a, collided), replyB = aloneReply(b, collided);
    // Checks the row itself before the bus: both devices must answer, and their replies must be
    // equal exactly when the row says the CRC holds.
    QVERIFY(!replyA.isEmpty() && !replyB.isEmpty());
    QCOMPARE(replyA == replyB, crcHolds);

    const QByteArray line = toQt(last.transmission.reply);
    QCOMPARE(line.toHex(' '),
             toQt(wiredAnd(Bytes(replyA.begin(), replyA.end()), Bytes(replyB.begin(), replyB.end()))).toHex(' '));
    QCOMPARE(hasValidCrc(last.transmission.reply), crcHolds);
    QVERIFY(last.answeredBy.has_value());
    // In a collision the address is the one in the request, so the row reading at 250 expects 250
    // here, neither 3 nor 7.
    QCOMPARE(int{last.answeredBy->address}, int{static_cast<std::uint8_t>(collided[0])});
    QVERIFY(last.answeredBy->collision);
}

// A rule is written as an optional address, a fault kind and when it fires. Each row sends one
// request per address byte and lists the fault logged for each, with "-" for no fault.
void TestSensorBus::faultsPerDevice_data()
{
    QTest::addColumn<QStringList>("rules");
    QTest::addColumn<QByteArray>("addresses"); // one request to each, in order
    QTest::addColumn<QStringList>("faults"); // as logged, per request

    QTest::newRow("an addressed rule hits only its device")
        << QStringList{"7:bad-crc:every=1"} << toQt(hex("03 07 0C 07")) << QStringList{"-", "bad-crc", "-", "bad-crc"};
    // Device 12 is asked in requests 1, 3, 5 and 6. Its second and fourth replies are dropped, so
    // the fault shows at requests 3 and 6; the replies of 3 and 7 in between do not move the
    // count.
    QTest::newRow("an addressed rule counts only its device's replies")
        << QStringList{"12:none:every=2"} << toQt(hex("0C 03 0C 07 0C 0C"))
        << QStringList{"-", "-", "none", "-", "-", "none"};
    // Without an address the replies of all devices share one count, so the second and fourth are
    // hit although 7 and 3 sent them.
    QTest::newRow("a rule without an address hits whichever device answers")
        << QStringList{"bad-crc:every=2"} << toQt(hex("03 07 0C 03")) << QStringList{"-", "bad-crc", "-", "bad-crc"};
    // Address 5 has no device, so 7 gives the second reply, not the third, and is the one slowed.
    QTest::newRow("a silent address is no reply")
        << QStringList{"slow:every=2"} << toQt(hex("03 05 07")) << QStringList{"-", "-", "slow"};
    QTest::newRow("a rule for an address nobody has never fires")
        << QStringList{"9:bad-crc:next=5"} << toQt(hex("03 07 0C")) << QStringList{"-", "-", "-"};
}

void TestSensorBus::faultsPerDevice()
{
    QFETCH(QStringList, rules);
    QFETCH(QByteArray, addresses);
    QFETCH(QStringList, faults);
    std::vector<FaultRule> parsed;
    // value() throws on a rule that does not parse, so a misspelt row cannot pass as one without
    // faults.
    for (const QString &rule : rules)
        parsed.push_back(parseFaultRule(rule.toStdString()).value());
    // One bus serves the whole row, because the rules count replies from one request to the next.
    SensorBus bus(threeRooms, FaultPlan(parsed));
    QStringList seen;
    for (const char address : addresses) {
        Bytes request{static_cast<std::uint8_t>(address), 0x03, 0x00, 0x04, 0x00, 0x01};
        const BusTransmission sent = bus.answer(withCrc(std::move(request)));
        seen << QString::fromStdString(sent.transmission.faults);
        // Apart from a bad-crc fault, whatever is sent must have a valid CRC. Empty replies, from
        // a silent address or a dropped reply, have none to check.
        if (sent.transmission.faults == "bad-crc")
            QVERIFY(!hasValidCrc(sent.transmission.reply));
        else if (!sent.transmission.reply.empty())
            QVERIFY(hasValidCrc(sent.transmission.reply));
    }
    QCOMPARE(seen, faults);
}

void TestSensorBus::eachDeviceHasItsOwnReadings()
{
    Devices devices{device(3, "A", 800), device(7, "B", 1500)};
    devices[1].seed = 2;
    SensorBus bus(devices, FaultPlan{});
    QCOMPARE(bus.devices()[0].registerValue(0), std::uint16_t{800});
    QCOMPARE(bus.devices()[1].registerValue(0), std::uint16_t{1500});
    // Writes 2A hex, 42, to register 0A05, read back below as register 5. The 8 bytes are the
    // length of the echoed request.
    QVERIFY(send(bus, toQt(framed("03 06 0A 05 00 2A"))).transmission.reply.size() == 8);
    QCOMPARE(bus.devices()[0].registerValue(5), std::uint16_t{42}); // the write reached device 3 only
    QCOMPARE(bus.devices()[1].registerValue(5), std::uint16_t{4000});
    for (int second = 0; second < 60; ++second)
        bus.advanceOneSecond();
    // One changed reading is enough: a wandering value may happen to be back at its start after 60
    // seconds.
    QVERIFY(bus.devices()[0].registerValue(0) != 800 || bus.devices()[1].registerValue(0) != 1500);
}

void TestSensorBus::twoDevicesAtOneAddress_data()
{
    QTest::addColumn<bool>("oneRoom");
    QTest::addColumn<bool>("someAgree");
    QTest::addColumn<bool>("someBreak");

    // The same air, each reading with its own noise: their bytes agree now and then.
    QTest::newRow("in one room") << true << true << true;
    // Rooms of their own: once the air has drifted apart the readings never meet.
    QTest::newRow("in rooms of their own") << false << false << true;
}

void TestSensorBus::twoDevicesAtOneAddress()
{
    QFETCH(bool, oneRoom);
    QFETCH(bool, someAgree);
    QFETCH(bool, someBreak);
    Devices devices{device(12, "A"), device(12, "B")};
    devices[1].seed = 2;
    // One room seed gives both devices the same air, while their own seeds still differ and keep
    // their noise apart.
    if (oneRoom)
        devices[0].roomSeed = devices[1].roomSeed = 1;
    SensorBus bus(devices, FaultPlan{});
    // Both start at the same concentration, so rooms of their own need this time to drift apart
    // before the reads begin.
    for (int second = 0; second < 60; ++second)
        bus.advanceOneSecond();
    int valid = 0;
    constexpr int reads = 60;
    // No second passes between these reads, yet the one-room row expects some replies to agree and
    // some to clash, so the noise has to change from read to read. A valid CRC is taken to mean
    // that both devices sent the same bytes.
    for (int read = 0; read < reads; ++read)
        valid += hasValidCrc(send(bus, toQt(framed("0C 03 00 00 00 02"))).transmission.reply) ? 1 : 0;
    QCOMPARE(valid > 0, someAgree);
    QCOMPARE(valid < reads, someBreak);
}

void TestSensorBus::refusedWriteChangesNothing_data()
{
    QTest::addColumn<QByteArray>("write");
    QTest::addColumn<int>("registerIndex");
    QTest::addColumn<int>("kept");
    QTest::newRow("a parameter write") << toQt(framed("07 06 0A 05 00 2A")) << 5 << 4000;
    // An index of -1 means the device's address is compared instead of a register, here 7, which
    // the write tried to turn into 0B (11).
    QTest::newRow("an address change: the device stays where it was") << toQt(framed("07 06 0B 00 00 0B")) << -1 << 7;
}

void TestSensorBus::refusedWriteChangesNothing()
{
    QFETCH(QByteArray, write);
    QFETCH(int, registerIndex);
    QFETCH(int, kept);
    SensorBus bus(threeRooms, FaultPlan({parseFaultRule("7:exception:next=1").value()}));
    const BusTransmission sent = send(bus, write);
    // 86 is function 06 with its top bit set, the Modbus mark of an exception reply; 04 is the
    // exception code.
    QCOMPARE(toQt(sent.transmission.reply), toQt(framed("07 86 04")));
    QCOMPARE(QString::fromStdString(sent.transmission.faults), QStringLiteral("exception"));
    // Taken by position, not looked up by address, since the address is the very thing one of the
    // rows tries to change.
    const SensorDevice &refusing = bus.devices()[1];
    QCOMPARE(registerIndex < 0 ? int{refusing.address()} : int{refusing.registerValue(std::uint16_t(registerIndex))},
             kept);
    // The rule was for the next reply only: the same write is taken now.
    QCOMPARE(toQt(send(bus, write).transmission.reply), write);
}

QTEST_APPLESS_MAIN(TestSensorBus)
#include "test_sensor_bus.moc"
