// The tools that watch the exchanges, driven through the window's own buttons on a fake facility:
// the observation window's menu and shortcuts, the trend window's counts and figures, the session
// log's rows and its failures, the PNG export.

#include "app/exchange_monitor.h"
#include "app/exchange_tools.h"
#include "app/session_log.h"
#include "app/tools_menu.h"
#include "fake_tool.h"
#include "trend/trend_window.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

using namespace co2;
using namespace co2::test;

namespace {

const QByteArray kReply = withCrc(wire("01 03 04 01 90 00 0A")); // 400 ppm
const QByteArray kException = withCrc(wire("01 83 02"));
const QByteArray kOneRegister = withCrc(wire("01 03 02 01 90")); // for the two registers asked
const char kByteOrderMark[] = "\xEF\xBB\xBF";

QByteArray withBadCrc(QByteArray reply)
{
    reply[reply.size() - 1] = static_cast<char>(reply.back() ^ 0xFF);
    return reply;
}

// The file's lines after the byte-order mark, without their CRLF.
QStringList csvLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray content = file.readAll();
    if (!content.startsWith(kByteOrderMark))
        return {QStringLiteral("<no byte-order mark>")};
    content.remove(0, 3);
    QStringList lines = QString::fromUtf8(content).split(QStringLiteral("\r\n"));
    if (lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

QStringList column(const QStringList &rows, int index)
{
    QStringList values;
    for (const QString &row : rows)
        values << row.section(QLatin1Char(','), index, index);
    return values;
}

#ifdef Q_OS_UNIX
// Lowers the limit on the size of files this process writes, as a full disk would stop it; the
// signal that a write past the limit raises is ignored so that the write fails instead.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, m_saved.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_savedHandler);
    }

private:
    rlimit m_saved{};
    void (*m_savedHandler)(int) = nullptr;
};
#endif

} // namespace

class ExchangeToolsTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<FakeTool> tool;
    QTemporaryDir files;

    ExchangeTools &tools() { return tool->tool.co2Tool().exchangeTools(); }
    TrendWindow &trend() { return static_cast<TrendWindow &>(*tools().trendWindow()); }
    SessionLog &log() { return tools().sessionLog(); }
    QString logPath() const { return files.filePath(QStringLiteral("记录.csv")); }

    // "单次" with the reply (if any) arriving on the line.
    void measure(const QByteArray &reply = {})
    {
        tool->click(QStringLiteral("comDoOnce"));
        if (!reply.isEmpty())
            tool->device.deliver(reply);
    }

    QString shown(QLabel *label)
    {
        trend().refresh();
        return label->text();
    }

    QString verdictCount(Verdict verdict) { return shown(trend().verdictCounts[static_cast<int>(verdict)]); }

private slots:
    void init()
    {
        tool = std::make_unique<FakeTool>();
        tool->setMeasurementFields(QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("0"), QStringLiteral("2"));
    }

    void cleanup() { tool.reset(); }

    void menuOfTheObservationWindow()
    {
        frmMain &w = tool->window();
        QCOMPARE(w.Frame2->contextMenuPolicy(), Qt::CustomContextMenu);
        QCOMPARE(w.PictureShow->contextMenuPolicy(), Qt::CustomContextMenu);
        for (const auto &[index, box] : w.txtValue.elements())
            QCOMPARE(box->contextMenuPolicy(), Qt::DefaultContextMenu); // the edit menu stays
        QVERIFY(w.Frame2->toolTip().contains(QStringLiteral("右键")));

        QMenu &menu = *tool->tool.co2Tool().toolsMenu().menu();
        QStringList entries;
        for (const QAction *action : menu.actions())
            entries << action->text() + QLatin1Char(' ') + action->shortcut().toString();
        // After the port tools' entries.
        QCOMPARE(entries.mid(entries.size() - 2),
                 (QStringList{QStringLiteral("趋势与统计 Ctrl+T"), QStringLiteral("开始记录… Ctrl+L")}));

        QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(20, 20), w.PictureShow->mapToGlobal(QPoint(20, 20)));
        QApplication::sendEvent(w.PictureShow, &rightClick);
        QTRY_VERIFY(menu.isVisible());
        menu.close();
    }

    void shortcutsOpenTheTrendAndToggleTheLog()
    {
        frmMain &w = tool->window();
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::keyClick(w.txtTimerSet, Qt::Key_T, Qt::ControlModifier);
        QTRY_VERIFY(trend().isVisible());
        QCOMPARE(trend().windowTitle(), QStringLiteral("趋势与统计"));
        trend().close();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));

        // Ctrl+L asks for the file, then Ctrl+L stops the log.
        QTimer::singleShot(0, this, [this] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->selectFile(logPath());
            static_cast<QDialog *>(dialog)->accept(); // QFileDialog takes the chosen file on accept
        });
        QTest::keyClick(w.txtTimerSet, Qt::Key_L, Qt::ControlModifier);
        QTRY_VERIFY(log().isActive());
        // The native dialog of Windows may keep its suggestion: the file is whichever it returned.
        const QString chosen = log().path();
        QVERIFY(QFileInfo(chosen).size() > 0);
        QAction *entry = tool->tool.co2Tool().toolsMenu().menu()->actions().constLast();
        QCOMPARE(entry->text(), QStringLiteral("停止记录"));
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::keyClick(w.txtTimerSet, Qt::Key_L, Qt::ControlModifier);
        QVERIFY(!log().isActive());
        QCOMPARE(entry->text(), QStringLiteral("开始记录…"));
        QCOMPARE(w.txtTimerSet->text(), QStringLiteral("1000")); // the shortcuts typed nothing
        QFile::remove(chosen);
    }

    // Each exchange judged once: a reply not raising the event is judged when the next send
    // discards it, the last exchange when it settles.
    void linkQualityOfARun()
    {
        measure(kReply);
        measure(kException); // 5 bytes: below the threshold of 9
        measure(withBadCrc(kReply));
        measure(kReply + wire("00 FF"));
        measure(kReply.left(4));
        measure(kOneRegister);
        measure();
        measure(kReply);
        QTRY_COMPARE(tool->tool.co2Tool().monitor().quality().judged(), std::uint64_t(8));

        QCOMPARE(shown(trend().requests), QStringLiteral("8"));
        QCOMPARE(verdictCount(Verdict::valid), QStringLiteral("2 (25.0%)"));
        QCOMPARE(verdictCount(Verdict::exception), QStringLiteral("1 (12.5%)"));
        QCOMPARE(verdictCount(Verdict::badCrc), QStringLiteral("1 (12.5%)"));
        QCOMPARE(verdictCount(Verdict::trailing), QStringLiteral("1 (12.5%)"));
        QCOMPARE(verdictCount(Verdict::shortReply), QStringLiteral("1 (12.5%)"));
        QCOMPARE(verdictCount(Verdict::wrongByteCount), QStringLiteral("1 (12.5%)"));
        QCOMPARE(verdictCount(Verdict::mismatch), QStringLiteral("0 (0.0%)"));
        QCOMPARE(verdictCount(Verdict::unanswered), QStringLiteral("1 (12.5%)"));
        QCOMPARE(shown(trend().brokenCount), QStringLiteral("4 (50.0%)"));
        QCOMPARE(shown(trend().minimum), QStringLiteral("400 ppm"));
        QCOMPARE(shown(trend().maximum), QStringLiteral("400 ppm"));
        QVERIFY(shown(trend().responseTimes).count(QLatin1Char('/')) == 3);

        trend().clearButton->click();
        QCOMPARE(shown(trend().requests), QStringLiteral("0"));
        QCOMPARE(shown(trend().minimum), QStringLiteral("—"));
        QCOMPARE(tool->window().txtValue(0)->text(), QStringLiteral("400")); // the window keeps its own
    }

    void sessionLogHasOneRowPerExchange()
    {
        QVERIFY(log().start(logPath()));
        measure(kReply);
        measure(withBadCrc(kReply));
        measure();
        tool->click(QStringLiteral("Command2")); // device information
        tool->device.deliver(withCrc(wire("02 26 0B 41 2C 42 20 20 20 20 20 20 20 20")));
        measure(kOneRegister); // closes the device information exchange
        measure();
        log().stop(); // writes the exchange under way

        const QStringList lines = csvLines(logPath());
        QCOMPARE(lines.value(0), QStringLiteral("时间,毫秒,请求类型,请求,回复,判定,响应时间(ms),值"));
        const QStringList rows = lines.mid(1);
        QCOMPARE(column(rows, 2), (QStringList{"测量", "测量", "测量", "设备信息", "测量", "测量"}));
        QCOMPARE(column(rows, 5), (QStringList{"有效", "CRC错误", "无回复", "地址或功能码不符", "字节数不符", "无回复"}));
        QCOMPARE(rows.at(0).section(QLatin1Char(','), 7), QStringLiteral("400"));
        QCOMPARE(column(rows, 3).at(0), QStringLiteral("01 03 00 00 00 02 C4 0B"));
        QVERIFY(rows.at(0).contains(QRegularExpression(
            QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}[+-]\\d\\d:\\d\\d,\\d+,"))));
        QVERIFY(!column(rows, 6).at(0).isEmpty());
        QVERIFY(column(rows, 6).at(2).isEmpty()); // no reply, no time
        QVERIFY(tool->boxes().shown.isEmpty());
    }

    // A reply shorter than the receive threshold raises no receive event: the watch of the port's
    // buffer closes its exchange once it is complete or the line is quiet, and the window's own
    // event still waits for the threshold.
    void replyBelowTheThresholdClosesItsExchange_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<Verdict>("verdict");
        QTest::addColumn<QString>("logged");
        QTest::addColumn<bool>("timed");
        QTest::newRow("exception, 5 bytes") << kException << Verdict::exception << "异常回复" << true;
        QTest::newRow("complete reply with a wrong byte count, 7 bytes")
            << kOneRegister << Verdict::wrongByteCount << "字节数不符" << true;
        QTest::newRow("half a reply, then a quiet line") << kReply.left(4) << Verdict::shortReply << "回复不全" << false;
    }
    void replyBelowTheThresholdClosesItsExchange()
    {
        QFETCH(QByteArray, reply);
        QFETCH(Verdict, verdict);
        QFETCH(QString, logged);
        QFETCH(bool, timed);
        frmMain &w = tool->window();
        const int events = w.lblErrCounter->text().toInt();
        QVERIFY(log().start(logPath()));
        measure(reply);
        QTRY_COMPARE(csvLines(logPath()).size(), 2);
        const QString row = csvLines(logPath()).at(1);
        QCOMPARE(row.section(QLatin1Char(','), 5, 5), logged);
        QCOMPARE(!row.section(QLatin1Char(','), 6, 6).isEmpty(), timed);
        QCOMPARE(verdictCount(verdict), QStringLiteral("1 (100.0%)"));

        QCOMPARE(w.lblErrCounter->text().toInt(), events); // no receive event yet
        QVERIFY(w.txtState->toPlainText().isEmpty());
        const QByteArray rest(9 - reply.size(), '\0');
        tool->device.deliver(rest); // the threshold of 9 reached: the window takes all of it
        QCOMPARE(w.lblErrCounter->text().toInt(), events + 1);
        QCOMPARE(w.txtState->toPlainText().simplified(), QString::fromLatin1((reply + rest).toHex(' ').toUpper()));
    }

    // The exchange under way when the log ends is written with its verdict as it stands.
    void lastExchangeIsWrittenWhenTheLogEnds_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("closeTool"); // else 停止记录
        QTest::addColumn<QString>("logged");
        QTest::newRow("no reply, log stopped") << QByteArray() << false << "无回复";
        QTest::newRow("no reply, tool closed") << QByteArray() << true << "无回复";
        QTest::newRow("half a reply, tool closed") << kReply.left(4) << true << "回复不全";
        QTest::newRow("complete reply not yet settled, log stopped") << kReply << false << "有效";
    }
    void lastExchangeIsWrittenWhenTheLogEnds()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, closeTool);
        QFETCH(QString, logged);
        QVERIFY(log().start(logPath()));
        measure(reply);
        if (closeTool)
            tool.reset();
        else
            log().stop();
        const QStringList rows = csvLines(logPath()).mid(1);
        QCOMPARE(column(rows, 5), QStringList{logged});
        QCOMPARE(column(rows, 3), QStringList{QStringLiteral("01 03 00 00 00 02 C4 0B")});
    }

    // Bytes that keep coming with gaps shorter than the quiet time (another master on the bus):
    // the exchange closes once it holds more than any reply, the rest are rows of their own.
    void lineThatDoesNotFallQuiet()
    {
        const int events = tool->window().lblErrCounter->text().toInt();
        QVERIFY(log().start(logPath()));
        measure();
        constexpr int kReplies = 120; // 1080 bytes
        for (int i = 0; i < kReplies; ++i)
            tool->device.deliver(kReply);
        QTRY_COMPARE(column(csvLines(logPath()).mid(1), 5),
                     (QStringList{QStringLiteral("线路忙"), QStringLiteral("迟到回复"), QStringLiteral("迟到回复")}));
        const QStringList replies = column(csvLines(logPath()).mid(1), 4);
        QCOMPARE(replies.join(QLatin1Char(' ')), QString::fromLatin1(kReply.repeated(kReplies).toHex(' ').toUpper()));
        for (const QString &hex : replies)
            QVERIFY(hex.size() < int(ExchangeObserver::kMaxBytes) * 3);
        QCOMPARE(tool->window().lblErrCounter->text().toInt(), events + kReplies); // the window took each
        QCOMPARE(tool->window().txtValue(0)->text(), QStringLiteral("400"));
        QCOMPARE(verdictCount(Verdict::lineBusy), QStringLiteral("1 (100.0%)"));
        QCOMPARE(shown(trend().brokenCount), QStringLiteral("1 (100.0%)"));
        QCOMPARE(shown(trend().lateReplies), QStringLiteral("2"));
    }

    // Bytes no open request asked for: a row of their own, without a request, counted as late.
    void bytesNoRequestAskedFor_data()
    {
        QTest::addColumn<QByteArray>("before"); // on the line before the first request
        QTest::addColumn<QByteArray>("after");  // after the request's exchange closed
        QTest::addColumn<QStringList>("verdicts");
        QTest::newRow("a reply after its exchange closed")
            << QByteArray() << kReply << QStringList{QStringLiteral("有效"), QStringLiteral("迟到回复")};
        QTest::newRow("bytes before the first request")
            << wire("00 FF 00") << QByteArray() << QStringList{QStringLiteral("迟到回复"), QStringLiteral("有效")};
    }
    void bytesNoRequestAskedFor()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QFETCH(QStringList, verdicts);
        QVERIFY(log().start(logPath()));
        tool->device.deliver(before);
        measure(kReply);
        QTRY_COMPARE(csvLines(logPath()).size(), after.isEmpty() ? 3 : 2);
        tool->device.deliver(after);
        QTRY_COMPARE(column(csvLines(logPath()).mid(1), 5), verdicts);
        const QStringList lines = csvLines(logPath());
        const QString unasked = lines.at(1 + verdicts.indexOf(QStringLiteral("迟到回复")));
        QCOMPARE(unasked.count(QLatin1Char(',')), lines.front().count(QLatin1Char(',')));
        const QStringList fields = unasked.split(QLatin1Char(','));
        QCOMPARE(fields.mid(2, 2), (QStringList{QString(), QString()})); // no request
        QCOMPARE(fields.at(4), QString::fromLatin1((before + after).toHex(' ').toUpper()));
        QCOMPARE(fields.mid(6), (QStringList{QString(), QString()}));
        QCOMPARE(shown(trend().lateReplies), QStringLiteral("1"));
        QCOMPARE(shown(trend().requests), QStringLiteral("1"));
        QCOMPARE(verdictCount(Verdict::valid), QStringLiteral("1 (100.0%)"));
    }

    void logThatCannotBeWrittenAtAll_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("folder that does not exist") << QStringLiteral("/nonexistent-folder/记录.csv");
#ifdef Q_OS_UNIX
        QTest::newRow("full disk") << QStringLiteral("/dev/full");
#endif
    }
    void logThatCannotBeWrittenAtAll()
    {
        QFETCH(QString, path);
        QVERIFY(!log().start(path));
        QVERIFY(!log().isActive());
        measure(kReply);
        measure(kReply);
        QTRY_COMPARE(tool->boxes().shown.size(), 1);
        QVERIFY(tool->boxes().shown.front().text.contains(QStringLiteral("记录")));
        QCOMPARE(tool->device.sent.size(), 2); // the run went on
        QCOMPARE(tool->window().txtValue(0)->text(), QStringLiteral("400"));
    }

    void diskFillingUpStopsTheLogOnce()
    {
#ifndef Q_OS_UNIX
        QSKIP("A full disk is simulated with a file size limit, which only POSIX systems have.");
#else
        QVERIFY(log().start(logPath()));
        measure(kReply);
        measure(kReply); // the first row is written
        const QStringList before = csvLines(logPath());
        QCOMPARE(before.size(), 2);
        {
            const FileSizeLimit full(QFileInfo(logPath()).size() + 20);
            measure(kReply);
            measure(kReply);
            measure(kReply);
        }
        QTRY_COMPARE(tool->boxes().shown.size(), 1);
        QVERIFY(!log().isActive());
        QCOMPARE(csvLines(logPath()), before); // no half row after the good ones
        QCOMPARE(tool->device.sent.size(), 5);
#endif
    }

    void exportOfThePlot()
    {
        measure(kReply);
        measure(kReply);
        const QString path = files.filePath(QStringLiteral("趋势.png"));
        QVERIFY(trend().exportPng(path));
        QFile png(path);
        QVERIFY(png.open(QIODevice::ReadOnly));
        QCOMPARE(png.read(8), QByteArray("\x89PNG\r\n\x1A\n"));

        QVERIFY(!trend().exportPng(QStringLiteral("/nonexistent-folder/趋势.png")));
        QCOMPARE(tool->boxes().shown.size(), 1);
    }
};

QTEST_MAIN(ExchangeToolsTest)
#include "test_exchange_tools.moc"
