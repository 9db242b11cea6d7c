// "保存设置" on a fake facility: the link reopened in order, comm.set written only as a whole,
// and the message that tells whether it was.

#include "fake_tool.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

using namespace co2;
using namespace co2::test;

namespace {

// Text, title and icon are compared as a whole, so a change in any of them fails the tests that
// expect this box.
const MessageBox kSaved{QStringLiteral("串口设置保存成功"), QStringLiteral("系统提示"), BoxIcon::None};

// Lists the port log of one reopening in its exact order: number and settings are set before the
// port opens, threshold and input mode after. The closing entry is left out because it occurs only
// when a port was open; callers put it in front.
QStringList reopenAt(int port, const QString &settings)
{
    return {QStringLiteral("CommPort=%1").arg(port), QStringLiteral("Settings=") + settings,
            QStringLiteral("PortOpen=1"), QStringLiteral("RThreshold=1"), QStringLiteral("InputMode=1")};
}

// Both arguments are list indexes, not values: port index 1 is COM2 and 3 is COM4, rate index 0 is
// 4800 and 1 is 9600.
void selectPortAndRate(frmMain &w, int port, int rate)
{
    // Selections only: the port list's Click is not raised.
    w.Combo1->setCurrentIndex(port);
    w.Combo2->setCurrentIndex(rate);
}

} // namespace

// Clicks cmdCom, the save button, and follows one sequence: close an open port, open the chosen
// one, write comm.set, report in a box. The tests interrupt it at different steps and check how
// far it got, using the port log for the link and the file's bytes for the disk. A refused opening
// does not stop the save, whereas a missing port selection or a port that will not close does.
class SaveSettings : public QObject {
    Q_OBJECT

private slots:
    void savesPortAndRateAndReopens_data()
    {
        QTest::addColumn<QByteArray>("commSet");
        QTest::addColumn<bool>("wasOpen");
        QTest::newRow("port open before") << kCom4At19200 << true;
        // With 17 as the stored port the tool starts without an open one, so the save has nothing
        // to close and the log must not begin with PortOpen=0.
        QTest::newRow("no port open before") << QByteArray("17,19200\r\n") << false;
    }
    void savesPortAndRateAndReopens()
    {
        QFETCH(QByteArray, commSet);
        QFETCH(bool, wasOpen);
        FakeTool tool(commSet);
        frmMain &w = tool.window();
        QCOMPARE(tool.port->PortOpen(), wasOpen);
        selectPortAndRate(w, 1, 1); // COM2, 9600

        tool.click(QStringLiteral("cmdCom"));

        const QStringList closing = wasOpen ? QStringList{QStringLiteral("PortOpen=0")} : QStringList();
        QCOMPARE(tool.port->log, closing + reopenAt(2, QStringLiteral("9600,N,8,1")));
        // The hex spells "2,9600" followed by CR and LF, which fixes separator and line ending
        // byte by byte.
        QCOMPARE(tool.tool.readCommSet(), QByteArray::fromHex("322C393630300D0A"));
        QCOMPARE(tool.boxes().shown, QList<MessageBox>{kSaved});
        QCOMPARE(tool.state().CommNum, std::int16_t(2));
        QCOMPARE(tool.state().CommRate, std::int16_t(9600));
        QVERIFY(tool.state().CommReady);
        QVERIFY(tool.port->PortOpen());
    }

    // An installed copy's per-user folder does not exist before its first save.
    void theFirstSaveMakesTheSettingsFolder()
    {
        FakeTool tool(QByteArray{});
        // The folder is removed after the tool has started, so only the save itself can have made
        // it again.
        QVERIFY(QDir(tool.tool.programDir()).removeRecursively());
        selectPortAndRate(tool.window(), 3, 1); // COM4, 9600

        tool.click(QStringLiteral("cmdCom"));

        QCOMPARE(tool.tool.readCommSet(), QByteArray::fromHex("342C393630300D0A"));
        QCOMPARE(tool.boxes().shown, QList<MessageBox>{kSaved});
    }

    void withoutARateSelectionTheFirstEntryIsStored()
    {
        FakeTool tool;
        frmMain &w = tool.window();
        w.Combo1->setCurrentIndex(1);
        w.Combo2->setCurrentIndex(-1);
        // The typed 9600 must not count: with index -1 the first list entry, 4800, is used for the
        // port, the file and CommRate alike.
        w.Combo2->setEditText(QStringLiteral("9600"));

        tool.click(QStringLiteral("cmdCom"));

        QVERIFY(tool.port->log.contains(QStringLiteral("Settings=4800,N,8,1")));
        QCOMPARE(tool.tool.readCommSet(), QByteArray("2,4800\r\n"));
        QCOMPARE(tool.state().CommRate, std::int16_t(4800));
        QCOMPARE(tool.boxes().shown, QList<MessageBox>{kSaved});
    }

    // The port is closed before the selection is checked. The click therefore ends with a closed
    // port, a log holding only PortOpen=0 and the old comm.set.
    void withoutAPortSelectionTheOpenPortIsClosed()
    {
        FakeTool tool;
        frmMain &w = tool.window();
        w.Combo1->setCurrentIndex(-1);

        tool.click(QStringLiteral("cmdCom"));

        QCOMPARE(tool.boxes().shown, QList<MessageBox>{appBox(QStringLiteral("请选择端口"))});
        QCOMPARE(tool.port->log, QStringList{QStringLiteral("PortOpen=0")});
        QVERIFY(!tool.port->PortOpen());
        QCOMPARE(tool.tool.readCommSet(), kCom4At19200);
    }

    // The next guarded send reports the closed port, and why when it can.
    void refusedOpenStillSavesAndSetsCommReady_data()
    {
        QTest::addColumn<bool>("permissionDenied");
        QTest::addColumn<QString>("message");
        QTest::newRow("absent or in use") << false << kClosedPort;
        QTest::newRow("no permission for the device") << true << kClosedPortNotPermitted;
    }
    void refusedOpenStillSavesAndSetsCommReady()
    {
        QFETCH(bool, permissionDenied);
        QFETCH(QString, message);
        FakeTool tool(QByteArrayLiteral("17,19200\r\n"), permissionDenied ? refusingForPermission : refusingOpen);
        frmMain &w = tool.window();
        // CommReady has to be false beforehand, otherwise finding it true after the save would
        // prove nothing.
        QVERIFY(!tool.state().CommReady);
        selectPortAndRate(w, 1, 1);

        tool.click(QStringLiteral("cmdCom"));

        // The log records attempts: PortOpen=1 appears although the opening is refused, and
        // threshold and input mode are still set after it.
        QCOMPARE(tool.port->log, reopenAt(2, QStringLiteral("9600,N,8,1")));
        QVERIFY(!tool.port->PortOpen());
        QVERIFY(tool.state().CommReady);
        QCOMPARE(tool.tool.readCommSet(), QByteArray("2,9600\r\n"));
        QCOMPARE(tool.boxes().shown, QList<MessageBox>{kSaved});

        tool.click(QStringLiteral("comDoOnce"));
        // The outer parentheses are needed because the preprocessor does not treat braces as
        // grouping; without them the comma in the list would split the macro's arguments.
        QCOMPARE(tool.boxes().shown, (QList<MessageBox>{kSaved, appBox(message)}));
    }

    void portThatStaysOpenIsReportedAndNothingStored()
    {
        FakeTool tool;
        frmMain &w = tool.window();
        // Makes the change of PortOpen fail, so the closing attempt is logged once but the port
        // stays open, and the click stops there.
        tool.port->failOperations = {QStringLiteral("PortOpen")};
        selectPortAndRate(w, 1, 1);

        tool.click(QStringLiteral("cmdCom"));

        const MessageBox inUse{QStringLiteral("所选的串行端口已被其他设备所使用!"), QStringLiteral("系统信息"),
                               BoxIcon::Exclamation};
        QCOMPARE(tool.boxes().shown, QList<MessageBox>{inUse});
        QCOMPARE(tool.port->log.count(QStringLiteral("PortOpen=0")), 1);
        QVERIFY(!tool.port->log.contains(QStringLiteral("PortOpen=1")));
        QVERIFY(tool.port->PortOpen());
        QCOMPARE(tool.tool.readCommSet(), kCom4At19200);
    }

    void savingTwiceLeavesOneLine()
    {
        FakeTool tool;
        selectPortAndRate(tool.window(), 1, 1);

        tool.click(QStringLiteral("cmdCom"));
        tool.click(QStringLiteral("cmdCom"));

        // One line after two saves shows that the file is replaced and not appended to.
        QCOMPARE(tool.tool.readCommSet(), QByteArray("2,9600\r\n"));
        QCOMPARE(tool.boxes().shown, (QList<MessageBox>{kSaved, kSaved}));
    }

    void unwritableFileIsReportedAndTheOldOneKept_data()
    {
        QTest::addColumn<QString>("obstacle");
        QTest::newRow("comm.set is a directory") << "directory";
        QTest::newRow("read-only program folder") << "read-only folder";
    }
    void unwritableFileIsReportedAndTheOldOneKept()
    {
        QFETCH(QString, obstacle);
        const bool readOnlyFolder = obstacle == QLatin1String("read-only folder");
#ifdef Q_OS_WIN
        if (readOnlyFolder)
            QSKIP("Windows ignores a folder's read-only attribute");
#else
        // Root is not bound by the folder's permission bits, so the write would succeed and the
        // case could not be tested.
        if (readOnlyFolder && ::geteuid() == 0)
            QSKIP("root writes into a read-only folder");
#endif
        // The tool is built without starting it, because comm.set, as a file or as a directory,
        // has to be in place before start() runs.
        FakeTool tool{FakeTool::NotStarted{}};
        const QString dir = tool.tool.programDir();
        if (readOnlyFolder)
            tool.tool.writeCommSet(kCom4At19200);
        else
            QVERIFY(QDir(dir).mkdir(QStringLiteral("comm.set")));
        tool.start();
        // The original permissions are kept so that the folder can be made writable again after
        // the click.
        const QFileDevice::Permissions writable = QFile::permissions(dir);
        if (readOnlyFolder)
            QVERIFY(QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        selectPortAndRate(tool.window(), 1, 1);

        tool.click(QStringLiteral("cmdCom"));
        // Restored before any check: a failing QCOMPARE or QVERIFY returns from the function at
        // once and would leave a folder whose contents cannot be deleted.
        QFile::setPermissions(dir, writable);

        QCOMPARE(tool.boxes().shown.size(), 1);
        const MessageBox box = tool.boxes().shown.first();
        // The exact wording is left open; it only must not be empty or claim success.
        QVERIFY(box.text != kSaved.text);
        QVERIFY(!box.text.isEmpty());
        QCOMPARE(box.title, QStringLiteral("系统信息"));
        QCOMPARE(box.icon, BoxIcon::Exclamation);
        if (readOnlyFolder)
            QCOMPARE(tool.tool.readCommSet(), kCom4At19200);
        else
            QVERIFY(QFileInfo(QDir(dir).filePath(QStringLiteral("comm.set"))).isDir());
        // One file is allowed because the old comm.set remains in the read-only case. In the other
        // case it is a directory, which QDir::Files leaves out. Hidden files are listed too, so a
        // temporary with a leading dot would be counted.
        QVERIFY(QDir(dir).entryList(QDir::Files | QDir::Hidden).size() <= 1); // no temporary left behind
        // The link as the earlier steps made it.
        QVERIFY(tool.port->PortOpen());
        QVERIFY(tool.state().CommReady);
        // The link state already holds the new port 2 although the file was not written: the
        // failed save does not undo the reopening.
        QCOMPARE(tool.state().CommNum, std::int16_t(2));
    }
};

QTEST_MAIN(SaveSettings)
#include "test_serial_link_saving.moc"
