// The tools that watch the exchanges, driven through the window's own buttons on a fake facility:
// the observation window's menu and shortcuts, the trend window's counts and figures, the session
// log's rows and its failures, the PNG export.

#include "app/tools/exchange_monitor.h"
#include "app/tools/exchange_tools.h"
#include "app/tools/session_log.h"
#include "app/tools/tools_menu.h"
#include "core/session_log_format.h"
#include "core/texts.h"
#include "fake_tool.h"
#include "platform/stop_signals.h"
#include "stored_history.h"
#include "trend/trend_window.h"

#include <qcustomplot.h>

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <algorithm>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#endif

using namespace co2;
using namespace co2::test;

namespace {

// The reason a message gives for a missing file or folder: the tool's words with the system's
// text after them. Windows words its errors otherwise than strerror, in its own language; there the
// system's text is shown as it is, which the test cannot know beforehand.
QString missingFileReason()
{
#ifdef Q_OS_UNIX
    return QStringLiteral("文件或文件夹不存在（%1）").arg(QString::fromLocal8Bit(std::strerror(ENOENT)));
#else
    return {};
#endif
}

} // namespace

namespace {

const QByteArray kReply = withCrc(wire("01 03 04 01 90 00 0A")); // 400 ppm
const QByteArray kException = withCrc(wire("01 83 02"));
const QByteArray kOneRegister = withCrc(wire("01 03 02 01 90")); // for the two registers asked
const char kByteOrderMark[] = "\xEF\xBB\xBF";

// A valid reply of ppm to the measurement query.
QByteArray replyOf(int ppm)
{
    QByteArray reply = wire("01 03 04");
    reply.append(static_cast<char>(ppm >> 8));
    reply.append(static_cast<char>(ppm & 0xFF));
    return withCrc(reply + wire("00 0A"));
}

std::span<const std::uint8_t> bytesOf(const QByteArray &bytes)
{
    return {reinterpret_cast<const std::uint8_t *>(bytes.constData()), static_cast<std::size_t>(bytes.size())};
}

// With the plot drawn now rather than at its queued replot.
void saveScreenshot(TrendWindow &window, const QString &name)
{
    window.plot->replot();
    QVERIFY(QDir().mkpath(QStringLiteral(CO2_SCREENSHOT_DIR)));
    QVERIFY(window.grab().save(QStringLiteral(CO2_SCREENSHOT_DIR "/") + name + QStringLiteral(".png")));
}

double plotKeyOf(std::int64_t ms)
{
    return static_cast<double>(ms) / 1000.0;
}

QByteArray withBadCrc(QByteArray reply)
{
    reply[reply.size() - 1] = static_cast<char>(reply.back() ^ 0xFF);
    return reply;
}

// The file's lines after the byte-order mark, without their CRLF.
// Every line of the log after its byte-order mark.
QStringList allCsvLines(const QString &path)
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

bool isContextRow(const QString &line)
{
    return line.startsWith(QLatin1Char(kContextRowMark));
}

// The header and the exchanges' rows, without the context rows, as a reader of the log takes them.
QStringList csvLines(const QString &path)
{
    QStringList lines = allCsvLines(path);
    lines.removeIf(isContextRow);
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

// Opens the reading end of a FIFO when the test still waits after a while, so that opening
// that waits for a reader fails the test instead of hanging it.
class ReaderIfStuck {
public:
    explicit ReaderIfStuck(const QByteArray &fifo)
        : m_thread([this, fifo] {
              std::unique_lock lock(m_mutex);
              if (!m_wake.wait_for(lock, std::chrono::seconds(10), [this] { return m_finished; })) {
                  m_reader = ::open(fifo.constData(), O_RDONLY | O_NONBLOCK);
                  m_needed = true;
              }
          })
    {
    }
    ~ReaderIfStuck()
    {
        finish();
        if (m_reader >= 0)
            ::close(m_reader);
    }
    // True when the reader had to come.
    bool finish()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_wake.notify_one();
        if (m_thread.joinable())
            m_thread.join();
        return m_needed;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_finished = false;
    bool m_needed = false;
    int m_reader = -1;
    std::thread m_thread;
};
#endif

QByteArray logHead()
{
    return QByteArray::fromStdString(std::string(kUtf8ByteOrderMark) + sessionLogHeader());
}

} // namespace

class ExchangeToolsTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<FakeTool> tool;
    std::unique_ptr<QTemporaryDir> files; // new for each test: a log left by one would be continued

    ExchangeTools &tools() { return tool->tool.co2Tool().exchangeTools(); }
    TrendWindow &trend() { return static_cast<TrendWindow &>(*tools().trendWindow()); }
    SessionLog &log() { return tools().sessionLog(); }
    QString logPath() const { return files->filePath(QStringLiteral("记录.csv")); }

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

    // Clicks 清除 and answers its question with the button named answer (Esc for none): the question.
    QString clickClear(const QString &answer)
    {
        QString question;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            question = box->text();
            for (QAbstractButton *button : box->buttons()) {
                if (button->text() == answer)
                    return button->click();
            }
            QTest::keyClick(box, Qt::Key_Escape);
        });
        trend().clearButton->click();
        return question;
    }

    QString verdictCount(Verdict verdict) { return shown(trend().verdictCounts[static_cast<int>(verdict)]); }

private slots:
    void init()
    {
        files = std::make_unique<QTemporaryDir>();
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
        // After the port tools' entries, with the log's split choices; the tools composed above the
        // app (the bus table, the calibration) after them.
        const qsizetype trend = entries.indexOf(QStringLiteral("趋势与统计 Ctrl+T"));
        QVERIFY(trend > 0);
        QCOMPARE(entries.mid(trend, 3),
                 (QStringList{QStringLiteral("趋势与统计 Ctrl+T"), QStringLiteral("开始记录… Ctrl+L"),
                              QStringLiteral("记录分文件 ")}));
        QStringList splits;
        for (const QAction *choice : menu.actions().at(trend + 2)->menu()->actions())
            splits << choice->text() + (choice->isChecked() ? QStringLiteral(" ✓") : QString());
        QCOMPARE(splits, (QStringList{"不分文件 ✓", "每天一个新文件", "每 100 MB 一个新文件"}));
        QCOMPARE(entries.mid(trend + 3),
                 (QStringList{QStringLiteral("总线监视… Ctrl+M"), QStringLiteral("校准… Ctrl+K")}));

        QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(20, 20),
                                     w.PictureShow->mapToGlobal(QPoint(20, 20)));
        QApplication::sendEvent(w.PictureShow, &rightClick);
        QTRY_VERIFY(menu.isVisible());
        menu.close();
    }

    // Every right click in the main window offers the tools: a text box in a submenu of its edit
    // menu, any other part the tools menu itself, with the shortcuts named.
    void rightClickAnywhereOffersTheTools_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("editMenu");
        QTest::newRow("the big reading") << QStringLiteral("txtValue0") << true;
        QTest::newRow("the command box") << QStringLiteral("txtCommand") << true;
        QTest::newRow("a button") << QStringLiteral("cmdCom") << false;
        QTest::newRow("a lamp") << QStringLiteral("Label8") << false;
    }
    void rightClickAnywhereOffersTheTools()
    {
        QFETCH(QString, control);
        QFETCH(bool, editMenu);
        frmMain &w = tool->window();
        const std::map<QString, QWidget *> controls{{QStringLiteral("txtValue0"), w.txtValue(0)},
                                                    {QStringLiteral("txtCommand"), w.txtCommand},
                                                    {QStringLiteral("cmdCom"), w.cmdCom},
                                                    {QStringLiteral("Label8"), w.Label8(0)}};
        QWidget *clicked = controls.at(control);
        QMenu &tools = *tool->tool.co2Tool().toolsMenu().menu();
        QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(2, 2), clicked->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(clicked, &rightClick);
        QTRY_VERIFY(QApplication::activePopupWidget());
        auto *shown = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(shown);
        if (editMenu) {
            QVERIFY(shown != &tools);
            const QList<QAction *> actions = shown->actions();
            QCOMPARE(actions.constLast()->menu(), &tools);
            QCOMPARE(actions.constLast()->text(), QStringLiteral("工具"));
            // Its own edit entries stay above: undo, redo, cut, copy, paste, delete, select all.
            QVERIFY(std::count_if(actions.begin(), actions.end(), [](QAction *a) { return !a->isSeparator(); }) >= 8);
        } else {
            QCOMPARE(shown, &tools);
        }
        const auto trendEntry = std::find_if(tools.actions().cbegin(), tools.actions().cend(),
                                             [](QAction *a) { return a->text() == QStringLiteral("趋势与统计"); });
        QVERIFY(trendEntry != tools.actions().cend());
        QVERIFY((*trendEntry)->isShortcutVisibleInContextMenu());
        shown->close();
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QCOMPARE(w.txtValue(0)->contextMenuPolicy(), Qt::DefaultContextMenu);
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
        const QList<QAction *> entries = tool->tool.co2Tool().toolsMenu().menu()->actions();
        QAction *entry = *std::ranges::find_if(entries, [](const QAction *action) {
            return action->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_L);
        });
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

        QCOMPARE(clickClear(QStringLiteral("清除")), QStringLiteral("清除全部读数和通信质量统计？此操作无法撤销。"));
        QCOMPARE(shown(trend().requests), QStringLiteral("0"));
        QCOMPARE(shown(trend().minimum), QStringLiteral("—"));
        QCOMPARE(tool->window().txtValue(0)->text(), QStringLiteral("400")); // the window keeps its own
    }

    // 清除 asks first; only its own answer clears.
    void clearAsksFirst_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("requestsAfter");
        QTest::addColumn<QString>("minimumAfter");
        QTest::newRow("清除") << QStringLiteral("清除") << QStringLiteral("0") << QStringLiteral("—");
        QTest::newRow("取消") << QStringLiteral("取消") << QStringLiteral("2") << QStringLiteral("400 ppm");
        QTest::newRow("Esc") << QString() << QStringLiteral("2") << QStringLiteral("400 ppm");
    }
    void clearAsksFirst()
    {
        QFETCH(QString, answer);
        QFETCH(QString, requestsAfter);
        QFETCH(QString, minimumAfter);
        measure(kReply);
        measure(kReply);
        QTRY_COMPARE(tool->tool.co2Tool().monitor().quality().judged(), std::uint64_t(2));
        QCOMPARE(clickClear(answer), QStringLiteral("清除全部读数和通信质量统计？此操作无法撤销。"));
        QCOMPARE(shown(trend().requests), requestsAfter);
        QCOMPARE(shown(trend().minimum), minimumAfter);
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
        QCOMPARE(lines.value(0), QStringLiteral("时间,毫秒,请求类型,请求,回复,判定,响应时间(ms),值,地址,标签"));
        const QStringList rows = lines.mid(1);
        QCOMPARE(column(rows, 2), (QStringList{"测量", "测量", "测量", "设备信息", "测量", "测量"}));
        QCOMPARE(column(rows, 5),
                 (QStringList{"有效", "CRC错误", "无回复", "地址或功能码不符", "字节数不符", "无回复"}));
        QCOMPARE(rows.at(0).section(QLatin1Char(','), 7, 7), QStringLiteral("400"));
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
        QTest::newRow("half a reply, then a quiet line")
            << kReply.left(4) << Verdict::shortReply << "回复不全" << false;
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
        QTest::addColumn<QByteArray>("after"); // after the request's exchange closed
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
        QCOMPARE(fields.mid(6), (QStringList{QString(), QString(), QString(), QString()})); // nor its address
        QCOMPARE(shown(trend().lateReplies), QStringLiteral("1"));
        QCOMPARE(shown(trend().requests), QStringLiteral("1"));
        QCOMPARE(verdictCount(Verdict::valid), QStringLiteral("1 (100.0%)"));
    }

    void logThatCannotBeWrittenAtAll_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reason");
        QTest::newRow("folder that does not exist")
            << QStringLiteral("/nonexistent-folder/记录.csv") << missingFileReason();
#ifdef Q_OS_UNIX
        QTest::newRow("full disk") << QStringLiteral("/dev/full")
                                   << QStringLiteral("它不是普通文件、终端或有读取端的管道");
#endif
    }
    void logThatCannotBeWrittenAtAll()
    {
        QFETCH(QString, path);
        QFETCH(QString, reason);
        QVERIFY(!log().start(path));
        QVERIFY(!log().isActive());
        measure(kReply);
        measure(kReply);
        QTRY_COMPARE(tool->boxes().shown.size(), 1);
        QVERIFY(tool->boxes().shown.front().text.contains(QStringLiteral("记录")));
        QVERIFY2(tool->boxes().shown.front().text.contains(reason), qPrintable(tool->boxes().shown.front().text));
        QCOMPARE(tool->device.sent.size(), 2); // the run went on
        QCOMPARE(tool->window().txtValue(0)->text(), QStringLiteral("400"));
    }

    void diskFillingUpStopsTheLogOnce_data()
    {
        QTest::addColumn<int>("room"); // bytes the disk still takes after the first row
        QTest::newRow("room for part of a row") << 20;
        QTest::newRow("no room at all") << 0;
    }
    void diskFillingUpStopsTheLogOnce()
    {
#ifndef Q_OS_UNIX
        QSKIP("A full disk is simulated with a file size limit, which only POSIX systems have.");
#else
        QFETCH(int, room);
        QVERIFY(log().start(logPath()));
        measure(kReply);
        measure(kReply); // the first row is written
        const QStringList before = csvLines(logPath());
        QCOMPARE(before.size(), 2);
        {
            const FileSizeLimit full(QFileInfo(logPath()).size() + room);
            measure(kReply);
            measure(kReply);
            measure(kReply);
        }
        QTRY_COMPARE(tool->boxes().shown.size(), 1);
        QVERIFY(!log().isActive());
        QCOMPARE(csvLines(logPath()), before); // no half row after the good ones
        QCOMPARE(tool->device.sent.size(), 5);
        // The write's own reason, not what cutting off the half row left behind.
        const QString reason
            = QStringLiteral("文件超出了允许的大小（%1）").arg(QString::fromLocal8Bit(std::strerror(EFBIG)));
        QVERIFY2(tool->boxes().shown.front().text.contains(reason), qPrintable(tool->boxes().shown.front().text));
#endif
    }

    // The box about the log is up while the run goes on: a tick while it is shown still sends (a
    // box the run waited for would hold every tick until OK).
    void runGoesOnWhileTheLogFailureIsShown()
    {
        frmMain &w = tool->window();
        w.txtTimerSet->setText(QStringLiteral("60000")); // the timer itself does not tick in the test
        tool->click(QStringLiteral("cmdOneM"));
        qsizetype sentWhileShown = -1;
        tool->boxes().onShow = [&](const MessageBox &) {
            const qsizetype before = tool->device.sent.size();
            emit w.Timer2->Timer();
            sentWhileShown = tool->device.sent.size() - before;
        };
        QVERIFY(!log().start(QStringLiteral("/nonexistent-folder/记录.csv")));
        QTRY_COMPARE(tool->boxes().shown.size(), 1);
        QCOMPARE(sentWhileShown, qsizetype(1));
    }

    // A log of an earlier run is continued after its last row, its header kept.
    void existingLogIsContinued()
    {
        QVERIFY(log().start(logPath()));
        measure(kReply);
        measure(); // writes the row of the first
        log().stop();
        QVERIFY(log().start(logPath()));
        measure(kReply);
        measure();
        log().stop();
        // Each run's last exchange is written as it stands when its log stops, and once: not
        // again when the second run's first request closes it.
        const QStringList lines = csvLines(logPath());
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines.at(0), QString::fromStdString(sessionLogHeader()).trimmed());
        QCOMPARE(column(lines.mid(1), 5), (QStringList{"有效", "无回复", "有效", "无回复"}));
        QVERIFY(tool->boxes().shown.isEmpty());
    }

    // Each run's file head: the header, then the context row with the window's settings; a run that
    // continues the log adds its own.
    void contextRowsRecordTheWindowsSettings()
    {
        QCoreApplication::setApplicationVersion(QStringLiteral("1.0"));
        QVERIFY(log().start(logPath()));
        measure(kReply);
        log().stop();
        tool->window().txtStationID->setText(QStringLiteral("17"));
        QVERIFY(log().start(logPath()));
        measure();
        log().stop();
        QCoreApplication::setApplicationVersion({});

        const QStringList lines = allCsvLines(logPath());
        QCOMPARE(lines.size(), 5);
        const QRegularExpression context(QStringLiteral("^# co2tool "
                                                        "1\\.0,\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}[+-]"
                                                        "\\d\\d:\\d\\d,端口,COM4,波特率,19200,地址,(\\d+),,$"));
        for (const int at : {1, 3}) {
            const QRegularExpressionMatch match = context.match(lines.at(at));
            QVERIFY2(match.hasMatch(), qPrintable(lines.at(at)));
            QCOMPARE(match.captured(1), at == 1 ? QStringLiteral("1") : QStringLiteral("17"));
        }
        QCOMPARE(column(QStringList{lines.at(2), lines.at(4)}, 2), (QStringList{"测量", "测量"}));
    }

    // A log split by size: each file no larger than the limit unless one row alone is, each with
    // its own head, every row whole in one file and none lost.
    void splitBySize_data()
    {
        QTest::addColumn<qint64>("limit");
        QTest::newRow("a few rows a file") << qint64(600);
        QTest::newRow("a limit below one row: a row a file") << qint64(10);
    }
    void splitBySize()
    {
        QFETCH(qint64, limit);
        log().setSplit(SessionLog::Split::bySize, limit);
        QVERIFY(log().start(logPath()));
        constexpr int kExchanges = 12;
        for (int i = 0; i < kExchanges; ++i)
            measure(replyOf(400 + i));
        log().stop();

        const QStringList names = QDir(files->path()).entryList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name);
        QVERIFY2(names.size() > 2, qPrintable(names.join(QLatin1Char(' '))));
        QStringList readings;
        for (int n = 1; n <= names.size(); ++n) {
            const QString path = n == 1 ? logPath() : files->filePath(QStringLiteral("记录-%1.csv").arg(n));
            const QStringList lines = allCsvLines(path);
            QCOMPARE(lines.value(0), QString::fromStdString(sessionLogHeader()).trimmed());
            QVERIFY(isContextRow(lines.value(1)));
            const QStringList rows = lines.mid(2);
            QVERIFY2(!rows.isEmpty(), qPrintable(path));
            QVERIFY(QFileInfo(path).size() <= limit || rows.size() == 1);
            for (const QString &row : rows) {
                QCOMPARE(row.count(QLatin1Char(',')), 9);
                readings << row.section(QLatin1Char(','), 7, 7);
            }
        }
        QStringList expected;
        for (int i = 0; i < kExchanges; ++i)
            expected << QString::number(400 + i);
        QCOMPARE(readings, expected);
        QCOMPARE(log().path(), files->filePath(QStringLiteral("记录-%1.csv").arg(names.size())));
        QVERIFY(tool->boxes().shown.isEmpty());
    }

    // Split daily: the first row of a new day starts the day's file, named with its date.
    void splitDaily()
    {
        log().setSplit(SessionLog::Split::daily);
        QVERIFY(log().start(logPath()));
        measure(kReply);
        measure();
        // A probe of the finder's that went out after midnight.
        Exchange probe;
        probe.kind = AddressRequest;
        probe.request = {0xFA, 0x25, 0x02, 0x00, 0x00, 0x01, 0x99, 0xFE};
        probe.sentAt = std::chrono::steady_clock::now();
        probe.sentWall = std::chrono::system_clock::now() + std::chrono::hours(24);
        log().writeToolExchange(probe, text::kFinderRowMark);
        log().stop();

        const QString tomorrow = QDate::currentDate().addDays(1).toString(QStringLiteral("yyyyMMdd"));
        const QString next = files->filePath(QStringLiteral("记录-%1.csv").arg(tomorrow));
        QCOMPARE(log().path(), next);
        const QStringList first = allCsvLines(logPath());
        QVERIFY(isContextRow(first.value(1)));
        // The second measurement, still open, is written at the stop into the file then current.
        QCOMPARE(column(first.mid(2), 2), (QStringList{"测量"}));
        const QStringList second = allCsvLines(next);
        QCOMPARE(second.value(0), QString::fromStdString(sessionLogHeader()).trimmed());
        QVERIFY(isContextRow(second.value(1)));
        QCOMPARE(column(second.mid(2), 2), (QStringList{"查找传感器/读地址", "测量"}));
        QVERIFY(second.at(2).startsWith(QDate::currentDate().addDays(1).toString(Qt::ISODate)));
        QVERIFY(tool->boxes().shown.isEmpty());
    }

    // Nothing the tool did not write itself is written over: another file, a log another running
    // copy writes.
    void filesThatAreNotThisLogsAreKept_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("heldElsewhere");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a spreadsheet's CSV")
            << QByteArray("名称,数量\r\nA,1\r\n") << false << QString::fromUtf8(text::kLogOtherContent);
        QTest::newRow("the header without the byte-order mark")
            << QByteArray::fromStdString(sessionLogHeader()) << false << QString::fromUtf8(text::kLogOtherContent);
        QTest::newRow("a log another copy writes") << logHead() << true << QString::fromUtf8(text::kLogHeldElsewhere);
    }
    void filesThatAreNotThisLogsAreKept()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, heldElsewhere);
        QFETCH(QString, reason);
        {
            QFile file(logPath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        SessionLog otherCopy(tool->tool.co2Tool().monitor(), tool->boxes());
        if (heldElsewhere)
            QVERIFY(otherCopy.start(logPath()));
        QVERIFY(!log().start(logPath()));
        QVERIFY(!log().isActive());
        measure(kReply);
        measure();
        QTRY_COMPARE(tool->boxes().shown.size(), 1);
        QVERIFY2(tool->boxes().shown.front().text.contains(reason), qPrintable(tool->boxes().shown.front().text));
        otherCopy.stop();
        QFile file(logPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray now = file.readAll();
        QVERIFY(now.startsWith(content));
        // The other copy's rows only: its context row, the first exchange, and the second as it
        // stood when it stopped.
        QCOMPARE(now.count("\r\n"), content.count("\r\n") + (heldElsewhere ? 3 : 0));
    }

    // "开始记录…" on a log of an earlier run: no question from Qt's file dialog about replacing
    // it, and the log is continued.
    void menuContinuesAnEarlierLog()
    {
        QVERIFY(log().start(logPath()));
        measure(kReply);
        measure();
        log().stop();
        bool asksToReplace = true;
        QTimer::singleShot(0, this, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            asksToReplace = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
            if (asksToReplace) { // accepting would open Qt's question and wait for it
                dialog->reject();
                return;
            }
            dialog->selectFile(logPath());
            static_cast<QDialog *>(dialog)->accept();
        });
        tools().toggleLog();
        QVERIFY(!asksToReplace);
        QVERIFY(log().isActive());
        if (log().path() != logPath()) // a native dialog that kept its suggestion
            QSKIP("The file dialog returned another file than the one selected.");
        measure(kReply);
        measure();
        log().stop();
        QCOMPARE(column(csvLines(logPath()).mid(1), 5), (QStringList{"有效", "无回复", "有效", "无回复"}));
    }

#ifdef Q_OS_UNIX
    // Opening the log never waits: a FIFO without a reader or a device that is no file is
    // refused at once; a FIFO with a reader takes the log.
    void openingNeverWaits_data()
    {
        QTest::addColumn<QString>("path"); // empty: a FIFO in the test's folder
        QTest::addColumn<bool>("reader");
        QTest::addColumn<QString>("reason"); // empty: taken
        QTest::newRow("FIFO without a reader") << QString() << false << QString::fromUtf8(text::kLogPipeWithoutReader);
        QTest::newRow("FIFO with a reader") << QString() << true << QString();
        QTest::newRow("device") << QStringLiteral("/dev/null") << false << QString::fromUtf8(text::kLogNotAFile);
    }
    void openingNeverWaits()
    {
        QFETCH(QString, path);
        QFETCH(bool, reader);
        QFETCH(QString, reason);
        if (path.isEmpty()) {
            path = files->filePath(QStringLiteral("管道"));
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        }
        const int readingEnd = reader ? ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK) : -1;
        ReaderIfStuck rescue(QFile::encodeName(path));
        const bool started = log().start(path);
        QVERIFY2(!rescue.finish(), "opening waited for a reader");
        QCOMPARE(started, reason.isEmpty());
        if (reason.isEmpty()) {
            QByteArray head(256, '\0');
            head.resize(::read(readingEnd, head.data(), head.size()));
            QCOMPARE(head.left(logHead().size()), logHead());
            QVERIFY2(head.mid(logHead().size()).startsWith("# co2tool"), head.constData()); // its context row
        } else {
            QTRY_COMPARE(tool->boxes().shown.size(), 1);
            QVERIFY2(tool->boxes().shown.front().text.contains(reason), qPrintable(tool->boxes().shown.front().text));
        }
        log().stop();
        if (readingEnd >= 0)
            ::close(readingEnd);
    }

    // The log piped into a program that ends (co2tool --log /dev/stdout | head): the write fails
    // (EPIPE), which the tool says once, and the run goes on.
    void pipeWhoseReaderLeaves()
    {
        keepRunningOnBrokenPipes(); // as the program does first
        const QByteArray fifo = QFile::encodeName(files->filePath(QStringLiteral("管道")));
        QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
        const int readingEnd = ::open(fifo.constData(), O_RDONLY | O_NONBLOCK);
        QVERIFY(readingEnd >= 0);
        QVERIFY(log().start(QFile::decodeName(fifo)));
        ::close(readingEnd);
        measure(kReply);
        measure(kReply);
        measure(kReply);
        QTRY_COMPARE(tool->boxes().shown.size(), 1);
        const QString text = tool->boxes().shown.front().text;
        QVERIFY2(text.contains(QString::fromLocal8Bit(std::strerror(EPIPE))), qPrintable(text));
        QVERIFY(!log().isActive());
        QCOMPARE(tool->device.sent.size(), 3);
    }
#endif

    // The rows reach the disk within a second of being written, not with a sync each, and all of
    // them when the log stops.
    void rowsAreSyncedEverySecondAndAtTheStop()
    {
        int syncs = 0;
        log().setDiskSync([&syncs](QFile &) {
            ++syncs;
            return QString();
        });
        QVERIFY(log().start(logPath()));
        measure(kReply);
        measure(kReply);
        measure(kReply);
        QCOMPARE(syncs, 0); // header and two rows written, no event loop turned
        QTRY_COMPARE(syncs, 1);
        measure(kReply);
        measure();
        log().stop(); // the last exchange, unanswered, written as it stands
        QCOMPARE(syncs, 2);
        QCOMPARE(csvLines(logPath()).size(), 6);
    }

    // Five minutes at 600 ppm, then five at 400 up to now, one reading a second: one verdict
    // whichever span is shown, while the figures are the span's.
    void verdictWhateverTheSpan_data()
    {
        QTest::addColumn<QString>("span");
        QTest::addColumn<QString>("maximum");
        QTest::newRow("1 minute") << QStringLiteral("1 分钟") << QStringLiteral("400 ppm");
        QTest::newRow("5 minutes, the step just before them") << QStringLiteral("5 分钟") << QStringLiteral("400 ppm");
        QTest::newRow("15 minutes") << QStringLiteral("15 分钟") << QStringLiteral("600 ppm");
        QTest::newRow("60 minutes") << QStringLiteral("60 分钟") << QStringLiteral("600 ppm");
        QTest::newRow("everything") << QStringLiteral("全部") << QStringLiteral("600 ppm");
    }
    void verdictWhateverTheSpan()
    {
        QFETCH(QString, span);
        QFETCH(QString, maximum);
        StoredHistory history;
        const std::int64_t now = millisecondsOf(std::chrono::steady_clock::now());
        const std::int64_t wall = QDateTime::currentMSecsSinceEpoch();
        for (int second = -600; second <= 0; ++second)
            history.store.add(now + second * 1000, wall + second * 1000, second < -300 ? 600 : 400);
        TrendWindow window(history, tool->boxes(), tool->window());
        window.spanChoice->setCurrentIndex(window.spanChoice->findText(span));
        window.refresh();
        QCOMPARE(window.maximum->text(), maximum);
        QCOMPARE(window.stabilityState->text(), QStringLiteral("稳定 5分00秒"));
        QCOMPARE(window.stabilityBasis->text(), QStringLiteral("最近 5分00秒：波动 0 ppm，斜率 0.00 ppm/min"));
    }

    // Which figures are of the span chosen, which of the verdict, and what the response times are.
    void captionsOfTheFigures()
    {
        QStringList captions;
        for (const QLabel *label : trend().findChildren<QLabel *>())
            captions << label->text();
        for (const char *caption :
             {"斜率（所选范围）", "状态（最新读数）", "判定依据", "响应时间(ms)\n最小 / 中位数 / P99 / 最大"})
            QVERIFY2(captions.contains(QString::fromUtf8(caption)), caption);
    }

    // Readings over five minutes of the monotonic clock the send sequences report, all taken
    // within a moment of the wall clock, as if it had been set back all along: spaced and judged
    // by the monotonic clock.
    void readingsSpacedByTheMonotonicClock_data()
    {
        QTest::addColumn<int>("everySeconds");
        QTest::addColumn<int>("risePerReading"); // ppm
        QTest::addColumn<QString>("slope");
        QTest::addColumn<QString>("verdict");
        QTest::newRow("steady") << 1 << 0 << QStringLiteral("0.00 ppm/min") << QStringLiteral("稳定 5分00秒");
        QTest::newRow("rising 6 ppm/min") << 10 << 1 << QStringLiteral("6.00 ppm/min") << QStringLiteral("未稳定");
    }
    void readingsSpacedByTheMonotonicClock()
    {
        QFETCH(int, everySeconds);
        QFETCH(int, risePerReading);
        QFETCH(QString, slope);
        QFETCH(QString, verdict);
        ExchangeMonitor &monitor = tool->tool.co2Tool().monitor();
        const Frame query{0x01, 0x03, 0x00, 0x00, 0x00, 0x02, 0xC4, 0x0B};
        const int readings = 300 / everySeconds + 1;
        const auto now = std::chrono::steady_clock::now();
        for (int i = 0; i < readings; ++i) {
            const auto repliedAt = now - std::chrono::seconds((readings - 1 - i) * everySeconds);
            monitor.requestWritten(MeasurementQuery, query, {}, repliedAt - std::chrono::milliseconds(20));
            monitor.serialEvent(ReceiveEvent, bytesOf(replyOf(400 + i * risePerReading)), repliedAt);
        }
        QTRY_COMPARE(monitor.quality().judged(), std::uint64_t(readings));

        QCOMPARE(shown(trend().slope), slope);
        QCOMPARE(shown(trend().stabilityState), verdict);
        // The readings fill the 5 minutes shown, the newest at the right edge.
        const QCPRange range = trend().plot->xAxis->range();
        const auto points = trend().plot->graph(0)->data();
        QVERIFY(!points->isEmpty());
        QVERIFY2(points->constBegin()->key - range.lower <= everySeconds,
                 qPrintable(QString::number(points->constBegin()->key - range.lower)));
        QVERIFY(std::prev(points->constEnd())->key <= range.upper);
    }

    // 630 ppm every second, then no reading for 15 s, then 800: the line breaks across the gap
    // (a NaN between the two) as the readings come and when the plot is drawn anew.
    void gapBreaksTheLine()
    {
        StoredHistory history;
        const std::int64_t now = millisecondsOf(std::chrono::steady_clock::now());
        const std::int64_t wall = QDateTime::currentMSecsSinceEpoch();
        const auto add = [&](int second, double value) {
            history.store.add(now + second * 1000, wall + second * 1000, value);
        };
        for (int second = -30; second <= -17; ++second)
            add(second, 630);
        TrendWindow window(history, tool->boxes(), tool->window());
        window.refresh();
        add(-2, 800);
        add(-1, 800);
        add(0, 800);
        const auto plotted = [&window] {
            QList<double> values;
            for (const QCPGraphData &point : *window.plot->graph(0)->data())
                values << point.value;
            return values;
        };
        const auto expectBroken = [&] {
            const QList<double> values = plotted();
            QCOMPARE(values.size(), 14 + 1 + 3);
            QCOMPARE(values.count(630.0), 14);
            QVERIFY(std::isnan(values[14]));
            QCOMPARE(values.mid(15), QList<double>(3, 800.0));
        };
        window.refresh();
        expectBroken();
        window.spanChoice->setCurrentIndex(window.spanChoice->findText(QStringLiteral("全部")));
        expectBroken();
        // The pointer over the gap finds a reading, never the break.
        window.resize(800, 600);
        window.plot->replot();
        window.plot->xAxis->setRange(plotKeyOf(now - 30'000), plotKeyOf(now));
        const QPointF overTheGap(window.plot->xAxis->coordToPixel(plotKeyOf(now - 9'600)), 50);
        QMouseEvent move(QEvent::MouseMove, overTheGap, window.plot->mapToGlobal(overTheGap), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window.plot, &move);
        QVERIFY2(window.cursorValue->text().endsWith(QStringLiteral("  630 ppm")),
                 qPrintable(window.cursorValue->text()));
        saveScreenshot(window, QStringLiteral("trend-gap"));
        // Readings a second apart with some jitter: one line.
        for (int i = 1; i <= 20; ++i)
            add(i, 800 + i % 3);
        window.refresh();
        const QList<double> values = plotted();
        QCOMPARE(values.size(), 14 + 1 + 3 + 20);
        QCOMPARE(std::ranges::count_if(values, [](double value) { return std::isnan(value); }), 1);
    }

    // Ten minutes of readings at 400 that stopped five minutes ago: the window says so, is not
    // stable and its time axis moves on; a reading that comes again ends it.
    void readingsThatStopped()
    {
        StoredHistory history;
        const std::int64_t now = millisecondsOf(std::chrono::steady_clock::now());
        const std::int64_t wall = QDateTime::currentMSecsSinceEpoch();
        for (int second = -900; second <= -300; ++second)
            history.store.add(now + second * 1000, wall + second * 1000, 400);
        TrendWindow window(history, tool->boxes(), tool->window());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.noNewReading->text(), QStringLiteral("无新读数 已 5分00秒"));
        QCOMPARE(window.stabilityState->text(), QStringLiteral("未稳定（无新读数）"));
        QCOMPARE(window.maximum->text(), QStringLiteral("—")); // nothing in the last 5 minutes
        const double right = window.plot->xAxis->range().upper;
        QVERIFY(right >= plotKeyOf(now));
        QTRY_VERIFY(window.plot->xAxis->range().upper > right + 0.5);
        window.spanChoice->setCurrentIndex(window.spanChoice->findText(QStringLiteral("15 分钟")));
        saveScreenshot(window, QStringLiteral("trend-readings-stopped"));

        history.store.add(now + 1000, wall + 1000, 400);
        window.refresh();
        QCOMPARE(window.noNewReading->text(), QString());
        QCOMPARE(window.stabilityState->text(), QStringLiteral("未稳定"));
    }

    // Readings over the last five minutes, shown in a window 800 pixels wide: marked while sparse.
    void sparseReadingsAreMarked_data()
    {
        QTest::addColumn<int>("readings");
        QTest::addColumn<int>("everySeconds");
        QTest::addColumn<bool>("marked");
        QTest::newRow("a single reading") << 1 << 1 << true;
        QTest::newRow("one every 10 s") << 30 << 10 << true;
        QTest::newRow("one a second") << 300 << 1 << false;
    }
    void sparseReadingsAreMarked()
    {
        QFETCH(int, readings);
        QFETCH(int, everySeconds);
        QFETCH(bool, marked);
        StoredHistory history;
        const std::int64_t now = millisecondsOf(std::chrono::steady_clock::now());
        const std::int64_t wall = QDateTime::currentMSecsSinceEpoch();
        for (int i = readings - 1; i >= 0; --i)
            history.store.add(now - i * everySeconds * 1000, wall - i * everySeconds * 1000, 400);
        TrendWindow window(history, tool->boxes(), tool->window());
        window.resize(800, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.plot->graph(0)->scatterStyle().shape() != QCPScatterStyle::ssNone, marked);
    }

    // The value under the pointer, gone when the pointer leaves the plot; Esc closes the window.
    void pointerLeavesAndEscCloses()
    {
        StoredHistory history;
        const std::int64_t now = millisecondsOf(std::chrono::steady_clock::now());
        history.store.add(now, QDateTime::currentMSecsSinceEpoch(), 512);
        TrendWindow window(history, tool->boxes(), tool->window());
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const QPointF centre = window.plot->rect().center();
        QMouseEvent move(QEvent::MouseMove, centre, window.plot->mapToGlobal(centre), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(window.plot, &move);
        QVERIFY(window.cursorValue->text().endsWith(QStringLiteral("  512 ppm")));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(window.plot, &leave);
        QCOMPARE(window.cursorValue->text(), QStringLiteral("光标处：—"));
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(!window.isVisible());
    }

    void exportOfThePlot()
    {
        measure(kReply);
        measure(kReply);
        const QString path = files->filePath(QStringLiteral("趋势.png"));
        QVERIFY(trend().exportPng(path));
        QFile png(path);
        QVERIFY(png.open(QIODevice::ReadOnly));
        QCOMPARE(png.read(8), QByteArray("\x89PNG\r\n\x1A\n"));

        QVERIFY(!trend().exportPng(QStringLiteral("/nonexistent-folder/趋势.png")));
        QCOMPARE(tool->boxes().shown.size(), 1);
        QVERIFY2(tool->boxes().shown.front().text.contains(missingFileReason()),
                 qPrintable(tool->boxes().shown.front().text));
    }
};

QTEST_MAIN(ExchangeToolsTest)
#include "test_exchange_tools.moc"
