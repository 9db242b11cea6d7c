// Start-up and the port list's Click on a fake facility: the calls in order, the lists, CommReady,
// and a window that stays usable whatever comm.set holds.

#include "fake_tool.h"

#include <QComboBox>
#include <QDir>
#include <QTest>

using namespace co2;
using namespace co2::test;

namespace {

// The port-selection procedure from its port number on, the port being closed.
QStringList openingAt(int port, const QString &settings)
{
    // Callers compare whole lists, so the order counts as much as the content. There is no
    // PortOpen=0 in front because the port is closed here; the test that switches away from an
    // open port prepends that entry itself. Port 4 at 19200 gives CommPort=4,
    // Settings=19200,N,8,1, PortOpen=1, RThreshold=1, InputMode=1.
    return {QStringLiteral("CommPort=%1").arg(port), QStringLiteral("Settings=") + settings,
            QStringLiteral("PortOpen=1"), QStringLiteral("RThreshold=1"), QStringLiteral("InputMode=1")};
}

} // namespace

// Each test builds its own FakeTool, so no log, message box or port state carries over. Calls made
// while starting are read from startupLog and later ones from port->log, which is why a test that
// picks a port afterwards sees just the calls of that pick.
class StartupAndPortSelection : public QObject {
    Q_OBJECT

private slots:
    void startupConfiguresThenSelectsTheSavedPort()
    {
        FakeTool tool;
        frmMain &w = tool.window();

        // Nine configuration calls come before the opening, with the settings string at index 8.
        // Other tests rely on that position: mid(8) starts at the settings and mid(9) at the
        // opening, so a call added here shifts both.
        const QStringList configuration{"CommPort=4",      "InputMode=1",      "InputLen=0",
                                        "InBufferCount=0", "OutBufferCount=0", "SThreshold=0",
                                        "RThreshold=1",    "InputMode=1",      "Settings=19200,N,8,1"};
        QCOMPARE(tool.startupLog, configuration + openingAt(4, QStringLiteral("19200,N,8,1")));
        QCOMPARE(w.txtStationID->text(), QStringLiteral("1"));
        // List positions count from 0 and ports from 1, so port 4 sits at position 3.
        QCOMPARE(w.Combo1->currentIndex(), 3);
        QVERIFY(tool.port->PortOpen());
        QVERIFY(tool.state().CommReady);
        QCOMPARE(tool.state().CommNum, std::int16_t(4));
        QCOMPARE(tool.state().CommRate, std::int16_t(19200));
        QVERIFY(tool.boxes().shown.isEmpty());
    }

    void savedRateSelectsItsEntry_data()
    {
        QTest::addColumn<QByteArray>("commSet");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("settings");
        QTest::newRow("19200 selects position 3") << QByteArray("4,19200\r\n") << 3 << "19200"
                                                  << "19200,N,8,1";
        QTest::newRow("0 stands for 9600, position 1") << QByteArray("4,0\r\n") << 1 << "9600"
                                                       << "9600,N,8,1";
        // Text and selection are separate here: with 2400 saved the position is -1, the box still
        // reads 19200, and the link itself runs at 2400.
        QTest::newRow("2400 runs unlisted, nothing selected") << QByteArray("4,2400\r\n") << -1 << "19200"
                                                              << "2400,N,8,1";
    }
    void savedRateSelectsItsEntry()
    {
        QFETCH(QByteArray, commSet);
        QFETCH(int, position);
        QFETCH(QString, shown);
        QFETCH(QString, settings);
        FakeTool tool(commSet);
        frmMain &w = tool.window();

        QCOMPARE(w.Combo2->currentIndex(), position);
        QCOMPARE(w.Combo2->currentText(), shown);
        // The eight calls skipped here do not depend on the rate. The settings string is then
        // expected twice, as the last configuration call and again within the opening.
        QCOMPARE(tool.startupLog.mid(8), QStringList{"Settings=" + settings} + openingAt(4, settings));
        QCOMPARE(tool.port->Settings(), settings);
        QVERIFY(tool.port->PortOpen());
    }

    void unlistedPortNumberSelectsNothing()
    {
        // The port list has sixteen entries, so 17 is a readable number without an entry. It still
        // reaches the facility as CommPort=17, together with the saved rate, but no open is tried
        // and CommReady is false.
        FakeTool tool(QByteArrayLiteral("17,19200\r\n"));
        frmMain &w = tool.window();

        QCOMPARE(w.Combo1->currentIndex(), -1);
        QCOMPARE(w.Combo1->currentText(), QStringLiteral("COM4"));
        QVERIFY(!tool.state().CommReady);
        QVERIFY(!tool.port->PortOpen());
        QVERIFY(!tool.startupLog.contains(QStringLiteral("PortOpen=1")));
        QCOMPARE(tool.startupLog.first(), QStringLiteral("CommPort=17"));
        QCOMPARE(tool.port->CommPort(), std::int16_t(17));
        QCOMPARE(tool.port->Settings(), QStringLiteral("19200,N,8,1"));
        QVERIFY(tool.boxes().shown.isEmpty());
    }

    void unreadableSettingsLeaveAUsableWindow_data()
    {
        QTest::addColumn<QString>("place"); // "none", "file" or "directory"
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("no comm.set") << "none" << QByteArray();
        QTest::newRow("empty file") << "file" << QByteArray("");
        QTest::newRow("letters") << "file" << QByteArray("abc");
        QTest::newRow("one number") << "file" << QByteArray("4");
        QTest::newRow("port beyond 16 bits") << "file" << QByteArray("99999,19200\r\n");
        QTest::newRow("semicolon instead of comma") << "file" << QByteArray("4;19200\r\n");
        QTest::newRow("10 MB without a field end") << "file" << QByteArray(10 * 1024 * 1024, '4');
        QTest::newRow("comm.set is a directory") << "directory" << QByteArray();
    }
    void unreadableSettingsLeaveAUsableWindow()
    {
        QFETCH(QString, place);
        QFETCH(QByteArray, content);
        // comm.set is read during start-up, so the tool is built unstarted and the file or
        // directory is put in place before start().
        FakeTool tool{FakeTool::NotStarted{}};
        if (place == QLatin1String("file"))
            tool.tool.writeCommSet(content);
        if (place == QLatin1String("directory"))
            QVERIFY(QDir(tool.tool.programDir()).mkdir(QStringLiteral("comm.set")));
        tool.start();
        frmMain &w = tool.window();

        QVERIFY(tool.boxes().shown.isEmpty());
        QVERIFY(!tool.state().CommReady);
        QVERIFY(!tool.port->PortOpen());
        QVERIFY(!tool.startupLog.contains(QStringLiteral("PortOpen=1")));
        // Both lists must be filled whatever was read, or the user could not recover by picking a
        // port as below.
        QCOMPARE(w.Combo1->count(), 16);
        QCOMPARE(w.Combo1->currentIndex(), -1);
        QCOMPARE(w.Combo2->count(), 4);
        QCOMPARE(w.txtStationID->text(), QStringLiteral("1"));

        // The user picks a port and it opens.
        tool.tool.choose(w.Combo1, 1);
        QVERIFY(tool.port->PortOpen());
        QVERIFY(tool.state().CommReady);
        QCOMPARE(tool.state().CommNum, std::int16_t(2));
        QVERIFY(tool.boxes().shown.isEmpty());
    }

    // Not at start-up: the next guarded send reports the closed port, and why when it can.
    void refusedOpenIsReportedByTheNextSend_data()
    {
        QTest::addColumn<bool>("permissionDenied");
        QTest::addColumn<QString>("message");
        QTest::newRow("absent or in use") << false << kClosedPort;
        QTest::newRow("no permission for the device") << true << kClosedPortNotPermitted;
    }
    void refusedOpenIsReportedByTheNextSend()
    {
        QFETCH(bool, permissionDenied);
        QFETCH(QString, message);
        FakeTool tool(kCom4At19200, permissionDenied ? refusingForPermission : refusingOpen);
        frmMain &w = tool.window();
        QCOMPARE(tool.startupLog.mid(9), openingAt(4, QStringLiteral("19200,N,8,1")));
        QVERIFY(tool.boxes().shown.isEmpty());
        QVERIFY(!tool.port->PortOpen());
        // CommReady is true although the open was refused, so it must not be taken as proof of an
        // open port; PortOpen() tells that.
        QVERIFY(tool.state().CommReady);
        QCOMPARE(w.Combo1->currentIndex(), 3);

        tool.click(QStringLiteral("comDoOnce"));
        QCOMPARE(tool.boxes().shown, QList<MessageBox>{appBox(message)});
    }

    // The hint belongs to the open it explains: a later open that succeeds, or fails for another
    // reason, leaves the plain message.
    void permissionHintLastsUntilTheNextOpen()
    {
        FakeTool tool(kCom4At19200, refusingForPermission);
        frmMain &w = tool.window();
        // The device goes on refusing, now without a permission reason. The failure at start-up
        // had one, so a hint kept from then would show up as the permission message.
        tool.device.permissionHint.clear(); // COM5 is absent

        tool.tool.choose(w.Combo1, 4);
        tool.click(QStringLiteral("comDoOnce"));
        QCOMPARE(tool.boxes().shown, QList<MessageBox>{appBox(kClosedPort)});
    }

    void anotherPortClosesFirstAndOpensAtTheStoredRate()
    {
        FakeTool tool;
        frmMain &w = tool.window();
        w.Combo2->setCurrentIndex(0); // "4800" shown; the link keeps CommRate

        tool.tool.choose(w.Combo1, 4);

        // The open port 4 is closed first, then the five steps of a normal opening follow. The
        // rate is 19200 from CommRate, not the 4800 that Combo2 shows.
        QCOMPARE(tool.port->log,
                 QStringList{QStringLiteral("PortOpen=0")} + openingAt(5, QStringLiteral("19200,N,8,1")));
        QVERIFY(tool.port->PortOpen());
        QCOMPARE(tool.port->CommPort(), std::int16_t(5));
        QCOMPARE(tool.state().CommNum, std::int16_t(5));
        QCOMPARE(tool.state().CommRate, std::int16_t(19200));
        QVERIFY(tool.state().CommReady);
        QVERIFY(tool.boxes().shown.isEmpty());
    }

    void noSelectionAsksForAPortAfterClosing()
    {
        FakeTool tool;
        frmMain &w = tool.window();

        tool.tool.choose(w.Combo1, -1);

        QCOMPARE(tool.boxes().shown, QList<MessageBox>{appBox(QStringLiteral("请选择端口"))});
        // The close is the sole call: position -1 gives no port number to set, and the old port is
        // not opened again.
        QCOMPARE(tool.port->log, QStringList{QStringLiteral("PortOpen=0")});
        QVERIFY(!tool.port->PortOpen());
    }
};

// QTEST_MAIN creates the application object that widgets need before a window can be built. The
// .moc include below is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(StartupAndPortSelection)
#include "test_serial_link_startup.moc"
