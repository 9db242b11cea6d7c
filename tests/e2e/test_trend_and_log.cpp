// The trend window and the session log end to end: a cyclic run at 50 ms against the virtual
// sensor injecting faults, opened and logged as a user does; the counts and the log's verdicts
// against the sensor's own log of what it sent. Saves build/screenshots/trend.png (run under
// xvfb-run). Also co2tool --log FILE as a program.

#include "app/tools/exchange_monitor.h"
#include "app/tools/exchange_tools.h"
#include "app/tools/session_log.h"
#include "core/exchange_values.h"
#include "platform/stop_signals.h"
#include "sensor_log_lines.h"
#include "tool_fixture.h"
#include "trend/trend_window.h"
#include "virtual_sensor_process.h"

#include <qcustomplot.h>

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <csignal>

using namespace co2;
using namespace co2::test;

namespace {

using sensor::FaultKind;

// Every 7th reply with a bad CRC, every 11th cut in half, every 13th with two bytes too many,
// every 17th not sent: within the run no reply gets two faults.
const QStringList kFaults = faultArguments({{FaultKind::badCrc, true, 7},
                                            {FaultKind::partial, true, 11},
                                            {FaultKind::trailing, true, 13},
                                            {FaultKind::none, true, 17}});
constexpr int kRequests = 60;

// The verdict the observer must reach for what the sensor says it did.
QString verdictFor(const sensor::LoggedExchange &exchange)
{
    Verdict verdict = Verdict::valid;
    if (exchange.faults != "-") {
        switch (sensor::faultFromName(exchange.faults).value_or(FaultKind::echo)) {
        case FaultKind::badCrc: verdict = Verdict::badCrc; break;
        case FaultKind::partial: verdict = Verdict::shortReply; break;
        case FaultKind::trailing: verdict = Verdict::trailing; break;
        case FaultKind::none: verdict = Verdict::unanswered; break;
        default: return QStringLiteral("<fault %1>").arg(QString::fromStdString(exchange.faults));
        }
    }
    return QString::fromUtf8(verdictText(verdict).data());
}

QStringList csvRows(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll().mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    lines.removeIf([](const QString &line) { return line.startsWith(QLatin1Char('#')); }); // the context rows
    return lines.mid(1);
}

} // namespace

class TrendAndLogOnTheLine : public QObject {
    Q_OBJECT

private slots:
    void cyclicRunWithFaults()
    {
        QTemporaryDir files;
        ToolFixture tool;
        VirtualSensorProcess sensor;
        QVERIFY(sensor.start(tool.programDir() + QStringLiteral("/ports/COM4"), kFaults));
        tool.writeCommSet("4,19200\r\n");
        tool.start();
        frmMain &w = tool.window();
        ExchangeTools &tools = tool.co2Tool().exchangeTools();
        auto &trend = static_cast<TrendWindow &>(*tools.trendWindow());
        const QString logPath = files.filePath(QStringLiteral("记录.csv"));
        QVERIFY(tools.sessionLog().start(logPath));

        w.show();
        w.activateWindow(); // no window manager under xvfb does it
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::keyClick(&w, Qt::Key_T, Qt::ControlModifier);
        QVERIFY(QTest::qWaitForWindowExposed(&trend));

        // Typed into the interval box as a user does, who clicked into it first.
        QTest::mouseDClick(w.txtTimerSet, Qt::LeftButton);
        w.txtTimerSet->selectAll();
        QTest::keyClicks(w.txtTimerSet, QStringLiteral("50"));
        QCOMPARE(w.txtTimerSet->text(), QStringLiteral("50"));
        tool.click(w.cmdOneM);
        QVERIFY(QTest::qWaitFor([&] { return w.lblCounter->text().toInt() > kRequests; }, 20000));
        tool.click(w.cmdStopOnce);
        const int requests = w.lblCounter->text().toInt() - 1;

        QTRY_COMPARE(exchangesIn(sensor.logLines()).size(), requests);
        const QList<sensor::LoggedExchange> exchanges = exchangesIn(sensor.logLines());
        // The last exchange is judged once the line is quiet after its reply, complete or half;
        // no next request closes one without a reply.
        const ExchangeMonitor &monitor = tool.co2Tool().monitor();
        const bool lastOpen = verdictFor(exchanges.back())
            == QString::fromUtf8(verdictText(Verdict::unanswered).data());
        const int judged = requests - (lastOpen ? 1 : 0);
        QTRY_COMPARE(monitor.quality().judged(), std::uint64_t(judged));

        QStringList expected;
        QMap<QString, int> expectedCounts;
        for (const sensor::LoggedExchange &exchange : exchanges.mid(0, judged)) {
            expected << verdictFor(exchange);
            ++expectedCounts[expected.back()];
        }
        QVERIFY2(expectedCounts.size() == 5, qPrintable(expected.join(',')));

        const QStringList rows = csvRows(logPath);
        QStringList logged;
        for (const QString &row : rows)
            logged << row.section(QLatin1Char(','), 5, 5);
        QCOMPARE(logged, expected);
        for (int i = 0; i < judged; ++i)
            QCOMPARE(rows[i].section(QLatin1Char(','), 3, 3), hexOf(exchanges[i].request));

        trend.refresh();
        QCOMPARE(trend.requests->text(), QString::number(requests));
        for (int verdict = 0; verdict < kVerdictCount; ++verdict) {
            const QString name = QString::fromUtf8(verdictText(static_cast<Verdict>(verdict)).data());
            QCOMPARE(trend.verdictCounts[verdict]->text().section(QLatin1Char(' '), 0, 0),
                     QString::number(expectedCounts.value(name)));
        }
        QCOMPARE(trend.lateReplies->text(), QStringLiteral("0"));
        QVERIFY(trend.responseTimes->text().contains(QLatin1Char('/')));
        QVERIFY(trend.minimum->text().endsWith(QStringLiteral("ppm")));

        // The plot with everything, the value under the cursor in the middle of it. The move is
        // handed to the trend window itself: moving the cursor would leave it to the platform to
        // pick the window at that point, and without a window manager (offscreen) that is the
        // first one made there, the main window, which the trend window covers.
        trend.spanChoice->setCurrentIndex(trend.spanChoice->findText(QStringLiteral("全部")));
        trend.refresh();
        const QRect area = trend.plot->axisRect()->rect();
        QTest::mouseMove(trend.windowHandle(), trend.plot->mapTo(&trend, area.center()));
        QTRY_VERIFY(trend.cursorValue->text().contains(QStringLiteral("ppm")));
        // Labelled by the wall clock, in the run just made.
        const QDateTime pointed = QDateTime::fromString(trend.cursorValue->text().mid(4, 23),
                                                        QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
        QVERIFY2(std::abs(pointed.secsTo(QDateTime::currentDateTime())) < 60, qPrintable(trend.cursorValue->text()));
        trend.plot->replot();
        QVERIFY(QDir().mkpath(QStringLiteral(CO2_SCREENSHOT_DIR)));
        const QString path = QStringLiteral(CO2_SCREENSHOT_DIR "/trend.png");
        QFile::remove(path);
        QVERIFY(trend.grab().save(path));
        tool.port().setPortOpen(false);
    }

    // 单次 that the sensor leaves unanswered, then SIGTERM as the program takes it: the event loop
    // ends, the tool closes, and the log holds the exchange as 无回复.
    void stopSignalWritesTheLastExchange()
    {
        QTemporaryDir files;
        auto tool = std::make_unique<ToolFixture>();
        VirtualSensorProcess sensor;
        QVERIFY(sensor.start(tool->programDir() + QStringLiteral("/ports/COM4"),
                             faultArguments({{FaultKind::none, true, 1}})));
        tool->writeCommSet("4,19200\r\n");
        tool->start();
        const QString logPath = files.filePath(QStringLiteral("记录.csv"));
        QVERIFY(tool->co2Tool().exchangeTools().sessionLog().start(logPath));
        tool->click(tool->window().comDoOnce);
        QTRY_COMPARE(exchangesIn(sensor.logLines()).size(), 1);

        quitOnStopSignals(*QCoreApplication::instance());
        QTimer::singleShot(0, [] { std::raise(SIGTERM); });
        QCoreApplication::exec();
        for (const int signal : {SIGINT, SIGTERM, SIGHUP})
            std::signal(signal, SIG_DFL);
        tool.reset();

        const QStringList rows = csvRows(logPath);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.front().section(QLatin1Char(','), 5, 5),
                 QString::fromUtf8(verdictText(Verdict::unanswered).data()));
    }

    // co2tool --log FILE, as the program starts: a new log has its header before any exchange, a
    // log of an earlier run is continued as it is. The log is taken once its lock is beside it.
    void logFromTheCommandLine_data()
    {
        const QByteArray head = QByteArray("\xEF\xBB\xBF")
            + "时间,毫秒,请求类型,请求,回复,判定,响应时间(ms),值,地址,标签\r\n";
        QTest::addColumn<QByteArray>("before"); // null: no file yet
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("new file") << QByteArray() << head;
        const QByteArray earlier = head
            + "2026-12-31T11:02:03.456+08:00,0,设备信息,01 26 00 00 00 05 C8 0E,,无回复,,,1,\r\n";
        QTest::newRow("log of an earlier run") << earlier << earlier;
    }
    void logFromTheCommandLine()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QTemporaryDir files;
        const QString logPath = files.filePath(QStringLiteral("启动.csv"));
        if (!before.isNull()) {
            QFile earlier(logPath);
            QVERIFY(earlier.open(QIODevice::WriteOnly));
            earlier.write(before);
        }
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(CO2_PROGRAM), {QStringLiteral("--log"), logPath});
        QVERIFY(program.waitForStarted());
        QTRY_VERIFY(QFileInfo::exists(logPath + QStringLiteral(".lock")) && QFileInfo(logPath).size() > after.size());
        QFile log(logPath);
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray written = log.readAll();
        QCOMPARE(written.left(after.size()), after);
        // This run's context row after what was there (written in one piece): no port saved, so
        // none named.
        const QString context = QString::fromUtf8(written.mid(after.size()));
        QVERIFY2(QRegularExpression(
                     QStringLiteral("^# co2tool \\d+\\.\\d+,\\d{4}-\\d\\d-\\d\\dT[\\d:.]+[+-]\\d\\d:\\d\\d,"
                                    "端口,,波特率,9600,地址,1,,\r\n$"))
                     .match(context)
                     .hasMatch(),
                 qPrintable(context));
        program.terminate();
        QVERIFY(program.waitForFinished(5000));
        QVERIFY(!QFileInfo::exists(logPath + QStringLiteral(".lock"))); // let go of at the end
    }
};

QTEST_MAIN(TrendAndLogOnTheLine)
#include "test_trend_and_log.moc"
