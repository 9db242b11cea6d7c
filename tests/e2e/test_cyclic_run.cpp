// "循环" end to end against the virtual sensor with line timing: the counters during a run at the
// shortest interval, and a run that loses its port and gets it back.

#include "sensor_log_lines.h"
#include "tool_fixture.h"
#include "virtual_sensor_process.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTime>

#include <algorithm>

using namespace co2;
using namespace co2::test;

namespace {

QList<int> requestTimesMs(const QList<sensor::LoggedExchange> &exchanges)
{
    QList<int> times;
    for (const sensor::LoggedExchange &exchange : exchanges)
        times << exchange.timeOfDayMs;
    return times;
}

} // namespace

class CyclicRunOnTheLine : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ToolFixture> tool;
    std::unique_ptr<VirtualSensorProcess> sensor;

    QString linkPath() const { return tool->programDir() + QStringLiteral("/ports/COM4"); }
    int counter(QLabel *label) const { return label->text().toInt(); }

private slots:
    void init()
    {
        tool = std::make_unique<ToolFixture>();
        sensor = std::make_unique<VirtualSensorProcess>();
        QVERIFY(sensor->start(linkPath()));
        tool->writeCommSet("4,19200\r\n");
        tool->start();
        QVERIFY(tool->port().PortOpen());
    }

    void cleanup()
    {
        tool.reset();
        sensor.reset();
    }

    void everyReplyKeepsTheCountersEqual()
    {
        frmMain &w = tool->window();
        // Sampled whenever a reply is shown: the event counter is written just before.
        QList<QPair<int, int>> atReplies;
        connect(w.txtState, &QPlainTextEdit::textChanged, this, [&] {
            if (!w.txtState->toPlainText().isEmpty())
                atReplies.append({counter(w.lblCounter), counter(w.lblErrCounter)});
        });

        w.txtTimerSet->setText(QStringLiteral("50"));
        tool->click(w.cmdOneM);
        QCOMPARE(w.lblCounter->text(), QStringLiteral("1"));
        QCOMPARE(w.lblErrCounter->text(), QStringLiteral("1"));
        QVERIFY(QTest::qWaitFor([&] { return counter(w.lblCounter) >= 41; }, 10000));
        tool->click(w.cmdStopOnce);
        QVERIFY(!w.Timer2->isTicking());
        const int requests = counter(w.lblCounter) - 1;

        // The reply still outstanding at "停止" is shown and counted.
        QTRY_COMPARE(w.lblErrCounter->text(), w.lblCounter->text());
        QCOMPARE(atReplies.size(), requests);
        for (const auto &[sent, events] : atReplies)
            QCOMPARE(events, sent);
        QVERIFY(tool->boxes.shown.isEmpty());

        // The sensor answered every request, and saw them one interval apart.
        const QList<sensor::LoggedExchange> exchanges = sensor->exchanges();
        QCOMPARE(exchanges.size(), requests);
        QList<int> gaps;
        const QList<int> times = requestTimesMs(exchanges);
        for (qsizetype i = 1; i < times.size(); ++i)
            gaps << times[i] - times[i - 1];
        std::sort(gaps.begin(), gaps.end());
        const int medianGap = gaps[gaps.size() / 2];
        QVERIFY2(medianGap >= 45 && medianGap <= 55, qPrintable(QString::number(medianGap)));
    }

    void lostPortIsReportedOnceAndTheRunResumes()
    {
        frmMain &w = tool->window();
        QSignalSpy ticks(w.Timer2, &IntervalTimer::Timer);
        w.txtTimerSet->setText(QStringLiteral("50"));
        tool->click(w.cmdOneM);
        QVERIFY(QTest::qWaitFor([&] { return counter(w.lblErrCounter) >= 4; }, 5000));

        // The sensor goes away with its line: the next tick finds the port closed.
        sensor->stop();
        QTRY_COMPARE(tool->boxes.texts(), QStringList{QStringLiteral("打开串口出错，请确定串口是否已被占用")});
        QVERIFY(!w.state.CommReady);
        QCOMPARE(w.frontLamp(), w.imgNotConnected);
        const QString stoppedAt = w.lblCounter->text();
        const qsizetype ticksAtLoss = ticks.size();
        QTRY_VERIFY(ticks.size() >= ticksAtLoss + 5);
        QCOMPARE(w.lblCounter->text(), stoppedAt);
        QCOMPARE(tool->boxes.shown.size(), 1);

        // The sensor is back; picking the port again resumes the run without a new click.
        QVERIFY2(sensor->start(linkPath()), qPrintable(sensor->errorOutput()));
        tool->choose(w.Combo1, 3);
        QVERIFY(w.state.CommReady);
        const int eventsBefore = counter(w.lblErrCounter);
        QTRY_VERIFY(counter(w.lblCounter) > stoppedAt.toInt() + 2);
        QTRY_VERIFY(counter(w.lblErrCounter) > eventsBefore);
        QTRY_COMPARE(w.frontLamp(), w.imgConnected);
        QCOMPARE(tool->boxes.shown.size(), 1);
    }
};

QTEST_MAIN(CyclicRunOnTheLine)
#include "test_cyclic_run.moc"
