// "循环", "停止" and the ticks of Timer2: counters, the interval, the CommReady gate, and the
// message boxes that never pile up. Ticks are emitted by the test; a run uses the longest
// interval so that the timer itself never ticks in between.

#include "fake_tool.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QTest>

using namespace co2;
using namespace co2::test;

namespace {

// Compared character for character with the recorded box in the interval tests, so a change of the
// handler's wording has to be repeated here.
const QString kNotNumeric = QStringLiteral("你输入的定时时长格式有误，应该为数字，值范围为100-60000!");
const QString kOutOfRange = QStringLiteral("你输入的定时时长格式有误，应该为数字，值范围为50-60000!");
// The same wording as kClosedPort in fake_tool.h, without the permission hint that a device of
// another group would add.
const QString kPortClosed = QStringLiteral("打开串口出错，请确定串口是否已被占用");

// Emitting the signal reaches the handler whatever the timer's state: a tick counts even after
// "停止", which rejectedIntervalKeepsTheTimerAsItWas relies on. Tests that use this therefore check
// the handler, not whether the timer would have fired.
void tick(frmMain &w)
{
    emit w.Timer2->Timer();
}

// A run that the timer itself will not tick during the test.
void startRun(FakeTool &tool)
{
    // Leaves both captions at 1, since the click resets them. That is why one counted tick
    // afterwards is expected to show 2.
    tool.window().txtTimerSet->setText(QStringLiteral("60000"));
    tool.click(QStringLiteral("cmdOneM"));
    // A failing QVERIFY returns from this helper but not from the test that called it; the test is
    // marked failed and still runs on.
    QVERIFY(tool.window().Timer2->isTicking());
}

} // namespace

// Each test builds its own FakeTool, so counters, timer and link state never carry over from one
// test or data row to the next.
class CyclicMeasurement : public QObject {
    Q_OBJECT

private slots:
    void noTickBeforeTheFirstStart()
    {
        FakeTool tool;
        const IntervalTimer &timer = *tool.window().Timer2;
        QVERIFY(timer.isEnabled());
        // Enabled with an interval of 0 means not ticking: the timer needs both the enabled flag
        // and a non-zero interval, and the first accepted "循环" supplies the latter.
        QCOMPARE(timer.interval(), 0);
        QVERIFY(!timer.isTicking());
    }

    void startResetsCountersThenChecksTheInterval_data()
    {
        QTest::addColumn<QString>("interval");
        QTest::addColumn<QString>("message"); // empty: accepted
        QTest::addColumn<int>("ms");
        // The two halves pin rounding to the even neighbour: 51.5 goes up to 52, but 50.5 goes
        // down to 50. Rounding halves up would give 51 for the second.
        QTest::newRow("51.5 accepted as 52 ms") << "51.5"
                                                << "" << 52;
        QTest::newRow("50.5 accepted as 50 ms") << "50.5"
                                                << "" << 50;
        // A fraction above the upper limit still passes and rounds to 60001, while a typed 60001
        // is refused in rejectedIntervalKeepsTheTimerAsItWas.
        QTest::newRow("60000.6 accepted as 60001 ms") << "60000.6"
                                                      << "" << 60001;
        QTest::newRow("letters refused as not a number") << "abc" << kNotNumeric << 0;
        // 49.9 would round to 50, so its refusal shows that the lower limit is checked before
        // rounding.
        QTest::newRow("49.9 refused as out of range") << "49.9" << kOutOfRange << 0;
    }
    void startResetsCountersThenChecksTheInterval()
    {
        QFETCH(QString, interval);
        QFETCH(QString, message);
        QFETCH(int, ms);
        FakeTool tool;
        frmMain &w = tool.window();
        // Values other than 1 in all three places, so that the reset is visible. The reset goes to
        // 1, not 0, and happens for refused intervals too, because it comes before the check.
        w.lblCounter->setText(QStringLiteral("17"));
        w.lblErrCounter->setText(QStringLiteral("5"));
        tool.state().EventCount = 5;
        w.txtTimerSet->setText(interval);

        tool.click(QStringLiteral("cmdOneM"));

        QCOMPARE(w.lblCounter->text(), QStringLiteral("1"));
        QCOMPARE(w.lblErrCounter->text(), QStringLiteral("1"));
        QCOMPARE(tool.state().EventCount, 1);
        // The click itself touches no port call; the first request waits for the first tick.
        // Start-up calls do not show here because FakeTool::start() moved them to startupLog.
        QCOMPARE(tool.port->log, QStringList());
        if (message.isEmpty()) {
            QVERIFY(tool.boxes().shown.isEmpty());
            QCOMPARE(w.Timer2->interval(), ms);
            QVERIFY(w.Timer2->isTicking());
        } else {
            QCOMPARE(tool.boxes().shown, QList<MessageBox>{appBox(message)});
            // With no earlier run to fall back on, a refused interval leaves the initial 0, and
            // the timer stays silent although enabled.
            QCOMPARE(w.Timer2->interval(), 0);
            QVERIFY(!w.Timer2->isTicking());
        }
    }

    void rejectedIntervalKeepsTheTimerAsItWas_data()
    {
        QTest::addColumn<bool>("stopped");
        QTest::newRow("running run goes on at its interval") << false;
        QTest::newRow("stopped run stays stopped") << true;
    }
    void rejectedIntervalKeepsTheTimerAsItWas()
    {
        QFETCH(bool, stopped);
        FakeTool tool;
        frmMain &w = tool.window();
        startRun(tool);
        if (stopped)
            tool.click(QStringLiteral("cmdStopOnce"));
        // Moves the counter away from 1 in both rows, so that the reset by the refused click below
        // can be seen.
        tick(w);
        QCOMPARE(w.lblCounter->text(), QStringLiteral("2"));

        w.txtTimerSet->setText(QStringLiteral("60001"));
        tool.click(QStringLiteral("cmdOneM"));

        QCOMPARE(tool.boxes().shown, QList<MessageBox>{appBox(kOutOfRange)});
        QCOMPARE(w.lblCounter->text(), QStringLiteral("1"));
        QCOMPARE(w.lblErrCounter->text(), QStringLiteral("1"));
        QCOMPARE(w.Timer2->interval(), 60000);
        // A refused click neither stops a running timer nor enables a stopped one; the 60000 of
        // startRun stays in both rows.
        QCOMPARE(w.Timer2->isEnabled(), !stopped);
        QCOMPARE(w.Timer2->isTicking(), !stopped);
    }

    void startAgainAppliesTheNewInterval()
    {
        FakeTool tool;
        frmMain &w = tool.window();
        // The first run leaves 60000 behind, so the 52 expected below can come from nowhere but
        // the second click.
        startRun(tool);
        tool.click(QStringLiteral("cmdStopOnce"));
        w.txtTimerSet->setText(QStringLiteral("51.5"));

        tool.click(QStringLiteral("cmdOneM"));

        QVERIFY(w.Timer2->isEnabled());
        QVERIFY(w.Timer2->isTicking());
        QCOMPARE(w.Timer2->interval(), 52);
        tool.click(QStringLiteral("cmdStopOnce")); // no real ticks during the rest of the test
    }

    void stopDisablesAndKeepsCountersAndInterval()
    {
        FakeTool tool;
        frmMain &w = tool.window();
        startRun(tool);
        tick(w);

        tool.click(QStringLiteral("cmdStopOnce"));

        QVERIFY(!w.Timer2->isEnabled());
        QVERIFY(!w.Timer2->isTicking());
        QCOMPARE(w.Timer2->interval(), 60000);
        // One for the start and one for the tick; stopping resets nothing.
        QCOMPARE(w.lblCounter->text(), QStringLiteral("2"));
        QCOMPARE(w.lblErrCounter->text(), QStringLiteral("1"));
    }

    void tickWithLinkReadyCountsAndSends()
    {
        FakeTool tool;
        frmMain &w = tool.window();
        tool.setMeasurementFields(QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("0"), QStringLiteral("2"));
        startRun(tool);

        tick(w);

        QCOMPARE(w.lblCounter->text(), QStringLiteral("2"));
        // Station 01, function 03, start 00 00, count 00 02, then the CRC with its low byte first.
        QCOMPARE(tool.device.sent, QList<QByteArray>{wire("01 03 00 00 00 02 C4 0B")});
        // The echo ends in a space because one follows every byte, the last included.
        QCOMPARE(w.txtCommand->text(), QStringLiteral("01 03 00 00 00 02 C4 0B "));
        QCOMPARE(tool.state().CmdType, std::int16_t(MeasurementQuery));

        // No reply was delivered in between: a tick sends again without waiting for an answer to
        // the previous request.
        tick(w);
        QCOMPARE(w.lblCounter->text(), QStringLiteral("3"));
        QCOMPARE(tool.device.sent.size(), 2);
    }

    void tickRepairsTheDataLengthBeforeTheCheck_data()
    {
        QTest::addColumn<bool>("ready");
        QTest::newRow("link ready: repaired, then sent for one register") << true;
        QTest::newRow("link not ready: only repaired") << false;
    }
    void tickRepairsTheDataLengthBeforeTheCheck()
    {
        QFETCH(bool, ready);
        FakeTool tool;
        frmMain &w = tool.window();
        tool.setMeasurementFields(QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("0"), QStringLiteral("abc"));
        startRun(tool);
        // Set after startRun, so that the gate is applied to the tick alone and not to the start.
        tool.state().CommReady = ready;
        w.txtCommand->setText(QStringLiteral("earlier echo"));

        tick(w);

        // Holds in both rows, which places the repair of "abc" to 1 ahead of the CommReady gate.
        QCOMPARE(w.txtDataLength->text(), QStringLiteral("1"));
        QVERIFY(tool.boxes().shown.isEmpty());
        if (ready) {
            QCOMPARE(tool.device.sent, QList<QByteArray>{wire("01 03 00 00 00 01 84 0A")});
            QCOMPARE(w.lblCounter->text(), QStringLiteral("2"));
        } else {
            // The whole call log is empty, so a tick held by the gate does not even try to open
            // the port.
            QCOMPARE(tool.port->log, QStringList());
            QCOMPARE(w.txtCommand->text(), QStringLiteral("earlier echo"));
            QCOMPARE(w.lblCounter->text(), QStringLiteral("1"));
        }
    }

    void counterWrapsAboveTheSixteenBitRange_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("ready");
        QTest::addColumn<QStringList>("captions"); // after each of three ticks
        // The wrap is tested on the old value before counting. 65535 is still in range and becomes
        // 65536; the next tick finds 65536, sets 0 and counts to 1, so 0 is never seen after a
        // tick; the third gives 2.
        QTest::newRow("65535 with link ready: 65536, then 0 and 1")
            << "65535" << true << QStringList{"65536", "1", "2"};
        QTest::newRow("65535 with link not ready: kept") << "65535" << false << QStringList{"65535", "65535", "65535"};
        // The wrap comes before the CommReady gate, the counting after it: 65536 drops to 0 and
        // stays there.
        QTest::newRow("65536 with link not ready: 0 and kept") << "65536" << false << QStringList{"0", "0", "0"};
    }
    void counterWrapsAboveTheSixteenBitRange()
    {
        QFETCH(QString, from);
        QFETCH(bool, ready);
        QFETCH(QStringList, captions);
        FakeTool tool;
        frmMain &w = tool.window();
        startRun(tool);
        tool.state().CommReady = ready;
        w.lblCounter->setText(from);

        QStringList seen;
        for (int i = 0; i < 3; ++i) {
            tick(w);
            seen << w.lblCounter->text();
        }
        QCOMPARE(seen, captions);
        // The ticks around the wrap send like any other.
        QCOMPARE(tool.device.sent.size(), ready ? 3 : 0);
    }

    void replyAfterStopIsShownAndCounted()
    {
        FakeTool tool;
        frmMain &w = tool.window();
        tool.setMeasurementFields(QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("0"), QStringLiteral("1"));
        startRun(tool);
        tick(w);
        tool.click(QStringLiteral("cmdStopOnce"));

        // One register holding 01 90, that is 0x0190 = 400, the value expected in the first box.
        const QByteArray reply = withCrc(wire("01 03 02 01 90"));
        tool.device.deliver(reply);

        QCOMPARE(w.txtState->toPlainText(), dumpOf(reply));
        QCOMPARE(w.txtValue(0)->text(), QStringLiteral("400"));
        // Receive events are counted here: 1 from the start plus this reply. Stopping the timer
        // does not stop reception, and the send counter beside it stays at 2.
        QCOMPARE(w.lblErrCounter->text(), QStringLiteral("2"));
        QCOMPARE(w.lblCounter->text(), QStringLiteral("2"));
    }

    void ticksWhileAClosedPortBoxIsOpenDoNothing()
    {
        FakeTool tool(kCom4At19200, refusingOpen);
        frmMain &w = tool.window();
        tool.setMeasurementFields(QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("0"), QStringLiteral("2"));
        startRun(tool);
        // The refused open at start-up has not cleared the flag, so the first tick passes the
        // gate, counts, and fails in the send.
        QVERIFY(tool.state().CommReady);
        QStringList counterWhileOpen;
        // Only the first box ticks, so that a handler that let boxes pile up fails instead of recursing.
        tool.boxes().onShow = [&](const MessageBox &) {
            // The box is already in the list when onShow runs, so the first one sees a size of 1.
            if (tool.boxes().shown.size() > 1)
                return;
            tick(w);
            tick(w);
            counterWhileOpen << w.lblCounter->text();
        };

        tick(w);

        QCOMPARE(tool.boxes().shown, QList<MessageBox>{appBox(kPortClosed)});
        // The outer tick had counted to 2 before the box appeared, and the two nested ticks added
        // nothing.
        QCOMPARE(counterWhileOpen, QStringList{QStringLiteral("2")});
        QVERIFY(!tool.state().CommReady);
        QCOMPARE(w.frontLamp(), w.imgNotConnected);

        // The link stays not ready: later ticks neither count, send nor complain.
        tick(w);
        tick(w);
        QCOMPARE(tool.boxes().shown.size(), 1);
        QCOMPARE(w.lblCounter->text(), QStringLiteral("2"));
        QVERIFY(tool.device.sent.isEmpty());

        // Picking the port again resumes sending at the next tick, without a new click.
        tool.device.refuseOpen = false;
        tool.tool.choose(w.Combo1, 3);
        // Picking the port sets the flag again but sends nothing by itself. The timer was never
        // stopped, so the next tick finds the gate open.
        QVERIFY(tool.state().CommReady);
        QVERIFY(tool.device.sent.isEmpty());
        tick(w);
        QCOMPARE(w.lblCounter->text(), QStringLiteral("3"));
        QCOMPARE(tool.device.sent, QList<QByteArray>{wire("01 03 00 00 00 02 C4 0B")});
        QCOMPARE(tool.boxes().shown.size(), 1);
    }

    void ticksWhileAFieldCheckBoxIsOpenDoNothing()
    {
        FakeTool tool;
        frmMain &w = tool.window();
        // 8 is a number, so the repair leaves it alone and the range check of 1-7 refuses it.
        tool.setMeasurementFields(QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("0"), QStringLiteral("8"));
        startRun(tool);
        tool.boxes().onShow = [&](const MessageBox &) {
            if (tool.boxes().shown.size() > 1)
                return;
            tick(w);
            tick(w);
        };

        tick(w);
        QCOMPARE(tool.boxes().texts(), QStringList{QStringLiteral("你输入的数据长度格式有误,正确的值应该为1-7!")});
        // Counting comes before the field check, so the refused tick is counted, while the two
        // nested ones are not.
        QCOMPARE(w.lblCounter->text(), QStringLiteral("2"));

        // Once the box is closed, the next tick counts and shows the message again.
        tick(w);
        QCOMPARE(tool.boxes().shown.size(), 2);
        QCOMPARE(w.lblCounter->text(), QStringLiteral("3"));
        QVERIFY(tool.device.sent.isEmpty());
        // Unlike a closed port, a refused field leaves the link ready. The CommReady gate is
        // therefore not what holds the nested ticks back here, and the message returns at each
        // later tick until the field is corrected.
        QVERIFY(tool.state().CommReady);
    }
};

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included after it.
QTEST_MAIN(CyclicMeasurement)
#include "test_cyclic_handler.moc"
