// "保存设置" end to end: the link reopened on the chosen port and rate, comm.set as the next
// start-up reads it, and a port that is refused.

#include "denied_device.h"
#include "platform/qt_serial_facility.h"
#include "platform/serial_devices.h"
#include "pseudo_terminal.h"
#include "tool_fixture.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <optional>

using namespace co2;
using namespace co2::test;

class SaveSettings : public QObject {
    Q_OBJECT

private slots:
    void savedPortAndRateServeTheNextStart()
    {
        ToolFixture tool;
        PseudoTerminal com2, com4;
        QVERIFY(tool.startLinked("4,19200\r\n", {{com2, 2}, {com4, 4}}));
        frmMain &w = tool.window();

        tool.choose(w.Combo1, 1);
        w.Combo2->setCurrentIndex(1);
        tool.click(w.cmdCom);
        QVERIFY(tool.port().PortOpen());
        QCOMPARE(tool.port().CommPort(), std::int16_t(2));
        QCOMPARE(com2.lineSettings(), QStringLiteral("9600,N,8,1"));
        QCOMPARE(tool.readCommSet(), QByteArray::fromHex("322C393630300D0A"));
        const MessageBox saved{QStringLiteral("串口设置保存成功"), QStringLiteral("系统提示"), BoxIcon::None};
        QCOMPARE(tool.boxes.shown, QList<MessageBox>{saved});

        // A second tool in the same program folder starts where the first one saved.
        tool.port().setPortOpen(false);
        RecordedMessageBoxes boxes;
        QtSerialFacility port(tool.programDir());
        Co2Tool next(port, boxes, tool.programDir(), makeTrendWindow);
        next.load();
        QVERIFY(port.PortOpen());
        QCOMPARE(port.CommPort(), std::int16_t(2));
        QCOMPARE(next.window().Combo1->currentText(), QStringLiteral("COM2"));
        QCOMPARE(next.window().Combo2->currentText(), QStringLiteral("9600"));
        QVERIFY(boxes.shown.isEmpty());
    }

    // The port is refused when "保存设置" reopens it; the next "单次" reports the closed port, and
    // says what to do when the system refused this user the device.
    void refusedPortIsStillSaved_data()
    {
        QTest::addColumn<bool>("permissionDenied");
        QTest::newRow("held by another program") << false;
        QTest::newRow("no permission for the device") << true;
    }
    void refusedPortIsStillSaved()
    {
        QFETCH(bool, permissionDenied);
        ToolFixture tool;
        PseudoTerminal com3;
        QVERIFY(com3.linkAsPort(tool.programDir(), 3));
        QtSerialFacility holder(tool.programDir());
        QVERIFY(holder.setCommPort(3));
        if (!permissionDenied)
            QVERIFY(holder.setPortOpen(true));
        tool.start();
        frmMain &w = tool.window();

        w.Combo1->setCurrentIndex(2);
        w.Combo2->setCurrentIndex(3);
        QString hint;
        {
            std::optional<DeniedDevice> denied;
            if (permissionDenied) {
                denied.emplace(com3.slavePath());
                QVERIFY2(denied->isValid(), qPrintable(denied->errorText()));
                hint = permissionHintFor(com3.slavePath());
                QVERIFY(hint.startsWith(QStringLiteral("无权打开 ") + com3.slavePath()));
            }
            tool.click(w.cmdCom);
        }
        QVERIFY(!tool.port().PortOpen());
        QVERIFY(w.state.CommReady);
        QCOMPARE(tool.readCommSet(), QByteArray("3,19200\r\n"));
        QCOMPARE(tool.boxes.texts(), QStringList{QStringLiteral("串口设置保存成功")});

        // The next "单次" is the one that reports the closed port.
        tool.click(w.comDoOnce);
        const QString closedPort = QStringLiteral("打开串口出错，请确定串口是否已被占用");
        QCOMPARE(tool.boxes.texts().last(), permissionDenied ? closedPort + QLatin1Char('\n') + hint : closedPort);
    }
};

QTEST_MAIN(SaveSettings)
#include "test_save_settings.moc"
