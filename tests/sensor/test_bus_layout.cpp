// The bus as the command line gives it: a list of addresses or a bus file, and the errors that
// name what is wrong and on which line.

#include "bus_layout.h"

#include <QList>
#include <QTest>

using namespace co2::sensor;

class TestBusLayout : public QObject {
    Q_OBJECT

private slots:
    void layouts_data();
    void layouts();
    void fileFieldsSetTheDevice();
    void devicesNamingARoomShareItsAir();
};

// Each row gives a text, the addresses expected in their order, and the exact error. Rows with an
// error expect no addresses, so a layout that fails must hand out no devices, even those read
// before the bad entry.
void TestBusLayout::layouts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("addresses");
    QTest::addColumn<QString>("error"); // empty: read

    QTest::newRow("address list") << "3,7,12" << QList<int>{3, 7, 12} << "";
    // A repeated address is accepted and kept twice, since two devices at one address are a case
    // the bus has to play out.
    QTest::newRow("one address twice") << "4,12,12" << QList<int>{4, 12, 12} << "";
    QTest::newRow("list with an empty place") << "3,,7" << QList<int>{} << "the address \"\" is not 1..249";
    QTest::newRow("list with the broadcast address") << "0,3" << QList<int>{} << "the address \"0\" is not 1..249";
    QTest::newRow("list above 249") << "3,250" << QList<int>{} << "the address \"250\" is not 1..249";
    // Covers a comment, a blank line, spaces around the address and a CR before the newline. In
    // the last line the empty second field is skipped over, unlike an empty place in an address
    // list, which is an error.
    QTest::newRow("file with comments and blank lines")
        << "# the second floor\n3, ROOM-3, 800, 5\n\n  7  \r\n12,,1200\n"
        << QList<int>{3, 7, 12} << "";
    QTest::newRow("file: a bad address names its line")
        << "3\n# next\nseven\n"
        << QList<int>{} << "line 3: the address \"seven\" is not 1..249";
    QTest::newRow("file: a reading out of range")
        << "3\n7, ROOM-7, 9000\n"
        << QList<int>{} << "line 2: the base reading \"9000\" is not 400..2000";
    QTest::newRow("file: a bad delay") << "3, ROOM-3, 800, -1\n"
                                       << QList<int>{} << "line 1: the response delay \"-1\" is not 0..60000 ms";
    QTest::newRow("file: a field too many")
        << "3, A, 800, 5, HALL, 9\n"
        << QList<int>{} << "line 1: more than five fields (address, device text, base reading, response delay, room)";
    QTest::newRow("file without a device") << "# nobody\n\n" << QList<int>{} << "no device on the bus";
}

void TestBusLayout::layouts()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, addresses);
    QFETCH(QString, error);
    const std::string spec = text.toStdString();
    // The same choice between the two readers has to be made for faulty texts: "3,,7" must still
    // count as a list to get the list's error, which carries no line number.
    const BusLayout layout = isAddressList(spec) ? readAddressList(spec, DeviceSettings{})
                                                 : readBusFile(spec, DeviceSettings{});
    QCOMPARE(QString::fromStdString(layout.error), error);
    QList<int> read;
    for (const DeviceSettings &device : layout.devices)
        read << device.address;
    QCOMPARE(read, addresses);
}

void TestBusLayout::fileFieldsSetTheDevice()
{
    DeviceSettings defaults;
    defaults.seed = 10;
    defaults.responseDelayMs = 3;
    // The length 7 leaves out the literal's terminating zero, which would otherwise become part of
    // the device text.
    defaults.text = makeDeviceText(std::span(reinterpret_cast<const std::uint8_t *>("DEFAULT"), 7));
    const BusLayout layout = readBusFile("3, ROOM-3, 800, 5\n7\n", defaults);
    QVERIFY(layout.error.empty());
    QCOMPARE(layout.devices.size(), std::size_t{2});
    const DeviceSettings &room = layout.devices[0], &plain = layout.devices[1];
    // Device texts are filled with blanks to 11 bytes: "ROOM-3" is 6 characters and gets 5 blanks.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(room.text.data()), 11), QByteArray("ROOM-3     "));
    QCOMPARE(room.co2Ppm, 800.0);
    QCOMPARE(room.responseDelayMs, 5);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(plain.text.data()), 11), QByteArray("DEFAULT    "));
    QCOMPARE(plain.co2Ppm, defaults.co2Ppm);
    QCOMPARE(plain.responseDelayMs, 3);
    // A seed of its own, so that the rooms' readings wander apart.
    QCOMPARE(room.seed, 10u);
    // Seeds count up from the default by position: 10 for the first device, 11 for the second.
    QCOMPARE(plain.seed, 11u);
}

void TestBusLayout::devicesNamingARoomShareItsAir()
{
    DeviceSettings defaults;
    defaults.seed = 10;
    // HALL is named by the first and third lines, the second names no room, and the last leaves
    // its middle fields empty to reach the room field.
    const BusLayout layout = readBusFile("12, A, 650, 3, HALL\n4\n12, B, 650, 3, HALL\n7, , , , OFFICE\n", defaults);
    QVERIFY2(layout.error.empty(), layout.error.c_str());
    QCOMPARE(layout.devices.size(), std::size_t{4});
    // Each keeps a seed of its own for its readings' noise; the room's air is its first device's.
    for (std::size_t position = 0; position < layout.devices.size(); ++position)
        QCOMPARE(layout.devices[position].seed, 10u + position);
    QCOMPARE(layout.devices[0].roomSeed, std::optional<std::uint32_t>{10u});
    QCOMPARE(layout.devices[1].roomSeed, std::nullopt);
    // The third device has seed 12 of its own but takes 10, the seed of the first device that
    // named HALL. OFFICE is first named at position 3, so its room seed is 10 + 3 = 13.
    QCOMPARE(layout.devices[2].roomSeed, std::optional<std::uint32_t>{10u});
    QCOMPARE(layout.devices[3].roomSeed, std::optional<std::uint32_t>{13u});
}

QTEST_APPLESS_MAIN(TestBusLayout)
#include "test_bus_layout.moc"
