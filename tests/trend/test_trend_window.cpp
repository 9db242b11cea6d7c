// The trend window on the whole tool (an in-memory facility): a session log read back beside the
// live figures, the exported picture's header, the time axis across midnight and the warning of a
// cyclic interval shorter than the line needs. Saves the exported picture and a log's window in
// build/screenshots/ (with -200 at QT_SCALE_FACTOR=2).

#include "app/tools/exchange_history.h"
#include "app/tools/exchange_monitor.h"
#include "app/tools/exchange_tools.h"
#include "app/tools/session_log.h"
#include "app/window/frm_main.h"
#include "core/exchange_values.h"
#include "core/request.h"
#include "core/session_log_format.h"
#include "fake_serial_facility.h"
#include "platform/bundled_fonts.h"
#include "stored_history.h"
#include "tool_fixture.h"
#include "trend/trend_window.h"
#include "wire_bytes.h"

#include <qcustomplot.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cmath>
#include <cstring>

using namespace co2;
using namespace co2::test;

namespace {

const Frame kQuery{0x01, 0x03, 0x00, 0x00, 0x00, 0x02, 0xC4, 0x0B};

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

// build/screenshots/<name>.png, <name>-200.png at twice the scale.
QString screenshotPath(const QString &name)
{
    const QString scale = qApp->devicePixelRatio() > 1
        ? QStringLiteral("-%1").arg(qRound(qApp->devicePixelRatio() * 100))
        : QString();
    return QStringLiteral(CO2_SCREENSHOT_DIR "/") + name + scale + QStringLiteral(".png");
}

void saveScreenshot(TrendWindow &window, const QString &name)
{
    window.plot->replot();
    QVERIFY(QDir().mkpath(QStringLiteral(CO2_SCREENSHOT_DIR)));
    QVERIFY(window.grab().save(screenshotPath(name)));
}

LocalDateTime localDateTime(const QDateTime &time)
{
    const QDateTime local = time.toLocalTime();
    return {local.date().year(),   local.date().month(),  local.date().day(),  local.time().hour(),
            local.time().minute(), local.time().second(), local.time().msec(), local.offsetFromUtc() / 60};
}

// The bands of rows holding anything but white: the lines of text drawn there.
int textBands(const QImage &image)
{
    int bands = 0;
    bool inBand = false;
    for (int y = 0; y < image.height(); ++y) {
        bool ink = false;
        for (int x = 0; x < image.width() && !ink; ++x)
            ink = image.pixel(x, y) != qRgb(255, 255, 255);
        bands += ink && !inBand;
        inBand = ink;
    }
    return bands;
}

} // namespace

class TrendWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ToolFixture> tool; // new for each test, as a user starts the program
    std::unique_ptr<QTemporaryDir> files;

    TrendWindow &live() { return static_cast<TrendWindow &>(*tool->co2Tool().exchangeTools().trendWindow()); }

    void start(const QByteArray &commSet)
    {
        tool->writeCommSet(commSet);
        tool->start(std::make_unique<FakeSerialFacility>());
    }

private slots:
    void init()
    {
        files = std::make_unique<QTemporaryDir>();
        tool = std::make_unique<ToolFixture>();
    }
    void cleanup() { tool.reset(); }

    // Ten minutes of readings every 2 s with broken, unanswered and exception replies among them,
    // logged as they came; the log read back shows the same figures in a window of its own, and
    // the live window keeps its own.
    void logReadBackHasTheLiveFigures()
    {
        start("4,19200\r\n");
        const QString path = files->filePath(QStringLiteral("记录.csv"));
        QVERIFY(tool->co2Tool().exchangeTools().sessionLog().start(path));
        ExchangeMonitor &monitor = tool->co2Tool().monitor();
        constexpr int kExchanges = 300;
        const auto first = std::chrono::steady_clock::now() - std::chrono::seconds(2 * kExchanges);
        for (int i = 0; i < kExchanges; ++i) {
            const auto sentAt = first + std::chrono::seconds(2 * i);
            monitor.requestWritten(MeasurementQuery, kQuery, {}, sentAt);
            QByteArray reply = replyOf(400 + i * 7 % 23 + i / 10);
            if (i % 11 == 5)
                continue; // unanswered: the next request closes it
            if (i % 13 == 6)
                reply = withCrc(wire("01 83 02"));
            if (i % 7 == 3)
                reply[reply.size() - 1] = static_cast<char>(reply.back() ^ 0xFF);
            monitor.serialEvent(ReceiveEvent, bytesOf(reply), sentAt + std::chrono::milliseconds(20));
        }
        QTRY_COMPARE(monitor.quality().judged(), std::uint64_t(kExchanges));
        tool->co2Tool().exchangeTools().sessionLog().stop();

        TrendWindow &window = live();
        window.spanChoice->setCurrentIndex(window.spanChoice->findText(QStringLiteral("全部")));
        window.refresh();
        const auto figures = [](TrendWindow &shown) {
            shown.refresh();
            QStringList texts;
            for (const QLabel *figure : {shown.minimum, shown.maximum, shown.mean, shown.deviation, shown.slope,
                                         shown.requests, shown.brokenCount, shown.lateReplies, shown.responseTimes})
                texts << figure->text();
            for (const QLabel *count : shown.verdictCounts)
                texts << count->text();
            return texts;
        };
        const QStringList liveFigures = figures(window);
        QVERIFY2(liveFigures.first().endsWith(QStringLiteral("ppm")), qPrintable(liveFigures.join(' ')));

        std::unique_ptr<TrendWindow> file(window.openLog(path));
        QVERIFY(file);
        QVERIFY(file.get() != &window);
        QCOMPARE(figures(*file), liveFigures);
        QCOMPARE(file->spanChoice->currentText(), QStringLiteral("全部"));
        QCOMPARE(file->shownFile->text(),
                 QStringLiteral("显示记录文件：记录.csv（%1 个读数）").arg(std::uint64_t(monitor.trend().added())));
        QVERIFY(file->windowTitle().contains(QStringLiteral("记录.csv")));
        QVERIFY(file->clearButton->isHidden());
        QVERIFY(window.shownFile->isHidden());
        QCOMPARE(figures(window), liveFigures);
        QVERIFY(tool->boxes.shown.isEmpty());
    }

    // A quarter of an hour logged from 09:00 on, a reading a second of a sensor settling from
    // 800 to 450 ppm, a bad CRC now and then and a pause of a minute: the log's window and the
    // picture it exports, for a person to look at.
    void screenshotsOfALog()
    {
        start("4,19200\r\n");
        const QDateTime nine(QDate::currentDate(), QTime(9, 0));
        std::string content = std::string(kUtf8ByteOrderMark) + sessionLogHeader();
        for (int second = 0; second < 900; ++second) {
            if (second >= 400 && second < 460)
                continue;
            Exchange exchange;
            exchange.kind = MeasurementQuery;
            exchange.request = kQuery;
            const QByteArray reply = replyOf(450 + static_cast<int>(350 * std::exp(-second / 120.0)) + second % 3);
            exchange.reply.assign(reply.begin(), reply.end());
            if (second % 97 == 13)
                exchange.reply.back() ^= 0xFF;
            exchange.responseTime = std::chrono::microseconds(18'000 + second % 5 * 300);
            exchange.verdict = judgeReply(exchange.request, exchange.reply);
            const DecodedValue value = decodedValue(exchange);
            const auto *text = std::get_if<std::string>(&value);
            content += sessionLogRow(exchange, localDateTime(nine.addSecs(second)), second * 1000,
                                     text ? *text : std::string{});
        }
        const QString path = files->filePath(QStringLiteral("记录-0900.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(content));
        file.close();
        std::unique_ptr<TrendWindow> window(live().openLog(path));
        QVERIFY(window);
        window->resize(900, 700);
        saveScreenshot(*window, QStringLiteral("trend-log-file"));
        QVERIFY(window->exportPng(screenshotPath(QStringLiteral("trend-export"))));
    }

    void filesThatAreNoLog_data()
    {
        QTest::addColumn<QByteArray>("content"); // null: no file
        QTest::addColumn<QString>("reason");
        QTest::newRow("a foreign CSV") << QByteArray("Name,Value\r\nCO2,400\r\n")
                                       << QStringLiteral("它不是本工具的记录文件");
        QTest::newRow("a row cut short") << QByteArray(
            "\xEF\xBB\xBF时间,毫秒,请求类型,请求,回复,判定,响应时间(ms),值\r\n"
            "2026-12-31T12:00:00.000+08:00,0,测量,,,无回复,,\r\n"
            "2026-12-31T12:00:01.000+08:00,1000\r\n")
                                         << QStringLiteral("第 3 行不是记录行：有 2 个字段，表头有 8 个");
#ifdef Q_OS_UNIX
        QTest::newRow("no such file")
            << QByteArray()
            << QStringLiteral("文件或文件夹不存在（%1）").arg(QString::fromLocal8Bit(std::strerror(ENOENT)));
#endif
    }
    void filesThatAreNoLog()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        start("4,19200\r\n");
        const QString path = files->filePath(QStringLiteral("其他.csv"));
        if (!content.isNull()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        const auto windows = [] { return qApp->topLevelWidgets().count(); };
        TrendWindow &window = live();
        const auto before = windows();
        QVERIFY(!window.openLog(path));
        QCOMPARE(windows(), before);
        QCOMPARE(tool->boxes.shown.size(), 1);
        const QString message = tool->boxes.shown.front().text;
        QVERIFY2(message.startsWith(QStringLiteral("无法读取记录文件“%1”：").arg(QDir::toNativeSeparators(path))),
                 qPrintable(message));
        QVERIFY2(message.contains(reason), qPrintable(message));
    }

    // The picture has the header above the plot: its title, the time shown and the figures'
    // lines, drawn there.
    void exportCarriesItsHeader()
    {
        start("4,19200\r\n");
        StoredHistory history;
        const std::int64_t now = millisecondsOf(std::chrono::steady_clock::now());
        const std::int64_t wall = QDateTime::currentMSecsSinceEpoch();
        for (int second = -300; second <= 0; ++second)
            history.store.add(now + second * 1000, wall + second * 1000, 400 + second % 7);
        TrendWindow window(history, tool->boxes, tool->window());
        window.resize(800, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QString path = files->filePath(QStringLiteral("趋势.png"));
        QVERIFY(window.exportPng(path));
        const QImage exported(path);
        const QImage plot
            = window.plot->toPixmap(window.plot->width(), window.plot->height(), window.devicePixelRatioF()).toImage();
        QCOMPARE(exported.width(), plot.width());
        QVERIFY(exported.height() > plot.height());
        const QImage header = exported.copy(0, 0, exported.width(), exported.height() - plot.height());
        // The title, the date and time, the span's figures, the verdict's and the link's.
        QVERIFY2(textBands(header) >= 5, qPrintable(QString::number(textBands(header))));
    }

    // Five minutes of readings that end at the time given, the axis labelled by the wall clock.
    void timeAxisAcrossMidnight_data()
    {
        QTest::addColumn<int>("endAfterMidnight"); // seconds; at most 300 back lies the day before
        QTest::addColumn<bool>("dated");
        QTest::newRow("an afternoon") << 15 * 3600 << false;
        QTest::newRow("across midnight") << 150 << true;
    }
    void timeAxisAcrossMidnight()
    {
        QFETCH(int, endAfterMidnight);
        QFETCH(bool, dated);
        start("4,19200\r\n");
        const QDate today = QDate::currentDate();
        const std::int64_t end = QDateTime(today, QTime(0, 0)).toMSecsSinceEpoch() + endAfterMidnight * 1000;
        StoredHistory history;
        const std::int64_t now = millisecondsOf(std::chrono::steady_clock::now());
        for (int second = -300; second <= 0; ++second)
            history.store.add(now + second * 1000, end + second * 1000, 400);
        TrendWindow window(history, tool->boxes, tool->window());
        window.resize(800, 600);
        window.refresh();
        window.plot->replot();
        const QList<QString> labels = window.plot->xAxis->tickVectorLabels();
        QVERIFY(labels.size() >= 2);
        for (const QString &label : labels)
            QVERIFY2(label.contains(QLatin1Char('\n')) == dated, qPrintable(label));
        if (dated) {
            QVERIFY(labels.first().endsWith(today.addDays(-1).toString(QStringLiteral("\nMM-dd"))));
            QVERIFY(labels.last().endsWith(today.toString(QStringLiteral("\nMM-dd"))));
            saveScreenshot(window, QStringLiteral("trend-across-midnight"));
        }
    }

    // "循环" at an interval shorter than one exchange takes on the line: the trend window says so
    // while the run goes; the main window shows nothing of it.
    void cyclicIntervalShorterThanTheLine_data()
    {
        QTest::addColumn<QByteArray>("commSet");
        QTest::addColumn<QString>("interval");
        QTest::addColumn<QString>("warning");
        QTest::newRow("4800 baud, 50 ms") << QByteArray("4,4800\r\n") << "50"
                                          << "循环间隔 50 ms 短于一次通信在 4800 波特下占用线路的 55.0 ms：";
        QTest::newRow("19200 baud, 1000 ms") << QByteArray("4,19200\r\n") << "1000" << QString();
        QTest::newRow("19200 baud, 50 ms") << QByteArray("4,19200\r\n") << "50" << QString();
    }
    void cyclicIntervalShorterThanTheLine()
    {
        QFETCH(QByteArray, commSet);
        QFETCH(QString, interval);
        QFETCH(QString, warning);
        start(commSet);
        frmMain &w = tool->window();
        TrendWindow &window = live();
        window.refresh();
        QVERIFY(window.pacingWarning->text().isEmpty());

        w.txtTimerSet->setText(interval);
        tool->click(w.cmdOneM);
        window.refresh();
        QVERIFY2(window.pacingWarning->text().startsWith(warning), qPrintable(window.pacingWarning->text()));
        QCOMPARE(window.pacingWarning->text().isEmpty(), warning.isEmpty());
        QCOMPARE(window.pacingWarning->isHidden(), warning.isEmpty());
        QVERIFY(tool->boxes.shown.isEmpty());
        if (!warning.isEmpty()) {
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            // The warning whole, and what makes up the line time beside it.
            QVERIFY(window.pacingWarning->width() >= window.pacingWarning->sizeHint().width());
            QVERIFY(window.pacingWarning->toolTip().contains(QStringLiteral("回复 9 字节")));
            saveScreenshot(window, QStringLiteral("trend-interval-warning"));
        }

        tool->click(w.cmdStopOnce);
        window.refresh();
        QVERIFY(window.pacingWarning->text().isEmpty());
        QVERIFY(window.pacingWarning->isHidden());
    }
};

int main(int argc, char *argv[])
{
    useBundledFonts(QStringLiteral(CO2_PROGRAM_DIR));
    QApplication app(argc, argv);
    TrendWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_trend_window.moc"
