// The virtual-sensor program on a pseudo-terminal: interoperation with an independent MODBUS
// master (mbpoll), the line timing, the log, and the life cycle of its link.

#include "virtual_sensor_process.h"

#include "core/frame.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

using co2::test::VirtualSensorProcess;

namespace {

// Spaces are only for reading: "01 03" becomes the two bytes 0x01 0x03. The CRC is part of the
// text, so a changed request needs its last two bytes worked out anew.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// The master's end of the line: the linked device opened raw, as the tool opens its port.
class LineClient {
public:
    // O_NONBLOCK keeps a read from hanging, and O_NOCTTY keeps the device from becoming the test's
    // controlling terminal. A failed open leaves fd_ negative, which isOpen() reports and the
    // destructor respects.
    explicit LineClient(const QString &path)
        : fd_(::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK))
    {
        termios tio{};
        if (fd_ >= 0 && tcgetattr(fd_, &tio) == 0) {
            // Without raw mode the terminal layer would echo bytes, translate line ends and hold
            // input back until a newline, which binary frames do not survive.
            cfmakeraw(&tio);
            tcsetattr(fd_, TCSANOW, &tio);
        }
    }
    // Starts from the current settings, so the raw mode set by the constructor stays and only the
    // speed changes. True only when all three calls succeed.
    bool setSpeed(speed_t speed)
    {
        termios tio{};
        return tcgetattr(fd_, &tio) == 0 && cfsetspeed(&tio, speed) == 0 && tcsetattr(fd_, TCSANOW, &tio) == 0;
    }
    ~LineClient()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool isOpen() const { return fd_ >= 0; }
    // A partial write counts as failure; the rest is not sent later.
    bool write(const QByteArray &bytes) { return ::write(fd_, bytes.constData(), bytes.size()) == bytes.size(); }
    // Waits on the line until count bytes have come or timeoutMs passed; returns what came.
    QByteArray read(int count, int timeoutMs = 5000)
    {
        QByteArray received;
        QElapsedTimer timer;
        timer.start();
        while (received.size() < count && !timer.hasExpired(timeoutMs)) {
            pollfd pfd{fd_, POLLIN, 0};
            // Each wait gets what is left of timeoutMs, so a reply that comes in pieces shares one
            // limit. A timeout or an interrupted poll goes back to the loop condition, which
            // decides.
            if (::poll(&pfd, 1, static_cast<int>(timeoutMs - timer.elapsed())) <= 0)
                continue;
            char buffer[64];
            // Takes whatever is waiting, up to 64 bytes, so the result can be longer than count; a
            // test comparing the size for equality then fails on surplus bytes that came along.
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n > 0)
                received.append(buffer, n);
        }
        return received;
    }

private:
    int fd_;
};

// Empty when mbpoll is not on the PATH; the tests that need it then skip instead of failing.
QString mbpollPath()
{
    return QStandardPaths::findExecutable(QStringLiteral("mbpoll"));
}

// Runs mbpoll for one poll at 19200 8N1, slave 1, holding registers; its output and exit code.
int runMbpoll(const QStringList &arguments, QString *output)
{
    QProcess mbpoll;
    // Error messages go into the same text as the values, so a failed check can print the whole
    // story.
    mbpoll.setProcessChannelMode(QProcess::MergedChannels);
    mbpoll.start(mbpollPath(),
                 QStringList{"-m", "rtu", "-b", "19200", "-P", "none", "-a", "1", "-t", "4", "-1"} + arguments);
    // A program that did not start or hangs for 20 s gives -1 and leaves *output untouched. The
    // second wait collects the killed process before QProcess is destroyed.
    if (!mbpoll.waitForFinished(20000)) {
        mbpoll.kill();
        mbpoll.waitForFinished();
        return -1;
    }
    *output = QString::fromLocal8Bit(mbpoll.readAll());
    // A crash also gives -1, so 0 means a normal exit with success.
    return mbpoll.exitStatus() == QProcess::NormalExit ? mbpoll.exitCode() : -1;
}

// Register values from mbpoll's output lines "[ref]: \tvalue", by 1-based reference.
QMap<int, int> mbpollValues(const QString &output)
{
    QMap<int, int> values;
    // MultilineOption lets ^ match at each line and not just at the start of the output. "[1]:
    // \t600" captures 1 and 600; other lines are passed over.
    static const QRegularExpression line(QStringLiteral(R"(^\[(\d+)\]:\s+(\d+))"), QRegularExpression::MultilineOption);
    for (auto it = line.globalMatch(output); it.hasNext();) {
        const auto match = it.next();
        values.insert(match.captured(1).toInt(), match.captured(2).toInt());
    }
    return values;
}

} // namespace

// Each test runs the sensor as a process of its own and talks to it from outside, through the
// link, signals, files and its log. The tests share only dir_, where the links lie in
// subdirectories named for the case, so one test's leftovers do not meet another's link.
class TestVirtualSensorLine : public QObject {
    Q_OBJECT

private slots:
    void mbpollReadsTheMeasurement();
    void mbpollWriteReadsBack();
    void exchangeTakesTheLineTime();
    void logShowsRequestReplyAndFault();
    void portMayBeReopened();
    void answersOnlyAtItsOwnSpeed();
    void busAnswersEachAddress_data();
    void busAnswersEachAddress();

    void stopSignalRemovesTheLink_data();
    void stopSignalRemovesTheLink();
    void staleLinkIsReplaced();
    void foreignPathIsRefused_data();
    void foreignPathIsRefused();
    void controlChannelSetsTheGas();
    void badCommandLinesAreRefused_data();
    void badCommandLinesAreRefused();

private:
    QTemporaryDir dir_;
};

void TestVirtualSensorLine::mbpollReadsTheMeasurement()
{
    if (mbpollPath().isEmpty())
        QSKIP("mbpoll is not installed");
    VirtualSensorProcess sensor;
    QVERIFY(sensor.start(dir_.filePath("mbpoll-read/COM4")));
    QString output;
    // mbpoll's references are 1-based: reference 1 is register 0.
    QCOMPARE(runMbpoll({"-r", "1", "-c", "2", sensor.linkPath()}, &output), 0);
    const QMap<int, int> values = mbpollValues(output);
    // Checked first, because values[1] on a missing key would insert a 0 and hide that the line
    // was absent.
    QVERIFY2(values.size() == 2, qPrintable(output));
    // No gas is set on the command line here, so the readings are held to ranges and not to exact
    // numbers.
    QVERIFY2(values[1] >= 400 && values[1] <= 2000, qPrintable(output));
    QVERIFY2(values[2] >= 18000 && values[2] <= 28000, qPrintable(output));
    // The log comes from another process and may arrive after mbpoll has ended, hence the retrying
    // comparison.
    QTRY_COMPARE(sensor.exchangeLines().size(), 1);
    // The request asks for 2 registers from 0; at two bytes each the reply announces 04 data
    // bytes. The values vary, so the comparison stops before them.
    QVERIFY(sensor.exchangeLines().first().contains("request 01 03 00 00 00 02 C4 0B | reply 01 03 04 "));
}

void TestVirtualSensorLine::mbpollWriteReadsBack()
{
    if (mbpollPath().isEmpty())
        QSKIP("mbpoll is not installed");
    VirtualSensorProcess sensor;
    QVERIFY(sensor.start(dir_.filePath("mbpoll-write/COM4")));
    QString output;
    // Reference 2566 is register 0x0A05, the zero calibration's write register; it reads back at 5.
    QVERIFY2(runMbpoll({"-r", "2566", sensor.linkPath(), "4321"}, &output) == 0, qPrintable(output));
    QVERIFY2(output.contains("Written 1 references"), qPrintable(output));
    // Register 5 is reference 6, by the same shift of one.
    QVERIFY2(runMbpoll({"-r", "6", sensor.linkPath()}, &output) == 0, qPrintable(output));
    // value(6) gives 0 for a missing reference, so absent output fails here as well.
    QCOMPARE(mbpollValues(output).value(6), 4321);
}

void TestVirtualSensorLine::exchangeTakesTheLineTime()
{
    VirtualSensorProcess sensor;
    QVERIFY(sensor.start(dir_.filePath("timing/COM4"), {"--baud", "19200", "--response-delay", "3"}));
    LineClient line(sensor.linkPath());
    QVERIFY(line.isOpen());
    QElapsedTimer timer;
    // The clock starts before the write and is read after the last reply byte, so the whole
    // exchange lies inside. Only a lower bound is checked: a busy machine can make the exchange
    // slower, but not faster than the simulated line.
    timer.start();
    QVERIFY(line.write(hex("01 03 00 00 00 02 C4 0B")));
    // 9 bytes: address, function, byte count, 4 data bytes and 2 of CRC.
    const QByteArray reply = line.read(9);
    const qint64 elapsedNs = timer.nsecsElapsed();
    QCOMPARE(reply.size(), 9);
    QCOMPARE(reply.left(3), hex("01 03 04"));
    // 8 request bytes, twice 3.5 character times of silence and 9 reply bytes at 520.8 us a
    // character are 12.5 ms on a real line; the sensor's 3 ms come on top.
    QVERIFY2(elapsedNs >= 15'500'000, qPrintable(QString("%1 us").arg(elapsedNs / 1000)));
}

void TestVirtualSensorLine::logShowsRequestReplyAndFault()
{
    VirtualSensorProcess sensor;
    QVERIFY(sensor.start(dir_.filePath("log/COM4"),
                         {"--no-timing", "--fault", "bad-crc:next=1", "--device-text", "LOG-TEST"}));
    LineClient line(sensor.linkPath());
    QVERIFY(line.write(hex("01 26 00 00 00 05 C8 0E")));
    // 16 bytes: 3 of header, 11 of text and 2 of CRC. "LOG-TEST" has 8 characters, so three spaces
    // fill it up to the 11 (0B) the reply announces.
    const QByteArray reply = line.read(16);
    QCOMPARE(reply.mid(3, 11), QByteArray("LOG-TEST   "));
    QTRY_COMPARE(sensor.exchangeLines().size(), 1);
    const QString entry = sensor.exchangeLines().first();
    QVERIFY2(QRegularExpression(R"(^\d\d:\d\d:\d\d\.\d\d\d request 01 26 00 00 00 05 C8 0E \| reply 01 26 0B )")
                 .match(entry)
                 .hasMatch(),
             qPrintable(entry));
    QVERIFY2(entry.endsWith(" | fault bad-crc | device 1"), qPrintable(entry));
    // The log must show the bytes that really went over the line, with the CRC the fault spoiled,
    // so it is compared with the reply as received.
    QVERIFY(entry.contains(QString::fromLatin1(reply.toHex(' ').toUpper())));
}

void TestVirtualSensorLine::portMayBeReopened()
{
    VirtualSensorProcess sensor;
    QVERIFY(sensor.start(dir_.filePath("reopen/COM4"), {"--no-timing"}));
    // The client is destroyed at the end of each round and closes the device, so the next round
    // opens a line that its user has left. The sensor must outlive that and answer again.
    for (int round = 0; round < 3; ++round) {
        LineClient line(sensor.linkPath());
        QVERIFY(line.write(hex("FA 25 02 00 00 01 99 FE")));
        const QByteArray reply = line.read(6);
        QCOMPARE(reply.size(), 6);
        // The fourth byte is the sensor's address, 1 here; the two bytes not compared are the CRC.
        QCOMPARE(reply.left(4), hex("FA 25 01 01"));
    }
    QVERIFY(sensor.isRunning());
}

void TestVirtualSensorLine::answersOnlyAtItsOwnSpeed()
{
    VirtualSensorProcess sensor;
    QVERIFY(sensor.start(dir_.filePath("speed/COM4"), {"--no-timing", "--baud", "9600", "--address", "17"}));
    LineClient line(sensor.linkPath());
    // The sensor is set to 9600, so this request comes at the wrong speed and must get a log line
    // but no reply.
    QVERIFY(line.setSpeed(B19200));
    QVERIFY(line.write(hex("FA 25 02 00 00 01 99 FE")));
    // Waiting for the log before changing the speed matters: switched too early, the first request
    // could be taken as one sent at 9600.
    QTRY_VERIFY(!sensor.logLines().filter(" ignored FA 25 02 00 00 01 99 FE | line at 19200 baud").isEmpty());
    QVERIFY(line.setSpeed(B9600));
    QVERIFY(line.write(hex("FA 25 02 00 00 01 99 FE")));
    const QByteArray reply = line.read(6);
    // 0x11 is 17, the address given on the command line.
    QCOMPARE(reply.left(4), hex("FA 25 01 11"));
    QTRY_COMPARE(sensor.exchangeLines().size(), 1); // the request at 9600 only
}

void TestVirtualSensorLine::busAnswersEachAddress_data()
{
    QTest::addColumn<QByteArray>("request"); // the device information read
    QTest::addColumn<QByteArray>("text"); // the device text that comes back; empty: nothing comes
    QTest::addColumn<bool>("crcHolds");
    QTest::addColumn<QString>("answeredBy"); // the end of the log line

    QTest::newRow("device 3") << hex("03 26 00 00 00 05 C9 EC") << QByteArray("ROOM-3     ") << true << " | device 3";
    QTest::newRow("device 7") << hex("07 26 00 00 00 05 C8 68") << QByteArray("ROOM-7     ") << true << " | device 7";
    // 0x0C is 12, the address the bus file lists twice. The text column is empty although 16 bytes
    // do come; the test body checks the mixed text itself.
    QTest::newRow("two devices at 12 collide")
        << hex("0C 26 00 00 00 05 C9 13") << QByteArray() << false << " | collision 12";
    // Address 5 is not in the bus file, so no device replies, yet the request is still logged.
    QTest::newRow("a silent address") << hex("05 26 00 00 00 05 C9 8A") << QByteArray() << true << " | device -";
}

void TestVirtualSensorLine::busAnswersEachAddress()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, text);
    QFETCH(bool, crcHolds);
    QFETCH(QString, answeredBy);
    // Two devices at 12 with different texts: both answer, and the line carries neither reply.
    const QString busFile = dir_.filePath("bus.txt");
    QFile file(busFile);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("# three rooms, one address given twice\n3, ROOM-3\n7, ROOM-7\n12, ROOM-12A\n12, ROOM-12B\n");
    // Closing flushes the text to disk; the sensor, a separate process, could otherwise find an
    // empty file.
    file.close();
    VirtualSensorProcess sensor;
    QVERIFY(sensor.start(dir_.filePath(QString("bus-%1/COM4").arg(QString::fromLatin1(request.left(1).toHex()))),
                         {"--no-timing", "--bus", busFile}));
    LineClient line(sensor.linkPath());
    QVERIFY(line.write(request));
    // The log line shows that the sensor has dealt with the request, also where no reply follows,
    // so the silent case can then do with a short wait.
    QTRY_COMPARE(sensor.exchangeLines().size(), 1);
    const QString entry = sensor.exchangeLines().first();
    QVERIFY2(entry.endsWith(answeredBy), qPrintable(entry));
    const bool silent = answeredBy == " | device -";
    // Silence uses up the whole timeout, so it gets 300 ms instead of 5 s.
    const QByteArray reply = line.read(16, silent ? 300 : 5000);
    if (silent) {
        QVERIFY(reply.isEmpty());
        return;
    }
    QCOMPARE(reply.size(), 16);
    // In the collision the two CRCs are mixed like the texts, and the result does not fit the
    // mixed frame.
    QCOMPARE(co2::hasValidCrc(std::span(reinterpret_cast<const std::uint8_t *>(reply.constData()), 16)), crcHolds);
    if (!text.isEmpty())
        QCOMPARE(reply.mid(3, 11), text);
    else // "ROOM-12A" and "ROOM-12B" ANDed: 'A' & 'B' is '@'
        QCOMPARE(reply.mid(3, 11), QByteArray("ROOM-12@   "));
}

void TestVirtualSensorLine::stopSignalRemovesTheLink_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int{SIGTERM};
    QTest::newRow("SIGINT") << int{SIGINT};
}

void TestVirtualSensorLine::stopSignalRemovesTheLink()
{
    QFETCH(int, signal);
    VirtualSensorProcess sensor;
    // The signal number keeps the rows apart: SIGTERM is 15 on Linux, which gives "stop-15/COM4".
    const QString link = dir_.filePath(QString("stop-%1/COM4").arg(signal));
    QVERIFY(sensor.start(link));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(::kill(static_cast<pid_t>(sensor.pid()), signal), 0);
    QTRY_VERIFY(!sensor.isRunning());
    // Exit code 0 shows that the program caught the signal and ended by itself instead of being
    // killed by it.
    QCOMPARE(sensor.exitCode(), 0);
    // isSymLink() and not exists(): exists() follows the link and would also be false for one left
    // behind that points to a vanished terminal.
    QVERIFY(!QFileInfo(link).isSymLink());
    QVERIFY(sensor.logLines().last().endsWith(" stopped"));
}

void TestVirtualSensorLine::staleLinkIsReplaced()
{
    const QString link = dir_.filePath("stale/COM4");
    QVERIFY(QDir().mkpath(QFileInfo(link).path()));
    // The target is never created, so the link dangles like one whose terminal is gone.
    QVERIFY(QFile::link(dir_.filePath("stale/gone-pty"), link));
    VirtualSensorProcess sensor;
    QVERIFY2(sensor.start(link), qPrintable(sensor.errorOutput()));
    QCOMPARE(QFileInfo(link).symLinkTarget(), sensor.deviceName());
}

void TestVirtualSensorLine::foreignPathIsRefused_data()
{
    QTest::addColumn<bool>("asLink"); // false: a plain file
    QTest::newRow("plain file") << false;
    QTest::newRow("link to a live device") << true;
}

void TestVirtualSensorLine::foreignPathIsRefused()
{
    QFETCH(bool, asLink);
    const QString path = dir_.filePath(asLink ? "foreign-link/COM4" : "foreign-file/COM4");
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    if (asLink) {
        // /dev/null exists, so this link is live, and the sensor must leave it alone, unlike a
        // dangling one.
        QVERIFY(QFile::link("/dev/null", path));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("keep me");
    }
    VirtualSensorProcess sensor;
    // 2 stands for a refused path; a bad command line gives 1.
    QCOMPARE(sensor.runToExit({"--link", path}), 2);
    QVERIFY(!sensor.errorOutput().isEmpty());
    if (asLink) {
        // Refusing is not enough: the link or the file must also be as it was before.
        QCOMPARE(QFileInfo(path).symLinkTarget(), QString("/dev/null"));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("keep me"));
    }
}

// The gas of the schedule, then a line on the control FIFO: the reading follows (no lag), and the
// command is logged; one it does not understand is logged as refused.
void TestVirtualSensorLine::controlChannelSetsTheGas()
{
    VirtualSensorProcess sensor;
    const QString control = dir_.filePath("control/gas");
    QVERIFY(sensor.start(dir_.filePath("control/COM4"), {"--no-timing", "--gas", "0s:600", "--control", control}));
    LineClient line(sensor.linkPath());
    QVERIFY(line.isOpen());
    // Reads register 0 with a fresh request each time. A failed write or short reply gives -1,
    // which no 16-bit register value can equal. The high byte comes first: 02 58 is 2 * 256 + 88 =
    // 600. The quint8 casts keep bytes from 0x80 up from turning negative.
    const auto reading = [&line] {
        const QByteArray reply = line.write(hex("01 03 00 00 00 01 84 0A")) ? line.read(7) : QByteArray();
        return reply.size() == 7 ? (quint8(reply[3]) << 8 | quint8(reply[4])) : -1;
    };
    QCOMPARE(reading(), 600);
    {
        // The block ends the life of the QFile, which flushes its buffer into the FIFO; without it
        // both commands could stay inside the test.
        QFile fifo(control);
        QVERIFY(fifo.open(QIODevice::WriteOnly));
        fifo.write("gas 1040\nsmoke 3\n");
    }
    QTRY_VERIFY(sensor.logLines().join('\n').contains(" control gas 1040"));
    QVERIFY(sensor.logLines().join('\n').contains(" control refused smoke 3"));
    // Each retry sends a new request, so the reading may take a moment to follow the command.
    QTRY_COMPARE(reading(), 1040);
    // The FIFO must outlast its writer's closing and go only when the sensor stops.
    QVERIFY(QFileInfo(control).exists());
    QCOMPARE(sensor.stop(), 0);
    QVERIFY(!QFileInfo::exists(control));
}

void TestVirtualSensorLine::badCommandLinesAreRefused_data()
{
    QTest::addColumn<QStringList>("arguments");
    // The link path itself is acceptable, so each row that uses it is refused for the one fault it
    // is named after.
    const QString link = dir_.filePath("refused/COM4");
    QTest::newRow("no line") << QStringList{};
    QTest::newRow("link and device") << QStringList{"--link", link, "--device", "/dev/null"};
    QTest::newRow("address above 249") << QStringList{"--link", link, "--address", "250"};
    QTest::newRow("unknown fault") << QStringList{"--link", link, "--fault", "loud:next=1"};
    // Three hex digits make one byte and a half.
    QTest::newRow("odd hex text") << QStringList{"--link", link, "--device-text-hex", "414"};
    QTest::newRow("address and bus") << QStringList{"--link", link, "--address", "3", "--bus", "3,7"};
    QTest::newRow("bus with the broadcast address") << QStringList{"--link", link, "--bus", "0,7"};
    QTest::newRow("bus file that is not there") << QStringList{"--link", link, "--bus", dir_.filePath("no-bus.txt")};
    QTest::newRow("fault for address 250") << QStringList{"--link", link, "--fault", "250:bad-crc:next=1"};
    QTest::newRow("gas step without its concentration") << QStringList{"--link", link, "--gas", "0s"};
    QTest::newRow("gas lag without its unit") << QStringList{"--link", link, "--gas-lag", "20"};
    QTest::newRow("negative gas noise") << QStringList{"--link", link, "--gas-noise", "-1"};
}

void TestVirtualSensorLine::badCommandLinesAreRefused()
{
    QFETCH(QStringList, arguments);
    VirtualSensorProcess sensor;
    QCOMPARE(sensor.runToExit(arguments), 1);
    // The refusal must come before the link is made.
    QVERIFY(!QFileInfo::exists(dir_.filePath("refused/COM4")));
}

// Runs on QCoreApplication, so no display is needed. The .moc include below is required because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestVirtualSensorLine)
#include "test_virtual_sensor_line.moc"
