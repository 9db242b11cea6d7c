// Start-up and port selection end to end: comm.set in a program folder of the test's own, the real
// serial layer, pseudo-terminals mapped as ports/COMn, line settings read back from the device.

#include "platform/qt_serial_facility.h"
#include "pseudo_terminal.h"
#include "tool_fixture.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

using namespace co2;
using namespace co2::test;

// Compares what the window shows with what the serial layer did to the device. The tests map
// terminals under the tool's program folder, start the tool, which reads comm.set and opens the
// port named there, and then look at the lists, the CommReady flag and the terminal's own line
// settings. Mapping and comm.set have to be in place before start(); later port changes go through
// Combo1, whose entries count from 0, so entry 3 is COM4.
class Startup : public QObject {
    Q_OBJECT

private slots:
    void savedSettingsOpenTheLink_data()
    {
        QTest::addColumn<QByteArray>("commSet");
        // The COM number the terminal is mapped as, which need not be the one comm.set names.
        QTest::addColumn<int>("mappedAs");
        QTest::addColumn<QString>("lineSettings"); // empty: the tool left the port closed
        // -1 means that no entry is selected; the list can still show a text then, given in
        // rateText.
        QTest::addColumn<int>("rateEntry");
        QTest::addColumn<QString>("rateText");
        QTest::addColumn<int>("portEntry");

        QTest::newRow("COM4 at 19200") << QByteArray::fromHex("342C31393230300D0A") << 4 << "19200,N,8,1" << 3
                                       << "19200" << 3;
        QTest::newRow("rate 0 stands for 9600") << QByteArray("4,0\r\n") << 4 << "9600,N,8,1" << 1 << "9600" << 3;
        // The line really runs at 2400 while the list, with nothing selected, goes on showing
        // 19200.
        QTest::newRow("unlisted rate runs unselected")
            << QByteArray("4,2400\r\n") << 4 << "2400,N,8,1" << -1 << "19200" << 3;
        QTest::newRow("COM16, the last entry") << QByteArray("16,4800\r\n") << 16 << "4800,N,8,1" << 0 << "4800" << 15;
        // The terminal is mapped as COM17, so a missing device is not what keeps the port closed.
        // The rate is still taken from the file.
        QTest::newRow("port 17 has no entry") << QByteArray("17,19200\r\n") << 17 << QString() << 3 << "19200" << -1;
        // Without a readable file the port is 0 (no entry) and the rate 0, which stands for 9600.
        QTest::newRow("no file") << QByteArray() << 4 << QString() << 1 << "9600" << -1;
        QTest::newRow("garbled file") << QByteArray("COM4 19200") << 4 << QString() << 1 << "9600" << -1;
        // 65540 is 65536 + 4: cut to 16 bits it would become 4, and the terminal mapped as COM4
        // would be opened. The rate is dropped along with the port, hence 9600 and not 19200.
        QTest::newRow("port beyond 16 bits") << QByteArray("65540,19200\r\n") << 4 << QString() << 1 << "9600" << -1;
    }

    void savedSettingsOpenTheLink()
    {
        QFETCH(QByteArray, commSet);
        QFETCH(int, mappedAs);
        QFETCH(QString, lineSettings);
        QFETCH(int, rateEntry);
        QFETCH(QString, rateText);
        QFETCH(int, portEntry);

        ToolFixture tool;
        PseudoTerminal line;
        QVERIFY(line.linkAsPort(tool.programDir(), mappedAs));
        // Read before the tool starts, so that a port left closed can be told by its unchanged
        // settings.
        const QString rawSettings = line.lineSettings();
        // An empty commSet means that no file is written at all.
        if (!commSet.isEmpty())
            tool.writeCommSet(commSet);
        tool.start();
        frmMain &w = tool.window();

        const bool opened = !lineSettings.isEmpty();
        QCOMPARE(tool.port().PortOpen(), opened);
        QCOMPARE(w.state.CommReady, opened);
        QCOMPARE(line.lineSettings(), opened ? lineSettings : rawSettings);
        QCOMPARE(w.Combo2->currentIndex(), rateEntry);
        QCOMPARE(w.Combo2->currentText(), rateText);
        QCOMPARE(w.Combo1->currentIndex(), portEntry);
        // With nothing selected the list keeps showing COM4, even when the saved port was 17.
        if (portEntry < 0)
            QCOMPARE(w.Combo1->currentText(), QStringLiteral("COM4"));
        QCOMPARE(w.txtStationID->text(), QStringLiteral("1"));
        QCOMPARE(w.lblErrCounter->text(), QStringLiteral("0"));
        QCOMPARE(w.lblCounter->text(), QStringLiteral("0"));
        QVERIFY(w.txtCommand->text().isEmpty());
        QVERIFY(w.txtState->toPlainText().isEmpty());
        QVERIFY(tool.boxes.shown.isEmpty());
    }

    void anotherPortClosesTheOpenOneFirst()
    {
        ToolFixture tool;
        PseudoTerminal com4, com5;
        QVERIFY(tool.startLinked("4,19200\r\n", {{com4, 4}, {com5, 5}}));
        frmMain &w = tool.window();
        QVERIFY(tool.port().PortOpen());

        // The rate list plays no part in port selection: CommRate does.
        w.Combo2->setCurrentIndex(0);
        // Entry 4 is COM5. It must open at the 19200 from comm.set, although the rate list now
        // stands at its first entry, 4800.
        tool.choose(w.Combo1, 4);
        QVERIFY(tool.port().PortOpen());
        QCOMPARE(tool.port().CommPort(), std::int16_t(5));
        QCOMPARE(w.state.CommNum, std::int16_t(5));
        QCOMPARE(com5.lineSettings(), QStringLiteral("19200,N,8,1"));

        // COM4 was released: another user can have it now.
        QtSerialFacility other(tool.programDir());
        QVERIFY(other.setCommPort(4));
        QVERIFY(other.setPortOpen(true));
    }

    void unusablePortIsNotReported_data()
    {
        QTest::addColumn<bool>("held");
        QTest::newRow("absent device") << false;
        QTest::newRow("held by another user") << true;
    }

    void unusablePortIsNotReported()
    {
        QFETCH(bool, held);
        ToolFixture tool;
        PseudoTerminal com6;
        QtSerialFacility holder(tool.programDir());
        if (held) {
            QVERIFY(com6.linkAsPort(tool.programDir(), 6));
            QVERIFY(holder.setCommPort(6));
            QVERIFY(holder.setPortOpen(true));
        } else {
            QDir(tool.programDir()).mkpath(QStringLiteral("ports"));
            // A dangling link: COM6 is mapped, but opening it fails because its target does not
            // exist. The folder is made by hand because no terminal is linked in this case.
            QVERIFY(QFile::link(QStringLiteral("/nonexistent/ttyUSB9"), tool.programDir() + "/ports/COM6"));
        }
        // No comm.set is written, so the tool starts with its port closed and CommReady false, as
        // in the "no file" row above.
        tool.start();
        frmMain &w = tool.window();
        QLabel *lampBefore = w.frontLamp();

        tool.choose(w.Combo1, 5);
        QVERIFY(tool.boxes.shown.isEmpty());
        QVERIFY(!tool.port().PortOpen());
        // The pick itself turned CommReady on although nothing was opened, so the flag alone does
        // not tell that the port is open; PortOpen() does.
        QVERIFY(w.state.CommReady);
        QCOMPARE(w.frontLamp(), lampBefore);
    }

    void vanishingDeviceClosesThePort()
    {
        ToolFixture tool;
        PseudoTerminal line;
        QVERIFY(line.linkAsPort(tool.programDir(), 4));
        tool.writeCommSet("4,19200\r\n");
        tool.start();
        frmMain &w = tool.window();
        QVERIFY(tool.port().PortOpen());

        // Closing the master end hangs up the line, as pulling out an adapter would. The serial
        // layer learns of it through the event loop, hence the waiting checks.
        line.closeMaster();
        QTRY_VERIFY(!tool.port().PortOpen());
        // The loss is an event of its own kind: counted, nothing received, no message.
        QTRY_COMPARE(w.lblErrCounter->text(), QStringLiteral("1"));
        QVERIFY(w.txtState->toPlainText().isEmpty());
        QVERIFY(tool.boxes.shown.isEmpty());
    }
};

QTEST_MAIN(Startup)
#include "test_startup.moc"
