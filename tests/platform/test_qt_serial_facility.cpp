// The serial facility on a pseudo-terminal mapped as ports/COM4 of a temporary program folder.

#include "comm_event_log.h"
#include "denied_device.h"
#include "platform/qt_serial_facility.h"
#include "process_usage.h"
#include "pseudo_terminal.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstdio>
#include <pwd.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace co2;
using co2::test::CommEventLog;
using co2::test::DeniedDevice;
using co2::test::PseudoTerminal;

namespace {

constexpr std::int16_t mappedPort = 4;
// Set in the environment of a child process, with the program folder as its value. Its presence
// makes main run holdPort instead of the tests.
constexpr char holdPortVariable[] = "CO2_TEST_HOLD_PORT";

// Run as a child process: holds COM4 of the given program folder open until stdin closes.
int holdPort(const QString &programDir)
{
    QtSerialFacility facility(programDir);
    // The port is chosen before the open because an open facility refuses a new number. It then
    // stays open until the facility goes out of scope on return, after the wait for stdin.
    const bool held = facility.setCommPort(mappedPort) && facility.setPortOpen(true);
    std::puts(held ? "held" : "refused");
    // Output to a pipe is buffered, so without this flush the parent would wait for the word while
    // this process waits for stdin to close.
    std::fflush(stdout);
    while (std::getchar() != EOF) { }
    return held ? 0 : 1;
}

} // namespace

// Each test opens a QtSerialFacility on a fresh pseudo-terminal linked as COM4. Bytes written at
// the terminal's other end reach the facility through the event loop, which the QTRY macros keep
// running until their condition holds or time runs out. CommEventLog records the event codes and
// the input handed out, so tests compare whole lists and thereby catch surplus events as well as
// absent ones.
class TestQtSerialFacility : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void opensAndClosesTheMappedPort();
    void commPortIsRefusedWhileOpen();
    void openIsExclusiveWithinTheProcess_data();
    void openIsExclusiveWithinTheProcess();
    void portHeldByAnotherProcessIsRefused();
    void deviceThisUserMayNotUseIsRefusedWithAHint();
    void absentPortIsRefused_data();
    void absentPortIsRefused();
    void settingsReachTheLine_data();
    void settingsReachTheLine();
    void malformedSettingsAreRefused();

    void thresholdReachedByteByByteRaisesOneEvent();
    void burstAboveThresholdRaisesOneEventWithEveryByte();
    void laterEventsNeedNewBytesUpToTheThreshold();
    void unreadBytesRaiseAgainOnlyWhenMoreArrive();
    void loweredThresholdWaitsForTheNextArrival();
    void replyArrivingByteByByteIsReadOnce_data();
    void replyArrivingByteByByteIsReadOnce();
    void thresholdZeroRaisesNothing();
    void inBufferCountZeroDiscardsReceivedBytes();
    void discardBeforeAPendingReadKeepsThePortOpen_data();
    void discardBeforeAPendingReadKeepsThePortOpen();
    void bytesArrivingDuringANestedLoopAreDeliveredAfterIt();
    void reopeningAnOpenPortKeepsItsBuffer();

    void outputCarriesEveryByteValueInOrder();
    void outputIsWrittenWithoutTheWriteNotifier();
    void outputIsRefusedWhileClosed();
    void fullOutputQueueKeepsThePortOpenAndLosesNothing();
    void outputToAVanishedDeviceIsReportedFailed();

    void vanishedDeviceClosesThePortOnceAndStaysIdle();

private:
    // A facility on COM4, open at the given settings.
    std::unique_ptr<QtSerialFacility> openFacility(const QString &settings = QStringLiteral("19200,N,8,1"));
    // Writes bytes to the tool and waits until the facility has buffered or handed them out.
    void deliver(const QByteArray &bytes);

    std::unique_ptr<QTemporaryDir> m_programDir;
    std::unique_ptr<PseudoTerminal> m_pty;
};

// Runs before each test function and each data row. A failed check here makes Qt Test skip the
// test function, so the tests use m_pty and m_programDir without checking them again.
void TestQtSerialFacility::init()
{
    m_programDir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_programDir->isValid());
    m_pty = std::make_unique<PseudoTerminal>();
    QVERIFY2(m_pty->isValid(), qPrintable(m_pty->errorText()));
    QVERIFY(m_pty->linkAsPort(m_programDir->path(), mappedPort));
}

// Runs after each test function and data row. The facilities are locals of the tests, so they are
// already destroyed when the terminal and the folder go.
void TestQtSerialFacility::cleanup()
{
    m_pty.reset();
    m_programDir.reset();
}

// Returns null when a step fails, because QVERIFY cannot be used in a function that returns a
// value; callers check the pointer instead. The settings are given while the port is closed, so
// the open has to apply them.
std::unique_ptr<QtSerialFacility> TestQtSerialFacility::openFacility(const QString &settings)
{
    auto facility = std::make_unique<QtSerialFacility>(m_programDir->path());
    if (!facility->setCommPort(mappedPort) || !facility->setSettings(settings) || !facility->setPortOpen(true))
        return {};
    return facility;
}

void TestQtSerialFacility::opensAndClosesTheMappedPort()
{
    QtSerialFacility facility(m_programDir->path());
    QVERIFY(!facility.PortOpen());
    QVERIFY(facility.setCommPort(mappedPort));
    QCOMPARE(facility.CommPort(), mappedPort);
    QVERIFY(facility.setPortOpen(true));
    QVERIFY(facility.PortOpen());
    QVERIFY(!facility.setPortOpen(true)); // already open
    QVERIFY(facility.setPortOpen(false));
    QVERIFY(!facility.PortOpen());
    QVERIFY(facility.setPortOpen(true)); // the lock and the exclusive mode were released
    QVERIFY(facility.PortOpen());
}

void TestQtSerialFacility::commPortIsRefusedWhileOpen()
{
    auto facility = openFacility();
    QVERIFY(facility);
    // A refused number must leave the old one in place, not merely return false.
    QVERIFY(!facility->setCommPort(5));
    QCOMPARE(facility->CommPort(), mappedPort);
    QVERIFY(facility->setPortOpen(false));
    // Only COM4 is linked in this folder, yet 5 is accepted: choosing a number does not ask for a
    // link. 0 is refused further down even though the port is closed.
    QVERIFY(facility->setCommPort(5));
    QCOMPARE(facility->CommPort(), std::int16_t(5));
    QVERIFY(!facility->setCommPort(0));
}

void TestQtSerialFacility::openIsExclusiveWithinTheProcess_data()
{
    QTest::addColumn<int>("secondPort");
    QTest::newRow("same port") << int(mappedPort);
    QTest::newRow("same device mapped as another port") << 5;
}

void TestQtSerialFacility::openIsExclusiveWithinTheProcess()
{
    QFETCH(int, secondPort);
    // In the first row this repeats the link that init made. In the second row COM4 and COM5 reach
    // one device, so comparing port numbers would not be enough to refuse the second open.
    QVERIFY(m_pty->linkAsPort(m_programDir->path(), secondPort));
    auto first = openFacility();
    QVERIFY(first);
    QtSerialFacility second(m_programDir->path());
    QVERIFY(second.setCommPort(std::int16_t(secondPort)));
    QVERIFY(!second.setPortOpen(true));
    QVERIFY(!second.PortOpen());
    QCOMPARE(second.openRefusalHint(), QString()); // QSerialPort calls a held lock a permission error
    // Closing must free the device while the first object still exists; waiting for its destructor
    // would keep the second facility out.
    QVERIFY(first->setPortOpen(false));
    QVERIFY(second.setPortOpen(true));
}

void TestQtSerialFacility::portHeldByAnotherProcessIsRefused()
{
    QProcess holder;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(holdPortVariable), m_programDir->path());
    holder.setProcessEnvironment(environment);
    // Starts this same program again. The variable set above sends the child into holdPort, where
    // it opens COM4 of this test's folder.
    holder.start(QCoreApplication::applicationFilePath(), {});
    // A failed check returns from the function at once, so the guard ends the child on every path.
    // After a normal run the child has already finished and the guard does nothing.
    const auto stopHolder = qScopeGuard([&holder] {
        if (holder.state() != QProcess::NotRunning) {
            holder.kill();
            holder.waitForFinished();
        }
    });
    QVERIFY(holder.waitForStarted());
    // The child prints its word after its attempt to open, so once the line can be read it is
    // settled who holds the port.
    QTRY_VERIFY(holder.canReadLine());
    QCOMPARE(holder.readLine().trimmed(), QByteArray("held"));

    QtSerialFacility facility(m_programDir->path());
    QVERIFY(facility.setCommPort(mappedPort));
    QVERIFY(!facility.setPortOpen(true));
    QCOMPARE(facility.openRefusalHint(), QString());

    // End of file on the child's stdin ends its getchar loop. It then leaves holdPort, which
    // destroys its facility, and the open below must find the device free again.
    holder.closeWriteChannel();
    QTRY_COMPARE(holder.state(), QProcess::NotRunning);
    QVERIFY(facility.setPortOpen(true));
}

void TestQtSerialFacility::absentPortIsRefused_data()
{
    QTest::addColumn<QString>("mapping");
    QTest::newRow("unplugged device") << "dangling";
    QTest::newRow("not a serial device") << "file";
}

void TestQtSerialFacility::absentPortIsRefused()
{
    QFETCH(QString, mapping);
    const QString link = m_programDir->filePath(QStringLiteral("ports/COM4"));
    // Takes away the working link from init. The new link leads to a target that exists only in
    // the "file" row, as an ordinary file; in the other row it dangles.
    QVERIFY(QFile::remove(link));
    const QString target = m_programDir->filePath(QStringLiteral("target"));
    if (mapping == QLatin1String("file")) {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QVERIFY(QFile::link(target, link));

    QtSerialFacility facility(m_programDir->path());
    QVERIFY(facility.setCommPort(mappedPort));
    QVERIFY(!facility.setPortOpen(true));
    QVERIFY(!facility.PortOpen());
    QVERIFY(!facility.setOutput(QByteArray(1, '\x01')));
    // The hint is kept for missing rights, so an absent or unsuitable device must leave it empty.
    QCOMPARE(facility.openRefusalHint(), QString());
}

// The system refuses the device (EACCES), as a serial adapter of the dialout group is refused to a
// user outside it: the hint names the device the link reaches, its group and this user, until the
// next open.
void TestQtSerialFacility::deviceThisUserMayNotUseIsRefusedWithAHint()
{
    const QString device = m_pty->slavePath();
    QtSerialFacility facility(m_programDir->path());
    QVERIFY(facility.setCommPort(mappedPort));
    {
        DeniedDevice denied(device);
        QVERIFY2(denied.isValid(), qPrintable(denied.errorText()));
        QVERIFY(!facility.setPortOpen(true));
    }
    QVERIFY(!facility.PortOpen());
    // Read after the device has become usable again, so the text must still describe the open that
    // failed.
    const QString hint = facility.openRefusalHint();
    const passwd *user = ::getpwuid(::geteuid());
    QVERIFY(user);
    QVERIFY2(hint.startsWith(QStringLiteral("无权打开 %1：").arg(device)), qPrintable(hint));
    QVERIFY2(hint.contains(QFileInfo(device).group()) && hint.contains(QString::fromLocal8Bit(user->pw_name)),
             qPrintable(hint));

    QVERIFY(facility.setPortOpen(true));
    QCOMPARE(facility.openRefusalHint(), QString());
}

void TestQtSerialFacility::settingsReachTheLine_data()
{
    // The first column is given to the facility and the second is what the terminal then reports.
    // They differ in the row with the lower-case parity letter, which reaches the line as N.
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("line");
    QTest::newRow("19200") << "19200,N,8,1"
                           << "19200,N,8,1";
    QTest::newRow("9600") << "9600,N,8,1"
                          << "9600,N,8,1";
    QTest::newRow("2400") << "2400,N,8,1"
                          << "2400,N,8,1";
    QTest::newRow("14400, a rate without termios constant") << "14400,N,8,1"
                                                            << "14400,N,8,1";
    QTest::newRow("parity letter in lower case") << "4800,n,8,1"
                                                 << "4800,N,8,1";
}

void TestQtSerialFacility::settingsReachTheLine()
{
    QFETCH(QString, settings);
    QFETCH(QString, line);

    // Set while closed: applied by the open.
    auto facility = openFacility(settings);
    QVERIFY(facility);
    // Settings returns the text as it was given: 4800,n,8,1 stays in lower case here although the
    // line reports 4800,N,8,1.
    QCOMPARE(facility->Settings(), settings);
    QCOMPARE(m_pty->lineSettings(), line);

    // Set while open: applied at once.
    QVERIFY(facility->setPortOpen(false));
    // No row uses 110, so the last comparison cannot pass on a rate left over from the first open;
    // only setSettings on the open port can bring the line to the expected value.
    QVERIFY(facility->setSettings(QStringLiteral("110,N,8,1")));
    QVERIFY(facility->setPortOpen(true));
    QCOMPARE(m_pty->lineSettings(), QStringLiteral("110,N,8,1"));
    QVERIFY(facility->setSettings(settings));
    QCOMPARE(m_pty->lineSettings(), line);
}

void TestQtSerialFacility::malformedSettingsAreRefused()
{
    auto facility = openFacility(QStringLiteral("9600,N,8,1"));
    QVERIFY(facility);
    // The refused texts have parity E, a rate of 1000, a rate without the other fields, and a
    // leading blank. After each one both the stored text and the line must still be at 9600, so a
    // refusal may not change either of them halfway.
    for (const QString &bad : {QStringLiteral("9600,E,8,1"), QStringLiteral("1000,N,8,1"), QStringLiteral("19200"),
                               QStringLiteral(" 19200,N,8,1")}) {
        QVERIFY2(!facility->setSettings(bad), qPrintable(bad));
        QCOMPARE(facility->Settings(), QStringLiteral("9600,N,8,1"));
        QCOMPARE(m_pty->lineSettings(), QStringLiteral("9600,N,8,1"));
    }
}

// Returns as soon as the bytes are written. The facility gets them when the event loop runs, so
// callers go on with a QTRY check.
void TestQtSerialFacility::deliver(const QByteArray &bytes)
{
    QVERIFY(m_pty->write(bytes));
}

void TestQtSerialFacility::thresholdReachedByteByByteRaisesOneEvent()
{
    auto facility = openFacility();
    QVERIFY(facility);
    QVERIFY(facility->setRThreshold(9));
    CommEventLog events(*facility);
    // Nine bytes, equal to the threshold: the first eight may only raise the count, and the ninth
    // must raise the event.
    const QByteArray reply = QByteArray::fromHex("0103040190000A0000");
    for (int i = 0; i < reply.size() - 1; ++i) {
        deliver(reply.mid(i, 1));
        // Waiting for the count after each byte keeps the arrivals apart; written in one go they
        // could be taken together and the test would say nothing about single bytes.
        QTRY_COMPARE(facility->InBufferCount(), i + 1);
    }
    QVERIFY(events.codes.isEmpty());
    deliver(reply.right(1));
    QTRY_COMPARE(events.codes, QList<int>{ReceiveEvent});
    QCOMPARE(events.inputs, QList<QByteArray>{reply});
    QCOMPARE(facility->InBufferCount(), 0);
}

void TestQtSerialFacility::burstAboveThresholdRaisesOneEventWithEveryByte()
{
    auto facility = openFacility();
    QVERIFY(facility);
    QVERIFY(facility->setRThreshold(9));
    CommEventLog events(*facility);
    // Twelve bytes against a threshold of 9. One event must hand over all twelve, not nine with
    // three left for a second event.
    const QByteArray burst = QByteArray::fromHex("0103040190000A1234FF00AA");
    deliver(burst);
    QTRY_COMPARE(events.codes, QList<int>{ReceiveEvent});
    QCOMPARE(events.inputs, QList<QByteArray>{burst});
}

void TestQtSerialFacility::laterEventsNeedNewBytesUpToTheThreshold()
{
    auto facility = openFacility();
    QVERIFY(facility);
    QVERIFY(facility->setRThreshold(3));
    CommEventLog events(*facility);
    deliver("abc");
    QTRY_COMPARE(events.codes.size(), 1);
    deliver("de");
    QTRY_COMPARE(facility->InBufferCount(), 2);
    // "abc" was handed out with the first event, so "de" counts as 2 of the 3 bytes needed. The
    // "f" that follows completes the second group.
    QCOMPARE(events.codes.size(), 1);
    deliver("f");
    QTRY_COMPARE(events.codes.size(), 2);
    QCOMPARE(events.inputs, (QList<QByteArray>{"abc", "def"}));
}

void TestQtSerialFacility::unreadBytesRaiseAgainOnlyWhenMoreArrive()
{
    auto facility = openFacility();
    QVERIFY(facility);
    QVERIFY(facility->setRThreshold(3));
    // With false the log leaves the bytes in the facility, as the count of 4 and the Input call
    // below show.
    CommEventLog events(*facility, false);
    deliver("abc");
    QTRY_COMPARE(events.codes.size(), 1);
    deliver("d");
    QTRY_COMPARE(facility->InBufferCount(), 4);
    // A facility that raised again without new bytes would have counted far more by now.
    QTRY_COMPARE(events.codes.size(), 2);
    QCOMPARE(facility->Input(), QByteArray("abcd"));
    QCOMPARE(events.codes.size(), 2);
}

void TestQtSerialFacility::loweredThresholdWaitsForTheNextArrival()
{
    auto facility = openFacility();
    QVERIFY(facility);
    QVERIFY(facility->setRThreshold(5));
    CommEventLog events(*facility);
    deliver("abc");
    QTRY_COMPARE(facility->InBufferCount(), 3);
    // Three bytes are waiting when the threshold falls from 5 to 2. Being over the new limit must
    // not raise an event by itself; the next byte does, and the event then carries all four.
    QVERIFY(facility->setRThreshold(2));
    // Gives an event queued by the change of threshold the chance to arrive before the list is
    // checked.
    QCoreApplication::processEvents();
    QVERIFY(events.codes.isEmpty());
    deliver("d");
    QTRY_COMPARE(events.codes, QList<int>{ReceiveEvent});
    QCOMPARE(events.inputs, QList<QByteArray>{"abcd"});
}

void TestQtSerialFacility::replyArrivingByteByByteIsReadOnce_data()
{
    // Each list is applied in order and ends at 9, the length of the reply. Passing through 0
    // switches events off and on again, which must not bring back one read per byte.
    QTest::addColumn<QList<int>>("thresholds");
    QTest::newRow("threshold set once") << QList<int>{9};
    QTest::newRow("threshold moved to 0 and back, as a send does") << QList<int>{9, 0, 9};
}

// The device is read when the threshold's worth of bytes is there, not once a byte: the GUI
// thread wakes once for a whole reply.
void TestQtSerialFacility::replyArrivingByteByByteIsReadOnce()
{
    QFETCH(QList<int>, thresholds);
    // As a filter on the application it sees the events of every object in this thread. SockAct is
    // the event that activates a socket notifier, so each one sent to a read notifier counts as
    // one wake-up for input. Returning false lets the event go on to the notifier, without which
    // the facility would get no data.
    struct ReadCounter : QObject {
        int reads = 0;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::SockAct)
                if (auto *notifier = qobject_cast<QSocketNotifier *>(watched);
                    notifier && notifier->type() == QSocketNotifier::Read)
                    ++reads;
            return false;
        }
    } counter;
    auto facility = openFacility();
    QVERIFY(facility);
    for (const int threshold : thresholds)
        QVERIFY(facility->setRThreshold(std::int16_t(threshold)));
    CommEventLog events(*facility);
    // Installed after the open and the threshold changes, so that only wake-ups caused by the
    // reply are counted.
    QCoreApplication::instance()->installEventFilter(&counter);
    // The blank in the text is skipped by fromHex, which leaves nine bytes.
    const QByteArray reply = QByteArray::fromHex("010304019000 0ABA3C");
    for (qsizetype i = 0; i + 1 < reply.size(); ++i) {
        deliver(reply.mid(i, 1));
        // The count has to grow with each byte although no read notifier may have fired yet, so
        // InBufferCount must not depend on such a wake-up.
        QTRY_COMPARE(facility->InBufferCount(), int(i + 1));
        // Lets an activation that is already due be delivered, and so counted, before the next
        // byte is written.
        QCoreApplication::processEvents();
    }
    QVERIFY(events.codes.isEmpty());
    deliver(reply.right(1));
    QTRY_COMPARE(events.codes, QList<int>{ReceiveEvent});
    QCoreApplication::instance()->removeEventFilter(&counter);
    QCOMPARE(events.inputs, QList<QByteArray>{reply});
    // One wake-up for nine arrivals; a facility that reads on each arrival would give up to nine.
    QCOMPARE(counter.reads, 1);
}

void TestQtSerialFacility::thresholdZeroRaisesNothing()
{
    auto facility = openFacility();
    QVERIFY(facility);
    // Setting 1 first makes the 0 switch off a threshold that was in force.
    QVERIFY(facility->setRThreshold(1));
    QVERIFY(facility->setRThreshold(0));
    QCOMPARE(facility->RThreshold(), std::int16_t(0));
    CommEventLog events(*facility);
    deliver("abc");
    QTRY_COMPARE(facility->InBufferCount(), 3);
    deliver("defgh");
    QTRY_COMPARE(facility->InBufferCount(), 8);
    QVERIFY(events.codes.isEmpty());
    // With events off the bytes still pile up in order, and a single Input call returns both
    // deliveries and empties the buffer.
    QCOMPARE(facility->Input(), QByteArray("abcdefgh"));
    QCOMPARE(facility->InBufferCount(), 0);
}

void TestQtSerialFacility::inBufferCountZeroDiscardsReceivedBytes()
{
    auto facility = openFacility();
    QVERIFY(facility);
    deliver("stale");
    QTRY_COMPARE(facility->InBufferCount(), 5);
    QVERIFY(facility->setInBufferCount(0));
    QCOMPARE(facility->InBufferCount(), 0);
    QVERIFY(facility->Input().isEmpty());

    CommEventLog events(*facility);
    // After the discard the count starts from nothing: "ok" alone makes up the two bytes, and none
    // of the five bytes of "stale" may appear in the input.
    QVERIFY(facility->setRThreshold(2));
    deliver("ok");
    QTRY_COMPARE(events.inputs, QList<QByteArray>{"ok"});
}

void TestQtSerialFacility::discardBeforeAPendingReadKeepsThePortOpen_data()
{
    // What errno a read that finds nothing is left with depends on whatever ran before it.
    QTest::addColumn<int>("leftoverErrno");
    QTest::newRow("no errno") << 0;
    QTest::newRow("EAGAIN") << EAGAIN;
    // On Linux EIO is also what reading a terminal gives once its other end is gone, so a leftover
    // value taken for the result of the read would look like a lost device and close the port.
    QTest::newRow("EIO") << EIO;
    QTest::newRow("EBADF") << EBADF;
}

void TestQtSerialFacility::discardBeforeAPendingReadKeepsThePortOpen()
{
    QFETCH(int, leftoverErrno);
    auto facility = openFacility();
    QVERIFY(facility);
    CommEventLog events(*facility);
    // The bytes are announced to the event loop; the queued discard runs before their read in the
    // same pass, so the read finds the input empty.
    deliver("stale");
    // The bytes must be readable before the event loop next runs; otherwise the discard could come
    // first and there would be no pending read to test.
    QVERIFY(m_pty->bytesWaitForTool(1000));
    QMetaObject::invokeMethod(
        facility.get(),
        [&facility, leftoverErrno] {
            QVERIFY(facility->setInBufferCount(0));
            // Set last because the calls made by the discard may change errno themselves.
            errno = leftoverErrno;
        },
        Qt::QueuedConnection);
    QTRY_VERIFY(!m_pty->bytesWaitForTool());
    // Gives a read that is still pending its turn before the port is checked.
    QCoreApplication::processEvents();
    QVERIFY(facility->PortOpen());

    // Staying open is not enough: a new arrival must still be noticed and raise exactly one event
    // with only the new bytes.
    QVERIFY(facility->setRThreshold(2));
    deliver("ok");
    QTRY_COMPARE(events.inputs, QList<QByteArray>{"ok"});
    QCOMPARE(events.codes, QList<int>{ReceiveEvent});
    QVERIFY(facility->PortOpen());
}

void TestQtSerialFacility::bytesArrivingDuringANestedLoopAreDeliveredAfterIt()
{
    auto facility = openFacility();
    QVERIFY(facility);
    QVERIFY(facility->setRThreshold(1));
    QList<QByteArray> inputs;
    // Only the first event starts a nested loop; the handler runs again for "B" and "C" and must
    // then just record the input.
    bool nested = false;
    // The handler of the first event runs an event loop of its own (as a modal message box does)
    // while "B" arrives and is taken from the device.
    connect(facility.get(), &SerialFacility::OnComm, this, [&] {
        inputs << facility->Input();
        if (nested)
            return;
        nested = true;
        deliver("B");
        QVERIFY(m_pty->bytesWaitForTool(1000));
        // Runs the event loop inside the handler until "B" has left the device. The facility takes
        // it while its first event is still being handled, so no later arrival at the device will
        // announce it.
        QVERIFY(QTest::qWaitFor([this] { return !m_pty->bytesWaitForTool(); }, 2000));
    });
    deliver("A");
    QTRY_VERIFY(nested);
    // "B" must come without further input; a facility that dropped the event during the nested
    // loop would hand it out only together with "C".
    QTRY_COMPARE(inputs, (QList<QByteArray>{"A", "B"}));
    deliver("C");
    QTRY_COMPARE(inputs, (QList<QByteArray>{"A", "B", "C"}));
}

void TestQtSerialFacility::reopeningAnOpenPortKeepsItsBuffer()
{
    auto facility = openFacility();
    QVERIFY(facility);
    deliver("abc");
    QTRY_COMPARE(facility->InBufferCount(), 3);
    // The refused open must leave the running connection alone; closing and opening again here
    // would lose the three bytes waiting.
    QVERIFY(!facility->setPortOpen(true));
    QVERIFY(facility->PortOpen());
    QCOMPARE(facility->Input(), QByteArray("abc"));
}

void TestQtSerialFacility::outputCarriesEveryByteValueInOrder()
{
    auto facility = openFacility();
    QVERIFY(facility);
    QByteArray everyValue;
    // The 256 values include those a terminal handles specially outside raw mode, such as 0x0A,
    // 0x0D and the flow control bytes 0x11 and 0x13. They arrive unchanged only if the line has
    // such processing switched off.
    for (int value = 0; value < 256; ++value)
        everyValue.append(char(value));
    const QByteArray frame = QByteArray::fromHex("010300000001840A");
    QVERIFY(facility->setOutput(frame));
    // Follows the frame with no event loop run in between, so the order must hold across calls
    // too. The other end gets 8 + 256 = 264 bytes.
    QVERIFY(facility->setOutput(everyValue));
    QVERIFY(m_pty->waitForBytes(int(frame.size() + everyValue.size())));
    QCOMPARE(m_pty->readAvailable(), frame + everyValue);
}

// Counts activations of write notifiers anywhere in the application.
class WriteNotifierActivations final : public QObject {
public:
    // Counting lasts exactly as long as the object lives, so where a test creates it decides which
    // activations are included.
    WriteNotifierActivations() { QCoreApplication::instance()->installEventFilter(this); }
    ~WriteNotifierActivations() override { QCoreApplication::instance()->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::SockAct) {
            if (const auto *notifier = qobject_cast<QSocketNotifier *>(watched);
                notifier && notifier->type() == QSocketNotifier::Write)
                ++count;
        }
        // The event is only observed; true would stop it from reaching the notifier.
        return false;
    }
};

void TestQtSerialFacility::outputIsWrittenWithoutTheWriteNotifier()
{
    // A frame the device takes at once costs the event loop no wake-up to report it written.
    auto facility = openFacility();
    QVERIFY(facility);
    WriteNotifierActivations activations;
    const QByteArray frame = QByteArray::fromHex("010300000001840A");
    QVERIFY(facility->setOutput(frame));
    QVERIFY(m_pty->waitForBytes(int(frame.size())));
    // A write notifier that was left enabled would fire in this pass and be counted.
    QCoreApplication::processEvents();
    QCOMPARE(m_pty->readAvailable(), frame);
    QCOMPARE(activations.count, 0);
}

void TestQtSerialFacility::outputIsRefusedWhileClosed()
{
    auto facility = openFacility();
    QVERIFY(facility);
    QVERIFY(facility->setPortOpen(false));
    QVERIFY(!facility->setOutput(QByteArray::fromHex("010300000001840A")));
    // The refusal must also mean that nothing went out, so a short wait for even one byte has to
    // fail.
    QVERIFY(!m_pty->waitForBytes(1, 100));
}

void TestQtSerialFacility::fullOutputQueueKeepsThePortOpenAndLosesNothing()
{
    auto facility = openFacility();
    QVERIFY(facility);
    CommEventLog events(*facility);
    // Nobody reads the other end: the device's output queue fills and writes would block.
    QByteArray sent;
    for (int chunk = 0; chunk < 16; ++chunk) {
        // Each chunk has a letter of its own, from a to p, so a lost or swapped chunk shows in the
        // comparison. Together they make 16 × 4096 = 65536 bytes, and each call must report
        // success even when the device takes no more.
        const QByteArray bytes(4096, char('a' + chunk));
        QVERIFY2(facility->setOutput(bytes), qPrintable(QStringLiteral("chunk %1").arg(chunk)));
        sent += bytes;
    }
    QCoreApplication::processEvents();
    QVERIFY(facility->PortOpen());
    // A full queue must not be taken for a lost device, which would show up here as an event.
    QVERIFY(events.codes.isEmpty());
    // Once the other end reads, every byte arrives in order.
    QVERIFY(m_pty->waitForBytes(int(sent.size())));
    QCOMPARE(m_pty->readAvailable(), sent);
    QVERIFY(facility->PortOpen());
}

void TestQtSerialFacility::outputToAVanishedDeviceIsReportedFailed()
{
    auto facility = openFacility();
    QVERIFY(facility);
    CommEventLog events(*facility);
    // Written before the event loop has noticed that the device is gone.
    m_pty->closeMaster();
    // The write itself has to discover the loss: it reports failure and the port is closed by the
    // time it returns, with no event loop run needed. The event may follow later, and exactly one
    // is expected.
    QVERIFY(!facility->setOutput(QByteArray::fromHex("010300000001840A")));
    QVERIFY(!facility->PortOpen());
    QTRY_COMPARE(events.codes, QList<int>{DeviceLostEvent});
}

void TestQtSerialFacility::vanishedDeviceClosesThePortOnceAndStaysIdle()
{
    auto facility = openFacility();
    QVERIFY(facility);
    QVERIFY(facility->setRThreshold(1));
    CommEventLog events(*facility);

    m_pty->closeMaster();
    QTRY_VERIFY(!facility->PortOpen());
    QTRY_COMPARE(events.codes, QList<int>{DeviceLostEvent});

    // A port left open on a dead device would keep failing reads and burn a core meanwhile.
    const double cpuBefore = co2::test::cpuSeconds();
    QTest::qWait(500);
    // A loop spinning on the dead device would use close to 0.5 seconds of processor time during
    // the wait, so the limit of 0.25 separates it from an idle one.
    QVERIFY(co2::test::cpuSeconds() - cpuBefore < 0.25);
    // Checked again after the wait, because a loss reported repeatedly would have added codes by
    // now.
    QCOMPARE(events.codes, QList<int>{DeviceLostEvent});
    QVERIFY(!facility->setOutput("x"));
}

// Written out instead of using a QTEST_MAIN macro because the program has two roles, and the
// child's must be chosen before any test starts.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(holdPortVariable))
        return holdPort(qEnvironmentVariable(holdPortVariable));
    TestQtSerialFacility test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_qt_serial_facility.moc"
