// "总线监视…" end to end: the real window and serial layer, the table opened by its shortcut and
// polling on the window's port shared with it, the virtual sensor running a bus on the line: each
// address's counts against what the sensor logged, a device that answers from another address,
// "单次" in the window while the table polls, the session log's rows with their address and label,
// the rows from a baseline file with their labels, and the trend of one address.

#include "app/tools/exchange_monitor.h"
#include "app/tools/exchange_tools.h"
#include "app/tools/session_log.h"
#include "app/tools/survey_baseline_file.h"
#include "bus/bus_table_window.h"
#include "tool_fixture.h"
#include "virtual_sensor_process.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <map>

using namespace co2;
using namespace co2::test;

namespace {

constexpr int kRounds = 4;
constexpr int kPollTimeoutMs = 60000;

struct BusTableRun {
    ToolFixture tool;
    VirtualSensorProcess sensor;
    BusTableWindow *table = nullptr;

    // The sensors on COM4 with these arguments, the window on COM4, the table opened as a user
    // opens it: the main window active, Ctrl+M.
    bool start(const QStringList &arguments)
    {
        if (!sensor.start(tool.programDir() + QStringLiteral("/ports/COM4"), arguments))
            return false;
        tool.writeCommSet("4,19200\r\n");
        tool.start();
        frmMain &w = tool.window();
        w.show();
        w.activateWindow();
        if (!tool.port().PortOpen() || !QTest::qWaitForWindowActive(&w))
            return false;
        QTest::keyClick(&w, Qt::Key_M, Qt::ControlModifier);
        table = tool.busTools().busTable();
        return table && table->isVisible();
    }
    const BusRow &row(std::uint8_t address) { return table->model().row(*table->model().positionOf(address)); }
    // Polls until `rounds` rounds are over, stopped as the last ends so that no request is left on
    // the line uncounted; false when it did not get there.
    bool pollRounds(int rounds, const std::function<void(int round)> &during = {})
    {
        const auto connection = QObject::connect(&table->poller(), &BusPoller::roundFinished, table,
                                                 [this, rounds, during](int round) {
                                                     if (during)
                                                         during(round);
                                                     if (round == rounds)
                                                         table->stopPolling();
                                                 });
        QSignalSpy stopped(&table->poller(), &BusPoller::stopped);
        const bool done = table->startPolling() && stopped.wait(kPollTimeoutMs) && table->poller().rounds() == rounds;
        QObject::disconnect(connection);
        return done;
    }
    std::uint64_t exchangesCounted()
    {
        std::uint64_t counted = 0;
        for (std::size_t position = 0; position < table->model().size(); ++position)
            counted += table->model().row(position).exchanges();
        return counted;
    }
};

// The rows of a session log's CSV, split into fields (no field of these holds a comma).
QList<QStringList> csvRows(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QStringList> rows;
    const QStringList lines
        = QString::fromUtf8(file.readAll().mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (const QString &line : lines.mid(1))
        if (!line.startsWith(QLatin1Char('#'))) // the context rows
            rows << line.split(QLatin1Char(','));
    return rows;
}

void saveScreenshot(QWidget &widget)
{
    QVERIFY(QDir().mkpath(QStringLiteral(CO2_SCREENSHOT_DIR)));
    const QString scale = widget.devicePixelRatio() > 1.5 ? QStringLiteral("-200") : QString();
    QVERIFY(widget.grab().save(QStringLiteral(CO2_SCREENSHOT_DIR "/BusTableWindow") + scale + QStringLiteral(".png")));
}

// The PDF's text as pdftotext lays it out, line by line.
QStringList pdfLines(const QString &path)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!pdftotext.waitForFinished(30000) || pdftotext.exitCode() != 0)
        return {};
    return QString::fromUtf8(pdftotext.readAllStandardOutput()).split(QLatin1Char('\n'));
}

} // namespace

class BusTableEndToEnd : public QObject {
    Q_OBJECT
private slots:
    // 3 and 7 answer, 5 is silent, and 7 answers every third request as address 8.
    void eachAddressCountsWhatItsOwnRequestsGot()
    {
        BusTableRun run;
        QVERIFY(run.start({"--bus", "3,7", "--fault", "7:other-address:every=3"}));
        BusTableWindow &table = *run.table;
        table.addresses->setText(QStringLiteral("3,5,7,8"));
        QVERIFY(table.takeAddresses());
        QVERIFY(run.pollRounds(kRounds, [&table](int) { QVERIFY(!table.startButton->isEnabled()); }));
        const std::uint64_t counted = run.exchangesCounted();
        QCOMPARE(counted, std::uint64_t(4 * (kRounds + 1)));
        QTRY_COMPARE(std::uint64_t(run.sensor.exchanges().size()), counted);

        // Every request the sensor saw was counted on the row of its address, as what came back.
        std::map<int, int> requests, valid, disguised;
        for (const sensor::LoggedExchange &exchange : run.sensor.exchanges()) {
            ++requests[exchange.request[0]];
            if (exchange.faults.find("other-address") != std::string::npos)
                ++disguised[exchange.request[0]];
            else if (!exchange.reply.empty())
                ++valid[exchange.request[0]];
        }
        for (const std::uint8_t address : {3, 5, 7, 8}) {
            const BusRow &row = run.row(address);
            QCOMPARE(row.exchanges(), std::uint64_t(requests[address]));
            QCOMPARE(row.count(BusCount::valid), std::uint64_t(valid[address]));
            QCOMPARE(row.count(BusCount::otherBroken), std::uint64_t(disguised[address]));
        }
        QVERIFY(disguised[7] >= 1);
        QCOMPARE(run.row(8).count(BusCount::unanswered), run.row(8).exchanges()); // 7's disguised replies are not 8's
        QVERIFY(run.row(5).count(BusCount::unanswered) >= std::uint64_t(kRounds + 1));
        QCOMPARE(run.row(5).status(table.model().silentRounds()), BusRowStatus::silent);
        for (const std::uint8_t address : {3, 7}) {
            QVERIFY(run.row(address).reading());
            QVERIFY(run.row(address).deviceText());
            QVERIFY(run.row(address).responseTime(0.95));
        }
        QCOMPARE(table.model().misrouted(), 0u);
        saveScreenshot(table);
    }

    // "单次" in the window while the table polls: its reply in the window, every round of the table
    // counted, and the session log's rows, the window's and the table's, each with the address
    // that went on the wire and that address's label.
    void theWindowKeepsWorkingWhileTheTablePolls()
    {
        BusTableRun run;
        QVERIFY(run.start({"--bus", "3,7"}));
        BusTableWindow &table = *run.table;
        table.addresses->setText(QStringLiteral("3,5,7"));
        QVERIFY(table.takeAddresses());
        QVERIFY(table.model().setData(table.model().index(0, BusTableModel::label), QStringLiteral("Room 3")));
        QVERIFY(table.model().setData(table.model().index(2, BusTableModel::label), QStringLiteral("Room 7")));
        QTemporaryDir files;
        const QString logPath = files.filePath(QStringLiteral("bus.csv"));
        SessionLog &log = run.tool.co2Tool().exchangeTools().sessionLog();
        QVERIFY(log.start(logPath));

        frmMain &w = run.tool.window();
        w.txtStationID->setText(QStringLiteral("7"));
        w.txtValue(0)->clear();
        bool clicked = false;
        QVERIFY(run.pollRounds(kRounds + 2, [&](int round) {
            if (round == 1 && !clicked) {
                clicked = true;
                run.tool.click(w.comDoOnce);
            }
        }));
        QVERIFY(clicked);
        QTRY_VERIFY(!w.txtValue(0)->text().isEmpty()); // its own reply, and none of the table's
        QVERIFY2(w.txtState->toPlainText().startsWith(QStringLiteral(" 07 03 ")),
                 qPrintable(w.txtState->toPlainText()));
        QCOMPARE(run.tool.co2Tool().monitor().requests(), 1u);
        log.stop();

        const std::uint64_t counted = run.exchangesCounted();
        QCOMPARE(counted, std::uint64_t(3 * (kRounds + 3))); // the device texts, then every round
        for (const std::uint8_t address : {3, 5, 7})
            QCOMPARE(run.row(address).exchanges(), std::uint64_t(kRounds + 3));
        QCOMPARE(run.row(5).count(BusCount::unanswered), std::uint64_t(kRounds + 3));
        for (const std::uint8_t address : {3, 7})
            QCOMPARE(run.row(address).count(BusCount::valid), std::uint64_t(kRounds + 3));

        // One row per exchange, the window's "单次" among them; each row's address is its request's
        // first byte, as the sensor saw them.
        const QList<QStringList> rows = csvRows(logPath);
        QCOMPARE(std::uint64_t(rows.size()), counted + 1);
        QStringList logged, onTheWire;
        for (const QStringList &row : rows) {
            QCOMPARE(row.size(), 10);
            const QString request = row.at(3);
            QCOMPARE(row.at(8).toInt(), request.left(2).toInt(nullptr, 16));
            const QString label = row.at(8) == "3" ? "Room 3" : row.at(8) == "7" ? "Room 7" : "";
            QCOMPARE(row.at(9), label);
            if (row.at(8) == "5")
                QCOMPARE(row.at(5), QStringLiteral("无回复"));
            logged << request;
        }
        QTRY_COMPARE(run.sensor.exchanges().size(), rows.size());
        for (const sensor::LoggedExchange &exchange : run.sensor.exchanges())
            onTheWire << QString::fromLatin1(
                QByteArray(reinterpret_cast<const char *>(exchange.request.data()), qsizetype(exchange.request.size()))
                    .toHex(' ')
                    .toUpper());
        logged.sort();
        onTheWire.sort();
        QCOMPARE(logged, onTheWire);

        // The report: one row per sensor with the table's figures, which the log's rows bear out.
        const QString pdf = files.filePath(QStringLiteral("report.pdf"));
        QSignalSpy reported(&table, &BusTableWindow::reportDone);
        table.site->setText(QStringLiteral("Site"));
        table.writeReport(pdf);
        QVERIFY(reported.wait(kPollTimeoutMs));
        QVERIFY2(reported.at(0).at(1).toBool(), qPrintable(table.status->text()));
        const QStringList lines = pdfLines(pdf);
        for (const std::uint8_t address : {3, 5, 7}) {
            QList<QStringList> ofAddress; // the table's rows (the window asked 7 once, validly)
            for (const QStringList &row : rows)
                if (row.at(8).toInt() == address)
                    ofAddress << row;
            const auto failed = std::ranges::count_if(ofAddress,
                                                      [](const QStringList &row) { return row.at(5) != "有效"; });
            const QString errorRate = QString::number(100.0 * double(failed) / double(ofAddress.size()), 'f', 1);
            const QString label = address == 5 ? QStringLiteral(" 5 ") : QStringLiteral("Room %1").arg(address);
            const auto line = std::ranges::find_if(lines, [&](const QString &text) { return text.contains(label); });
            QVERIFY2(line != lines.end(), qPrintable(label));
            QVERIFY2(line->contains(QStringLiteral(" %1 ").arg(errorRate)), qPrintable(*line + " / " + errorRate));
            if (address != 3)
                continue;
            double sum = 0;
            int readings = 0;
            for (const QStringList &row : ofAddress)
                if (row.at(2) == "测量" && row.at(5) == "有效") {
                    sum += row.at(7).toDouble();
                    ++readings;
                }
            const QString mean = QString::number(sum / double(readings), 'f', 1);
            QVERIFY2(line->contains(mean + QString::fromUtf8(" ± ")), qPrintable(*line + " / " + mean));
            QVERIFY2(line->contains(table.model().text(0, BusTableModel::deviceText)), qPrintable(*line));
        }
        QVERIFY(lines.join('\n').contains(QString::fromUtf8("共 3 台传感器")));
    }

    void rowsFromABaselineWithTheirLabels()
    {
        BusTableRun run;
        QVERIFY(run.start({"--bus", "3,7"}));
        QTemporaryDir files;
        SurveyRecord record{"Site", "Tech", 4, 19200, QDateTime::currentDateTime(), {}};
        for (const auto &[address, state, label] :
             {std::tuple{3, AddressState::normal, "Room 1"}, std::tuple{5, AddressState::silent, ""},
              std::tuple{7, AddressState::normal, ""}}) {
            SurveyRow row;
            row.address = std::uint8_t(address);
            row.state = state;
            row.label = label;
            record.rows.push_back(row);
        }
        const QString path = files.filePath("baseline.json");
        QVERIFY(saveSurveyRecord(path, record));
        QVERIFY(run.table->takeBaseline(path));
        QCOMPARE(run.table->model().size(), 2u); // the devices: the silent address is none
        QCOMPARE(run.table->model().text(0, BusTableModel::label), QStringLiteral("Room 1"));
        QCOMPARE(run.table->model().text(1, BusTableModel::label), QString());
        QCOMPARE(run.table->addresses->text(), QStringLiteral("3,7"));
        QCOMPARE(run.table->site->text(), QStringLiteral("Site"));

        // Its trend: a window of its own on that address's readings.
        QSignalSpy rounds(&run.table->poller(), &BusPoller::roundFinished);
        QVERIFY(run.table->startPolling());
        QTRY_VERIFY_WITH_TIMEOUT(rounds.size() >= 2, kPollTimeoutMs);
        QWidget *trend = run.table->openTrend(1);
        QVERIFY(trend);
        QVERIFY(trend->isVisible());
        QVERIFY(trend->windowTitle().endsWith(QStringLiteral(" 7")));
        QCOMPARE(run.table->openTrend(1), trend);
        QVERIFY(run.table->model().history(1).trend().added() >= 2);
    }
};

QTEST_MAIN(BusTableEndToEnd)
#include "test_bus_table.moc"
