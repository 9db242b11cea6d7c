// The virtual sensor's device logic without a line: replies, framing, the fault plan and the log.

#include "fault_plan.h"
#include "frame_scanner.h"
#include "sensor_bytes.h"
#include "sensor_device.h"
#include "sensor_log.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QTest>

using namespace co2::sensor;
using namespace co2::sensor::test;

namespace {

// Every device test starts from this state: address 1 and an 11 byte text. The length 11 is passed
// by hand because the array has 12 bytes, and the terminating zero must not become part of the
// device text. The expected replies in the tables below depend on both values.
DeviceSettings testSettings()
{
    DeviceSettings settings;
    settings.address = 1;
    const char text[] = "TEST-SENSOR";
    settings.text = makeDeviceText(std::span(reinterpret_cast<const std::uint8_t *>(text), 11));
    return settings;
}

using Requests = QList<QByteArray>;

} // namespace

// Qt Test runs each private slot as a test and pairs a slot with the one of the same name plus
// "_data", which fills a table beforehand. The test then runs once per row and picks up the
// columns by name with QFETCH, so column names and slot names must be kept in step. Each test
// builds its own device, scanner or plan, so no state passes from one row to the next.
class TestSensorDevice : public QObject {
    Q_OBJECT

private slots:
    void replies_data();
    void replies();
    void deviceTextIsPaddedOrCut();
    void measurementsMoveWithinTheirRanges();
    void aReadingFlickersAroundTheMeasurement();

    void scanner_data();
    void scanner();
    void silenceDropsAnUnfinishedFrame();

    void faultRuleTexts_data();
    void faultRuleTexts();
    void faultsFireOnTheirReplies_data();
    void faultsFireOnTheirReplies();
    void faultBytes_data();
    void faultBytes();
    void silenceIsNoReplyForTheFaultPlan();
    void logLines_data();
    void logLines();
};

// Rows that depend on earlier state list several requests, since each row gets a fresh device.
// Requests written with hex() carry their CRC bytes literally, which pins the checksum
// independently of framed(), the helper that appends it.
void TestSensorDevice::replies_data()
{
    QTest::addColumn<Requests>("requests"); // sent in order; the reply to the last one is checked
    QTest::addColumn<QByteArray>("reply"); // empty: the device stays silent

    // Shorthand for rows with a single request; the CRC is appended here, so the text holds only
    // address, function and data.
    const auto one = [](const char *request) { return Requests{toQt(framed(request))}; };
    // Writes 2 to register 0B00 of the device at address 1. The rows below use the same frame as
    // request and as expected echo, so the echo still comes from the old address.
    const QByteArray changeTo2 = toQt(hex("01 06 0B 00 00 02 0A 2F"));

    // The three values are 0x2710 = 10000, 0x0FA0 = 4000 and 0x012C = 300, in registers 4, 5 and
    // 6. The byte count 06 is two bytes for each register.
    QTest::newRow("calibration registers hold their defaults")
        << one("01 03 00 04 00 03") << toQt(framed("01 03 06 27 10 0F A0 01 2C"));
    QTest::newRow("parameter read of one register")
        << Requests{toQt(hex("01 03 00 05 00 01 94 0B"))} << toQt(framed("01 03 02 0F A0"));
    // 0x00FF is the last readable register. A read of two registers from the same start is refused
    // with exception 02 further down, so the limit applies to the end of the range and not just to
    // its start.
    QTest::newRow("last register below the limit reads 0")
        << one("01 03 00 FF 00 01") << toQt(framed("01 03 02 00 00"));
    QTest::newRow("calibration write is echoed")
        << Requests{toQt(hex("01 06 0A 04 0B B8 CC 91"))} << toQt(hex("01 06 0A 04 0B B8 CC 91"));
    // Writes and reads use different register numbers: what is written to 0A06 appears in read
    // register 0006, here 0x04D2 = 1234.
    QTest::newRow("written value reads back")
        << Requests{toQt(framed("01 06 0A 06 04 D2")), toQt(framed("01 03 00 06 00 01"))}
        << toQt(framed("01 03 02 04 D2"));
    // A successful address read sent to 250 is answered with 250 (FA) in front, and the device's
    // real address is the data byte. Sent to address 1, the same read is answered from 1.
    QTest::newRow("address read at 250 puts the address at byte 3")
        << Requests{toQt(hex("FA 25 02 00 00 01 99 FE"))} << toQt(framed("FA 25 01 01"));
    QTest::newRow("address read at the own address") << one("01 25 02 00 00 01") << toQt(framed("01 25 01 01"));
    QTest::newRow("address change is echoed") << Requests{changeTo2} << changeTo2;
    QTest::newRow("new address answers after the change")
        << Requests{changeTo2, toQt(framed("02 03 00 04 00 01"))} << toQt(framed("02 03 02 27 10"));
    // An empty expected reply stands for silence. After the change, the former address must be
    // treated like that of a foreign device, without even an exception.
    QTest::newRow("old address is silent after the change")
        << Requests{changeTo2, toQt(framed("01 03 00 04 00 01"))} << QByteArray();
    QTest::newRow("address read shows the new address")
        << Requests{changeTo2, toQt(hex("FA 25 02 00 00 01 99 FE"))} << toQt(framed("FA 25 01 02"));
    // The length byte 0x0B is the 11 text bytes; with three bytes in front and two of CRC that
    // gives 16.
    QTest::newRow("device information: 11 text bytes at 3 to 13, 16 bytes")
        << Requests{toQt(hex("01 26 00 00 00 05 C8 0E"))}
        << toQt(withCrc(Bytes{0x01, 0x26, 0x0B, 'T', 'E', 'S', 'T', '-', 'S', 'E', 'N', 'S', 'O', 'R'}));

    Bytes badCrc = framed("01 03 00 00 00 02");
    // Flipping a single bit of the CRC is enough to make the frame invalid. The request is
    // otherwise a proper read, so the silence can come only from the checksum.
    badCrc.back() ^= 0x01;
    QTest::newRow("bad CRC is silent") << Requests{toQt(badCrc)} << QByteArray();
    QTest::newRow("another address is silent") << one("02 03 00 00 00 02") << QByteArray();
    QTest::newRow("250 is only for the address read") << one("FA 03 00 00 00 02") << QByteArray();
    // An exception reply repeats the function code with its top bit set, 04 becoming 84, followed
    // by the exception code. The rows below follow the same pattern: 03 gives 83, 06 gives 86, 25
    // gives A5 and 26 gives A6.
    QTest::newRow("unknown function: exception 01") << one("01 04 00 00 00 01") << toQt(framed("01 84 01"));
    QTest::newRow("read past the limit: exception 02") << one("01 03 00 FF 00 02") << toQt(framed("01 83 02"));
    QTest::newRow("read of no register: exception 03") << one("01 03 00 00 00 00") << toQt(framed("01 83 03"));
    // Register 4 can be read but not written under that number; the calibration write above goes
    // to the 0A range instead.
    QTest::newRow("write to a read-only register: exception 02")
        << one("01 06 00 04 00 01") << toQt(framed("01 86 02"));
    // 0xFA is 250, the first value above the allowed 249 and also the address that the address
    // read uses for a device whose own address is unknown.
    QTest::newRow("address above 249: exception 03") << one("01 06 0B 00 00 FA") << toQt(framed("01 86 03"));
    // The exception comes from the device's own address 1, although the request went to 250 and a
    // successful reply would start with FA.
    QTest::newRow("address read of another register: exception 02")
        << one("FA 25 02 01 00 01") << toQt(framed("01 A5 02"));
    QTest::newRow("device information of another register: exception 02")
        << one("01 26 00 01 00 05") << toQt(framed("01 A6 02"));
    // The first request is refused, and the second proves that the refusal left the address at 1:
    // the device still answers there with the default 10000.
    QTest::newRow("address refused above 249 is kept")
        << Requests{toQt(framed("01 06 0B 00 00 FA")), toQt(framed("01 03 00 04 00 01"))}
        << toQt(framed("01 03 02 27 10"));
}

// Sends all requests of the row to one device and keeps only the last answer, so a wrong reply to
// an earlier request shows up only through its effect on the last.
void TestSensorDevice::replies()
{
    QFETCH(Requests, requests);
    QFETCH(QByteArray, reply);
    SensorDevice device(testSettings());
    Bytes last;
    for (const QByteArray &request : requests)
        last = device.answer(std::span(reinterpret_cast<const std::uint8_t *>(request.data()),
                                       static_cast<std::size_t>(request.size())));
    // Compared as spaced hex so that a failure prints readable bytes; an empty answer becomes an
    // empty string and matches a silent row.
    QCOMPARE(toQt(last).toHex(' '), reply.toHex(' '));
}

// The text field has a fixed width of 11 bytes. Two bytes are filled up with nine spaces, and
// thirteen are cut after the eleventh, which drops 32 33. Bytes above 7F must pass through
// unchanged.
void TestSensorDevice::deviceTextIsPaddedOrCut()
{
    const Bytes shortText = hex("41 42");
    const Bytes longText = hex("C6 F8 CC E5 B4 AB B8 D0 C6 F7 31 32 33");
    const DeviceText padded = makeDeviceText(shortText);
    QCOMPARE(toQt(Bytes(padded.begin(), padded.end())), QByteArray("AB         "));
    const DeviceText cut = makeDeviceText(longText);
    QCOMPARE(toQt(Bytes(cut.begin(), cut.end())), toQt(Bytes(longText.begin(), longText.begin() + 11)));
}

// Steps the device through four simulated hours, 14400 calls, without waiting in real time. Ranges
// are checked after each step, so a brief excursion fails too.
void TestSensorDevice::measurementsMoveWithinTheirRanges()
{
    SensorDevice device(testSettings());
    // Starting from the opposite extremes makes the first value set both bounds.
    std::uint16_t lowest = 0xFFFF, highest = 0;
    for (int second = 0; second < 4 * 3600; ++second) {
        device.advanceOneSecond();
        const std::uint16_t co2 = device.registerValue(0);
        lowest = std::min(lowest, co2);
        highest = std::max(highest, co2);
        QVERIFY2(co2 >= 400 && co2 <= 2000, qPrintable(QString::number(co2)));
        QVERIFY(device.registerValue(1) >= 18000 && device.registerValue(1) <= 28000);
        QVERIFY(device.registerValue(2) >= 30000 && device.registerValue(2) <= 65000);
        QVERIFY(device.registerValue(3) >= 9900 && device.registerValue(3) <= 10300);
    }
    // Staying in range would also be true of a constant, so this demands real movement over the
    // four hours.
    QVERIFY2(highest - lowest > 50, "the concentration should wander like a room's");
    QCOMPARE(device.registerValue(4), std::uint16_t{10000}); // calibration does not drift
}

// Separates the stored measurement from what a read returns: registerValue(0) gives the centre,
// while answers over the protocol vary by one around it.
void TestSensorDevice::aReadingFlickersAroundTheMeasurement()
{
    SensorDevice device(testSettings());
    device.advanceOneSecond();
    // Time is not advanced after this point, so the measurement stays fixed and differences
    // between the readings come from the flicker alone.
    const int measured = device.registerValue(0);
    const std::uint16_t temperature = device.registerValue(1);
    QSet<int> readings;
    for (int read = 0; read < 30; ++read) {
        const Bytes reply = device.answer(framed("01 03 00 00 00 02"));
        QCOMPARE(reply.size(), std::size_t{9});
        // Registers are sent high byte first: bytes 3 and 4 hold register 0, bytes 5 and 6
        // register 1. The nine bytes are three of header, four of data and two of CRC.
        readings << (reply[3] << 8 | reply[4]);
        QCOMPARE(std::uint16_t(reply[5] << 8 | reply[6]), temperature); // only the concentration flickers
    }
    // The sets must be equal, so all three values have to turn up within the 30 reads and no other
    // value may.
    QCOMPARE(readings, (QSet<int>{measured - 1, measured, measured + 1}));
}

// Each row gives the pieces as they arrive, the complete frames expected from them and the number
// of bytes thrown away. Frame boundaries need not match the pieces.
void TestSensorDevice::scanner_data()
{
    QTest::addColumn<Requests>("chunks");
    QTest::addColumn<Requests>("frames");
    QTest::addColumn<int>("discarded");

    const QByteArray read = toQt(hex("01 03 00 00 00 02 C4 0B"));
    const QByteArray info = toQt(hex("01 26 00 00 00 05 C8 0E"));
    QByteArray broken = read;
    // Replaces the last CRC byte 0B, so the frame has the right length and shape but fails its
    // checksum.
    broken[7] = 0x00;
    // A multiple write has a variable length: seven bytes up to and including the byte count 04,
    // then four data bytes and two of CRC, 13 in all.
    const QByteArray multiple = toQt(framed("01 10 0A 04 00 02 04 27 10 0F A0"));

    QTest::newRow("whole frame") << Requests{read} << Requests{read} << 0;
    QTest::newRow("frame in three pieces")
        << Requests{read.left(3), read.mid(3, 2), read.mid(5)} << Requests{read} << 0;
    QTest::newRow("two frames in one chunk") << Requests{read + info} << Requests{read, info} << 0;
    // The length 3 is given explicitly because the last garbage byte is zero and would otherwise
    // end the string early.
    QTest::newRow("garbage before a frame is skipped")
        << Requests{QByteArray("\x55\xAA\x00", 3) + read} << Requests{read} << 3;
    // All eight bytes of the broken frame count as discarded, and the good frame right behind it
    // in the next piece must still be found.
    QTest::newRow("broken frame then a good one") << Requests{broken, info} << Requests{info} << 8;
    // The split falls directly after the byte count, so the scanner knows the full length but has
    // to wait for the other six bytes.
    QTest::newRow("multiple write is one frame by its byte count")
        << Requests{multiple.left(7), multiple.mid(7)} << Requests{multiple} << 0;
    // Seven of eight bytes give no frame, yet nothing is discarded either: they stay pending until
    // more bytes or a silence arrive.
    QTest::newRow("incomplete frame waits") << Requests{read.left(7)} << Requests{} << 0;
}

void TestSensorDevice::scanner()
{
    QFETCH(Requests, chunks);
    QFETCH(Requests, frames);
    QFETCH(int, discarded);
    FrameScanner scanner;
    Requests found;
    for (const QByteArray &chunk : chunks)
        for (const Bytes &frame : scanner.feed(std::span(reinterpret_cast<const std::uint8_t *>(chunk.data()),
                                                         static_cast<std::size_t>(chunk.size()))))
            found << toQt(frame);
    QCOMPARE(found, frames);
    // The discarded bytes are collected across all pieces and fetched once at the end.
    QCOMPARE(static_cast<int>(scanner.takeDiscarded().size()), discarded);
}

// Feeds five of eight bytes and then reports silence on the line. The remains must leave the
// pending buffer and turn up among the discarded bytes, so they are accounted for and not lost.
void TestSensorDevice::silenceDropsAnUnfinishedFrame()
{
    FrameScanner scanner;
    const Bytes read = hex("01 03 00 00 00 02 C4 0B");
    QVERIFY(scanner.feed(std::span(read).first(5)).empty());
    scanner.endOfSilence();
    QVERIFY(!scanner.hasPending());
    QCOMPARE(toQt(scanner.takeDiscarded()), toQt(Bytes(read.begin(), read.begin() + 5)));
    // The next request starts afresh instead of being glued to the remains.
    QCOMPARE(scanner.feed(read).size(), std::size_t{1});
}

// A rule reads as an optional device address, the kind, and a mode with a count. In the invalid
// rows the columns after "valid" are only fillers, since the test returns before it fetches them.
void TestSensorDevice::faultRuleTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("every");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("device"); // -1: whichever device answers

    QTest::newRow("next") << "bad-crc:next=2" << true << "bad-crc" << false << 2 << -1;
    QTest::newRow("every") << "other-address:every=3" << true << "other-address" << true << 3 << -1;
    QTest::newRow("no reply") << "none:next=1" << true << "none" << false << 1 << -1;
    QTest::newRow("for one device") << "9:bad-crc:every=1" << true << "bad-crc" << true << 1 << 9;
    QTest::newRow("for the highest address") << "249:slow:next=2" << true << "slow" << false << 2 << 249;
    QTest::newRow("unknown kind") << "loud:next=1" << false << "" << false << 0 << -1;
    QTest::newRow("unknown mode") << "slow:after=1" << false << "" << false << 0 << -1;
    QTest::newRow("zero count") << "slow:every=0" << false << "" << false << 0 << -1;
    QTest::newRow("count with junk") << "slow:next=2x" << false << "" << false << 0 << -1;
    QTest::newRow("no count") << "slow" << false << "" << false << 0 << -1;
    // Device addresses in a rule run from 1 to 249; this row and the next sit just outside both
    // ends, while 249 itself is accepted above.
    QTest::newRow("for the broadcast address") << "0:slow:next=1" << false << "" << false << 0 << -1;
    QTest::newRow("for an address above 249") << "250:slow:next=1" << false << "" << false << 0 << -1;
    QTest::newRow("an address with junk") << "9x:slow:next=1" << false << "" << false << 0 << -1;
    QTest::newRow("an address and nothing else") << "9:" << false << "" << false << 0 << -1;
}

void TestSensorDevice::faultRuleTexts()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    const auto rule = parseFaultRule(text.toStdString());
    QCOMPARE(rule.has_value(), valid);
    if (!valid)
        return;
    QFETCH(QString, kind);
    QFETCH(bool, every);
    QFETCH(int, count);
    QFETCH(int, device);
    // The column cannot hold an absent value, so -1 stands for a rule without a device and any
    // address from 0 up means one is expected.
    QCOMPARE(rule->device.has_value(), device >= 0);
    if (rule->device)
        QCOMPARE(int{*rule->device}, device);
    // The name is passed with its size, so the conversion does not rely on a terminating zero.
    QCOMPARE(QString::fromLatin1(faultName(rule->kind).data(), static_cast<qsizetype>(faultName(rule->kind).size())),
             kind);
    QCOMPARE(rule->every, every);
    QCOMPARE(static_cast<int>(rule->count), count);
    // Writing the rule out again must give the very text it was parsed from, including the device
    // prefix when there is one and none when there is not.
    QCOMPARE(QString::fromStdString(faultRuleText(*rule)), text);
}

void TestSensorDevice::faultsFireOnTheirReplies_data()
{
    QTest::addColumn<QStringList>("rules");
    QTest::addColumn<QStringList>("faults"); // per reply, in order

    QTest::newRow("no rule") << QStringList{} << QStringList{"-", "-"};
    QTest::newRow("next 2") << QStringList{"slow:next=2"} << QStringList{"slow", "slow", "-", "-"};
    // "every=3" fires on the third and sixth reply and stays armed, whereas "next=2" above covers
    // the first two replies and is then used up.
    QTest::newRow("every 3") << QStringList{"garbage:every=3"}
                             << QStringList{"-", "-", "garbage", "-", "-", "garbage", "-"};
    // Both rules count each reply, also one that the other rule has changed: "every=2" counts the
    // first reply, which got the echo, and so fires on the second and fourth.
    QTest::newRow("two rules together") << QStringList{"echo:next=1", "bad-crc:every=2"}
                                        << QStringList{"echo", "bad-crc", "-", "bad-crc"};
}

void TestSensorDevice::faultsFireOnTheirReplies()
{
    QFETCH(QStringList, rules);
    QFETCH(QStringList, faults);
    std::vector<FaultRule> parsed;
    // The result is dereferenced unchecked, so rows of this table may hold only valid rule texts.
    for (const QString &rule : rules)
        parsed.push_back(*parseFaultRule(rule.toStdString()));
    // One plan serves all replies of the row because the counters live in it; building it inside
    // the loop would restart them each time.
    FaultPlan plan(parsed);
    const Bytes request = hex("01 03 00 04 00 01 C5 CB");
    QStringList seen;
    for (qsizetype i = 0; i < faults.size(); ++i)
        seen << QString::fromStdString(plan.apply(request, framed("01 03 02 27 10"), 1).faults);
    QCOMPARE(seen, faults);
}

// Each row applies one fault to the same nine byte reply and lists every property of the resulting
// transmission, so a fault that also changes something it should not is noticed.
void TestSensorDevice::faultBytes_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QByteArray>("echo");
    QTest::addColumn<QByteArray>("reply"); // "garbage" and "trailing" rows: only the kept part, see below
    QTest::addColumn<int>("extraBytesBefore");
    QTest::addColumn<int>("extraBytesAfter");
    QTest::addColumn<int>("splitAt");
    QTest::addColumn<int>("pauseMs");
    QTest::addColumn<int>("extraDelayMs");

    const QByteArray request = toQt(hex("01 03 00 00 00 02 C4 0B"));
    const QByteArray reply = toQt(framed("01 03 04 01 90 00 0A"));
    QByteArray badCrc = reply;
    // The inversion yields an int, hence the cast back to char. Only the last CRC byte changes, so
    // length and data stay intact.
    badCrc[badCrc.size() - 1] = static_cast<char>(~badCrc.back());

    QTest::newRow("none: no reply") << "none:next=1" << QByteArray() << QByteArray() << 0 << 0 << 0 << 0 << 0;
    QTest::newRow("bad-crc: last byte inverted") << "bad-crc:next=1" << QByteArray() << badCrc << 0 << 0 << 0 << 0 << 0;
    // Half of nine bytes is rounded down to 4; the split row cuts at the same place but still
    // sends all nine bytes.
    QTest::newRow("partial: first half") << "partial:next=1" << QByteArray() << reply.left(4) << 0 << 0 << 0 << 0 << 0;
    QTest::newRow("split: halves with a pause") << "split:next=1" << QByteArray() << reply << 0 << 0 << 4 << 25 << 0;
    QTest::newRow("trailing: extra bytes after") << "trailing:next=1" << QByteArray() << reply << 0 << 2 << 0 << 0 << 0;
    QTest::newRow("garbage: random bytes before") << "garbage:next=1" << QByteArray() << reply << 3 << 0 << 0 << 0 << 0;
    QTest::newRow("slow: extra delay") << "slow:next=1" << QByteArray() << reply << 0 << 0 << 0 << 0 << 700;
    // The CRC is computed anew for address 2, so the frame is valid in itself and can be told
    // apart only by its address.
    QTest::newRow("other-address: next address, fitting CRC")
        << "other-address:next=1" << QByteArray() << toQt(framed("02 03 04 01 90 00 0A")) << 0 << 0 << 0 << 0 << 0;
    QTest::newRow("echo: request before the reply") << "echo:next=1" << request << reply << 0 << 0 << 0 << 0 << 0;
}

void TestSensorDevice::faultBytes()
{
    QFETCH(QString, rule);
    QFETCH(QByteArray, echo);
    QFETCH(QByteArray, reply);
    QFETCH(int, extraBytesBefore);
    QFETCH(int, extraBytesAfter);
    QFETCH(int, splitAt);
    QFETCH(int, pauseMs);
    QFETCH(int, extraDelayMs);
    // The split pause of 25 ms and the extra delay of 700 ms are set here, so the expected numbers
    // in the table do not depend on the default timing.
    FaultPlan plan({*parseFaultRule(rule.toStdString())}, FaultTiming{25, 700});
    const Transmission out = plan.apply(hex("01 03 00 00 00 02 C4 0B"), framed("01 03 04 01 90 00 0A"), 1);
    const QByteArray sent = toQt(out.reply);
    QCOMPARE(toQt(out.echo).toHex(' '), echo.toHex(' '));
    QCOMPARE(sent.size(), reply.size() + extraBytesBefore + extraBytesAfter);
    // Skips the extra bytes in front, whose content is random and only counted. With garbage, 12
    // bytes are sent and the nine from position 3 on must be the untouched reply.
    QCOMPARE(sent.mid(extraBytesBefore, reply.size()).toHex(' '), reply.toHex(' '));
    QCOMPARE(static_cast<int>(out.splitAt), splitAt);
    QCOMPARE(out.splitPauseMs, pauseMs);
    QCOMPARE(out.extraDelayMs, extraDelayMs);
    // The part before the first colon is the fault's name. This holds because no rule in this
    // table starts with a device address.
    QCOMPARE(QString::fromStdString(out.faults), rule.section(':', 0, 0));
}

void TestSensorDevice::silenceIsNoReplyForTheFaultPlan()
{
    FaultPlan plan({*parseFaultRule("bad-crc:next=1")});
    const Bytes request = hex("02 03 00 00 00 02 C4 38");
    // An empty reply means that the device kept silent. It must stay empty, report "-" for no
    // fault, and leave the "next=1" count untouched.
    const Transmission silent = plan.apply(request, {}, 2);
    QVERIFY(silent.reply.empty());
    QCOMPARE(silent.faults, std::string("-"));
    // The rule is still armed for the first real reply.
    QCOMPARE(plan.apply(request, framed("01 03 02 27 10"), 1).faults, std::string("bad-crc"));
}

// What the sensor writes is what the tests read back; other lines are no exchange.
void TestSensorDevice::logLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("exchange");
    QTest::addColumn<int>("timeOfDayMs");
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("faults");
    QTest::addColumn<int>("answeredBy"); // the address, -1 for none
    QTest::addColumn<bool>("collision");

    // Builds a line with the sensor's own writer, so these rows check writer and parser against
    // each other. The rows with literal lines pin the format itself and the lines that must be
    // refused.
    const auto written = [](const char *time, const char *request, const char *reply, const char *faults,
                            std::optional<Answerer> answeredBy) {
        return QString::fromLatin1(time) + QLatin1Char(' ')
            + QString::fromStdString(exchangeText(hex(request), hex(reply), faults, answeredBy));
    };
    // The expected time is milliseconds since midnight: 9 h 5 min 3.042 s is 32703042.
    QTest::newRow("an answered request") << written("09:05:03.042", "01 03 00 00 00 02 C4 0B",
                                                    "01 03 04 01 90 00 0A 00 00", "-", Answerer{1, false})
                                         << true << ((9 * 60 + 5) * 60 + 3) * 1000 + 42 << "01 03 00 00 00 02 C4 0B"
                                         << "01 03 04 01 90 00 0A 00 00"
                                         << "-" << 1 << false;
    QTest::newRow("silence with its faults")
        << written("23:59:59.999", "01 03 00 00 00 02 C4 0B", "", "none,echo", Answerer{1, false}) << true << 86399999
        << "01 03 00 00 00 02 C4 0B"
        << "-"
        << "none,echo" << 1 << false;
    // The CRC bytes are those of the same request to address 1, so the row also shows that reading
    // a line back does not depend on a fitting CRC.
    QTest::newRow("no device answered") << written("00:00:00.000", "05 03 00 00 00 02 C4 0B", "", "-", std::nullopt)
                                        << true << 0 << "05 03 00 00 00 02 C4 0B"
                                        << "-"
                                        << "-" << -1 << false;
    QTest::newRow("a collision") << written("12:00:00.000", "0C 03 00 00 00 01 85 17", "0C 03 02 02 08 00 00",
                                            "bad-crc", Answerer{12, true})
                                 << true << 12 * 3600000 << "0C 03 00 00 00 01 85 17"
                                 << "0C 03 02 02 08 00 00"
                                 << "bad-crc" << 12 << true;
    // The device part may be missing, which leaves the answering device unset; a device part that
    // is present but malformed, as in the last row, makes the whole line invalid.
    QTest::newRow("a line without the device part")
        << "09:05:03.042 request 01 03 00 00 00 02 C4 0B | reply - | fault slow" << true
        << ((9 * 60 + 5) * 60 + 3) * 1000 + 42 << "01 03 00 00 00 02 C4 0B"
        << "-"
        << "slow" << -1 << false;
    QTest::newRow("ready line") << "ready device=/dev/pts/3 link=/tmp/COM4" << false << 0 << ""
                                << ""
                                << "" << -1 << false;
    QTest::newRow("ignored bytes") << "09:05:03.042 ignored 55 AA" << false << 0 << ""
                                   << ""
                                   << "" << -1 << false;
    // The line ends before the fault part, so it is rejected as a whole instead of yielding a
    // partly filled exchange.
    QTest::newRow("cut short") << "09:05:03.042 request 01 03 | reply 01" << false << 0 << ""
                               << ""
                               << "" << -1 << false;
    QTest::newRow("device that is no address")
        << "09:05:03.042 request 01 03 00 00 00 02 C4 0B | reply - | fault - | device x1" << false << 0 << ""
        << ""
        << "" << -1 << false;
}

void TestSensorDevice::logLines()
{
    QFETCH(QString, line);
    QFETCH(bool, exchange);
    const auto read = parseExchange(line.toStdString());
    QCOMPARE(read.has_value(), exchange);
    if (!exchange)
        return;
    QFETCH(int, timeOfDayMs);
    QFETCH(QString, request);
    QFETCH(QString, reply);
    QFETCH(QString, faults);
    QFETCH(int, answeredBy);
    QFETCH(bool, collision);
    QCOMPARE(read->timeOfDayMs, timeOfDayMs);
    QCOMPARE(QString::fromStdString(hexText(read->request)), request);
    // Bytes are compared in their text form, in which an empty reply is "-"; that is why the
    // silent rows expect a dash and not an empty string.
    QCOMPARE(QString::fromStdString(hexText(read->reply)), reply);
    QCOMPARE(QString::fromStdString(read->faults), faults);
    QCOMPARE(read->answeredBy.has_value(), answeredBy >= 0);
    if (read->answeredBy) {
        QCOMPARE(int{read->answeredBy->address}, answeredBy);
        QCOMPARE(read->answeredBy->collision, collision);
    }
    // Checks the way back from milliseconds to text against the first 12 characters of the line,
    // the length of "09:05:03.042".
    QCOMPARE(QString::fromStdString(timeOfDayText(timeOfDayMs)), line.left(12));
}

// Generates a main() without an application object, which suffices because nothing here needs an
// event loop. The moc output is included after it because the class with Q_OBJECT is defined in
// this source file and not in a header.
QTEST_APPLESS_MAIN(TestSensorDevice)
#include "test_sensor_device.moc"
