// "总线巡检…" end to end: the real window and serial layer, the survey opened by its shortcut, the
// virtual sensor running a bus on the line (or a silent pseudo-terminal), each address's state as
// the table shows it, the frames as the other end saw them, the baseline file and the CSV.

#include "app/tools/bus_survey_dialog.h"
#include "app/tools/port_tools.h"
#include "core/survey_result.h"
#include "pseudo_terminal.h"
#include "tool_fixture.h"
#include "virtual_sensor_process.h"
#include "wire_bytes.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace co2;
using namespace co2::test;

namespace {

// Bytes of a Modbus RTU read request: address, function, first register, number of registers and
// CRC, as in 04 03 00 00 00 02 C4 5E.
constexpr int kFrame = 8;
constexpr int kSurveyTimeoutMs = 60000;
// Two devices share address 12 and both answer its requests; the one at 9 sends a bad CRC with
// every reply.
const QStringList kBus{"--bus", "4,9,12,12", "--fault", "9:bad-crc:every=1"};

// The dialog as a user opens it: the main window active, Ctrl+B.
BusSurveyDialog *openSurvey(ToolFixture &tool)
{
    frmMain &w = tool.window();
    w.show();
    w.activateWindow();
    // The shortcut needs an active window. Null tells the caller that activation failed or that no
    // dialog is open, so callers check the pointer before using it.
    if (!QTest::qWaitForWindowActive(&w))
        return nullptr;
    QTest::keyClick(&w, Qt::Key_B, Qt::ControlModifier);
    return tool.portTools().busSurveyDialog();
}

// Both ends are surveyed: 3 to 13 makes 11 rows.
void setRange(BusSurveyDialog &dialog, int first, int last)
{
    dialog.lastAddress->setValue(last);
    dialog.firstAddress->setValue(first);
}

bool surveyDone(BusSurveyDialog &dialog)
{
    // A cancelled survey shows another text, "巡检已取消。", and so doesn't count as done.
    return dialog.status->text().startsWith(QStringLiteral("巡检完成"));
}

// Looks the address up in column 0 rather than computing a row, so it works for any range. An
// address not in the table gives an empty string, which matches no state.
QString stateShownFor(const QTableWidget &table, int address)
{
    for (int row = 0; row < table.rowCount(); ++row)
        if (table.item(row, 0)->text() == QString::number(address))
            return table.item(row, 1)->text();
    return {};
}

// The state the first pass's replies to `address`, as the sensor logged them, give by the rule.
QString stateByTheRule(const QList<sensor::LoggedExchange> &exchanges, int address, int probes)
{
    std::vector<Exchange> judged;
    // Keeps the first `probes` requests to the address; those of the second pass come later in the
    // log and are left out. The size is tested first, so request[0] isn't read from an empty
    // request.
    for (const sensor::LoggedExchange &exchange : exchanges) {
        if (exchange.request.size() != kFrame || exchange.request[0] != address || std::ssize(judged) == probes)
            continue;
        Frame request{};
        std::copy(exchange.request.begin(), exchange.request.end(), request.begin());
        judged.push_back(judgedExchange(NoRequest, request, exchange.reply, std::chrono::milliseconds(1)));
    }
    // Only the pointer is handed on, so the state's text has to end in a NUL.
    return QString::fromUtf8(addressStateText(addressState(judged)).data());
}

// A QVERIFY that fails here leaves this function alone: the test is marked as failed but its
// caller goes on.
void saveScreenshot(QWidget &widget)
{
    QVERIFY(QDir().mkpath(QStringLiteral(CO2_SCREENSHOT_DIR)));
    // A run at double scale gets a name of its own and doesn't overwrite the picture taken at
    // normal scale.
    const QString scale = widget.devicePixelRatio() > 1.5 ? QStringLiteral("-200") : QString();
    QVERIFY(widget.grab().save(QStringLiteral(CO2_SCREENSHOT_DIR "/BusSurveyDialog") + scale + QStringLiteral(".png")));
}

} // namespace

class BusSurveyEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void surveyShowsEachAddressAndGivesThePortBack()
    {
        ToolFixture tool;
        VirtualSensorProcess sensor;
        // The sensor provides the line that COM4 stands for, so it is started before the program
        // that opens port 4.
        QVERIFY(sensor.start(tool.programDir() + QStringLiteral("/ports/COM4"), kBus));
        tool.writeCommSet("4,19200\r\n");
        tool.start();
        frmMain &w = tool.window();
        w.txtStationID->setText(QStringLiteral("4"));
        tool.click(w.cmdOneM); // a cyclic run the survey stops as "停止" does
        QVERIFY(w.Timer2->isTicking());

        BusSurveyDialog *dialog = openSurvey(tool);
        QVERIFY(dialog);
        QVERIFY(dialog->isModal());
        // With the dialog open the cyclic run is off and the port is closed; two users of one line
        // would mix their frames.
        QVERIFY(!w.Timer2->isEnabled());
        QVERIFY(!tool.port().PortOpen()); // lent to the survey
        QCOMPARE(dialog->rate->currentText(), QStringLiteral("19200"));
        setRange(*dialog, 1, 15);
        // 15 addresses with three probes each.
        QVERIFY2(dialog->note->text().contains(QStringLiteral("共 45 次探测")), qPrintable(dialog->note->text()));
        // The cyclic run has already put exchanges in the log. Their number is noted so that mid()
        // below leaves just those of the survey.
        const qsizetype exchangesBefore = sensor.exchanges().size();

        tool.click(dialog->startButton);
        QVERIFY(dialog->cancelButton->isEnabled());
        QVERIFY(!dialog->startButton->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(surveyDone(*dialog), kSurveyTimeoutMs);

        const QList<sensor::LoggedExchange> during = sensor.exchanges().mid(exchangesBefore);
        // Address 0 is the Modbus broadcast, hence the lower bound of 1.
        for (const sensor::LoggedExchange &exchange : during) // nothing to the broadcast, nothing outside the range
            QVERIFY(exchange.request.size() == kFrame && exchange.request[0] >= 1 && exchange.request[0] <= 15);
        for (const QString &logged : sensor.logLines())
            QVERIFY2(!logged.contains(QStringLiteral(" ignored ")), qPrintable(logged)); // and no stray bytes
        // The first pass, and the second pass of 20 for the two that answered badly.
        QCOMPARE(during.size(), 45 + 2 * 20);
        // One row for each address from 1, so address a is in row a - 1: row 3 is address 4 and
        // row 8 is address 9.
        QCOMPARE(dialog->table->rowCount(), 15);
        // What the two devices at 12 make of a reply depends on how their bytes meet, so its
        // expected state is worked out from the logged replies. The others are fixed: 4 is normal,
        // 9 has check errors and the rest are silent.
        for (int address = 1; address <= 15; ++address) {
            const QString expected = address == 4 ? QStringLiteral("正常")
                : address == 9                    ? QStringLiteral("校验错误")
                : address == 12                   ? stateByTheRule(during, 12, 3)
                                                  : QStringLiteral("无应答");
            QCOMPARE(stateShownFor(*dialog->table, address), expected);
        }
        // The rule above is the program's own, so this sets a bound apart from it: two devices at
        // one address may show as check errors or as intermittent, but not as normal or silent.
        QVERIFY(QStringList({QStringLiteral("校验错误"), QStringLiteral("时好时坏")})
                    .contains(stateShownFor(*dialog->table, 12)));
        QVERIFY(!dialog->table->item(3, 2)->text().isEmpty()); // address 4's reading
        QVERIFY(!dialog->table->item(3, 4)->text().isEmpty()); // and its median response time
        // Column 6 is the share of broken replies in percent.
        QCOMPARE(dialog->table->item(3, 6)->text(), QStringLiteral("0.0"));
        QCOMPARE(dialog->table->item(8, 6)->text(), QStringLiteral("100.0")); // every reply of 9 broken
        QVERIFY(dialog->saveBaselineButton->isEnabled());
        saveScreenshot(*dialog);

        tool.click(dialog->closeButton);
        // Retried, as the dialog may go away only once the event loop runs.
        QTRY_VERIFY(!tool.portTools().busSurveyDialog());
        QVERIFY(tool.port().PortOpen());
        QCOMPARE(tool.port().Settings(), QStringLiteral("19200,N,8,1"));
        // Counted just before the click, so at(exchangesAfter) is the first exchange logged after
        // it.
        const qsizetype exchangesAfter = sensor.exchangeLines().size();
        tool.click(w.comDoOnce);
        QTRY_VERIFY(sensor.exchangeLines().size() > exchangesAfter);
        QVERIFY2(sensor.exchangeLines()
                     .at(exchangesAfter)
                     .contains(QStringLiteral("request 04 03 00 00 00 02 C4 5E | reply 04 03 04 ")),
                 qPrintable(sensor.exchangeLines().at(exchangesAfter)));
        // The reading reaches the window some time after the sensor has logged the exchange.
        QTRY_VERIFY(w.txtValue(0)->text() != QStringLiteral("0"));
        // No message box came up along the way.
        QVERIFY(tool.boxes.shown.isEmpty());
    }

    // One device at 4 and a fault on its replies: each reply is checked before it counts.
    void eachReplyIsCheckedBeforeItCounts_data()
    {
        QTest::addColumn<QStringList>("fault");
        QTest::addColumn<QString>("state");
        QTest::newRow("clean replies") << QStringList{} << QStringLiteral("正常");
        // Here and in the next two rows every reply is spoilt, so all three probes fail and the
        // state is a check error, not intermittent.
        QTest::newRow("from another address")
            << QStringList{"--fault", "other-address:every=1"} << QStringLiteral("校验错误");
        QTest::newRow("bytes trailing the reply")
            << QStringList{"--fault", "trailing:every=1"} << QStringLiteral("校验错误");
        QTest::newRow("half a reply") << QStringList{"--fault", "partial:every=1"} << QStringLiteral("校验错误");
        // One bad reply in three probes is enough to be called intermittent. The same goes for
        // lost replies in the next row, where the rest are good.
        QTest::newRow("a bad CRC now and then")
            << QStringList{"--fault", "bad-crc:every=3"} << QStringLiteral("时好时坏");
        QTest::newRow("every other reply lost") << QStringList{"--fault", "none:every=2"} << QStringLiteral("时好时坏");
    }

    void eachReplyIsCheckedBeforeItCounts()
    {
        QFETCH(QStringList, fault);
        QFETCH(QString, state);
        ToolFixture tool;
        VirtualSensorProcess sensor;
        QVERIFY(sensor.start(tool.programDir() + QStringLiteral("/ports/COM4"), QStringList{"--address", "4"} + fault));
        tool.writeCommSet("4,19200\r\n");
        tool.start();
        BusSurveyDialog *dialog = openSurvey(tool);
        QVERIFY(dialog);
        // A single address, so the first pass is exactly three requests.
        setRange(*dialog, 4, 4);
        tool.click(dialog->startButton);
        QTRY_VERIFY_WITH_TIMEOUT(surveyDone(*dialog), kSurveyTimeoutMs);
        // The number of exchanges compared next runs from the sensor's start. 3 or 23 therefore
        // also shows that opening the window and the dialog sends nothing.
        QCOMPARE(stateShownFor(*dialog->table, 4), state);
        // The second pass for an address that answered, but not cleanly.
        QCOMPARE(sensor.exchanges().size(), state == QStringLiteral("正常") ? 3 : 3 + 20);
    }

    // The read chosen goes to each address; the device text read fills its column.
    void surveysWithEachRead_data()
    {
        QTest::addColumn<int>("read");
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QString>("deviceText");
        // The number is the index in the dialog's list of reads. The six bytes written here become
        // a frame of eight once withCrc() has added the checksum.
        QTest::newRow("measurement query") << 0 << withCrc(wire("04 03 00 00 00 02")) << QString();
        QTest::newRow("address read") << 1 << withCrc(wire("04 25 02 00 00 01")) << QString();
        QTest::newRow("device text read") << 2 << withCrc(wire("04 26 00 00 00 05")) << QStringLiteral("CO2-IR-1000");
    }

    void surveysWithEachRead()
    {
        QFETCH(int, read);
        QFETCH(QByteArray, request);
        QFETCH(QString, deviceText);
        ToolFixture tool;
        VirtualSensorProcess sensor;
        QVERIFY(sensor.start(tool.programDir() + QStringLiteral("/ports/COM4"), {"--bus", "4,9"}));
        tool.writeCommSet("4,19200\r\n");
        tool.start();
        BusSurveyDialog *dialog = openSurvey(tool);
        QVERIFY(dialog);
        // Address 5 has no device, so one survey shows both an answer and a silence.
        setRange(*dialog, 4, 5);
        dialog->read->setCurrentIndex(read);
        tool.click(dialog->startButton);
        QTRY_VERIFY_WITH_TIMEOUT(surveyDone(*dialog), kSurveyTimeoutMs);
        QCOMPARE(stateShownFor(*dialog->table, 4), QStringLiteral("正常"));
        QCOMPARE(stateShownFor(*dialog->table, 5), QStringLiteral("无应答"));
        // Row 0 is address 4. For the two reads that don't ask for the text, the column has to
        // stay empty.
        QCOMPARE(dialog->table->item(0, 3)->text().trimmed(), deviceText);
        const QList<sensor::LoggedExchange> exchanges = sensor.exchanges();
        // Two addresses with three probes each. The silent one is logged too, and neither gets a
        // second pass: 4 answered cleanly and 5 not at all.
        QCOMPARE(exchanges.size(), 6);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(exchanges[0].request.data()),
                            qsizetype(exchanges[0].request.size())),
                 request);
    }

    void baselineComparedWithASurveyWithoutADevice()
    {
        ToolFixture tool;
        // Held by pointer, so that the process can be replaced by another on the same link while
        // the dialog stays open.
        auto sensor = std::make_unique<VirtualSensorProcess>();
        const QString link = tool.programDir() + QStringLiteral("/ports/COM4");
        QVERIFY(sensor->start(link, kBus));
        tool.writeCommSet("4,19200\r\n");
        tool.start();
        BusSurveyDialog *dialog = openSurvey(tool);
        QVERIFY(dialog);
        setRange(*dialog, 3, 13);
        // One probe for each address keeps the first pass to 11 requests.
        dialog->probesPerAddress->setValue(1);
        dialog->site->setText(QStringLiteral("二号楼"));
        dialog->technician->setText(QStringLiteral("王工"));
        tool.click(dialog->startButton);
        QTRY_VERIFY_WITH_TIMEOUT(surveyDone(*dialog), kSurveyTimeoutMs);

        QTemporaryDir files;
        const QString baseline = files.filePath(QStringLiteral("baseline.json"));
        QVERIFY(dialog->saveBaseline(baseline));
        QFile saved(baseline);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QJsonObject survey = QJsonDocument::fromJson(saved.readAll()).object();
        QCOMPARE(survey["site"].toString(), QStringLiteral("二号楼"));
        QCOMPARE(survey["technician"].toString(), QStringLiteral("王工"));
        QCOMPARE(survey["port"].toInt(), 4);
        QCOMPARE(survey["baud"].toInt(), 19200);
        QVERIFY(!survey["date"].toString().isEmpty());
        QCOMPARE(survey["rows"].toArray().size(), 11);
        // Row 1 is address 4, as the range starts at 3. The file holds the identifier "normal" and
        // not the text 正常 of the table.
        QCOMPARE(survey["rows"].toArray().at(1).toObject()["state"].toString(), QStringLiteral("normal"));

        // The same survey again: nothing changed.
        QVERIFY(dialog->compareWithBaseline(baseline));
        QVERIFY2(dialog->comparison->text().contains(QStringLiteral("没有变化")),
                 qPrintable(dialog->comparison->text()));

        // The devices at 12 gone from the bus.
        sensor.reset();
        // Started after the first sensor has been let go, since both use the same link. The fault
        // at 9 is kept, so 12 is the one address that differs from the baseline.
        sensor = std::make_unique<VirtualSensorProcess>();
        QVERIFY(sensor->start(link, {"--bus", "4,9", "--fault", "9:bad-crc:every=1"}));
        tool.click(dialog->startButton);
        QTRY_VERIFY_WITH_TIMEOUT(surveyDone(*dialog), kSurveyTimeoutMs);
        QVERIFY(dialog->compareWithBaseline(baseline));
        // A heading and one line for each kind of change: address 9 is broken in both surveys and
        // isn't listed, 12 is listed as missing.
        const QStringList lines = dialog->comparison->text().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[1], QStringLiteral("缺少：地址 12"));

        const QString csv = files.filePath(QStringLiteral("survey.csv"));
        QVERIFY(dialog->exportCsv(csv));
        QFile table(csv);
        QVERIFY(table.open(QIODevice::ReadOnly));
        const QList<QByteArray> csvLines = table.readAll().split('\n');
        QCOMPARE(csvLines.size(), 1 + 11 + 1); // header, rows, nothing after the last CRLF
        // The UTF-8 byte order mark, by which spreadsheet programs recognise the encoding of the
        // Chinese text.
        QVERIFY(csvLines[0].startsWith("\xEF\xBB\xBF"));
        QVERIFY2(csvLines[10].startsWith(QByteArray("12,") + QString::fromUtf8("无应答").toUtf8()),
                 csvLines[10].constData());

        // A baseline that can't be read gives false and a message in place of the last comparison,
        // which would otherwise still seem to apply.
        QVERIFY(!dialog->compareWithBaseline(files.filePath(QStringLiteral("none.json"))));
        QVERIFY(dialog->comparison->text().startsWith(QStringLiteral("无法读取基线")));
    }

    void cancelStopsWithinOneProbe()
    {
        ToolFixture tool;
        // Nothing answers on this line, so each probe has to wait for its reply in vain and the
        // survey is still running when it is cancelled.
        PseudoTerminal line;
        QVERIFY2(line.isValid() && line.linkAsPort(tool.programDir(), 4), qPrintable(line.errorText()));
        tool.writeCommSet("4,19200\r\n");
        tool.start();
        BusSurveyDialog *dialog = openSurvey(tool);
        QVERIFY(dialog);
        tool.click(dialog->startButton);
        // Three requests, the whole first pass for address 1.
        QVERIFY(line.waitForBytes(3 * kFrame));
        QTRY_VERIFY(dialog->status->text().startsWith(QStringLiteral("正在探测地址 ")));
        tool.click(dialog->cancelButton);
        // Checked without a retry: the cancel has to take effect within the click itself.
        QCOMPARE(dialog->status->text(), QStringLiteral("巡检已取消。"));
        QVERIFY(dialog->startButton->isEnabled());
        QVERIFY(!dialog->cancelButton->isEnabled());
        // Also empties the line, so that the read at the end sees just what is sent after the
        // cancel.
        const QByteArray sent = line.readAvailable();
        QCOMPARE(sent.left(kFrame), withCrc(wire("01 03 00 00 00 02")));
        // The range is left as the dialog sets it. Addresses 1 to 247 with three probes each would
        // take 741 frames, so fewer means that the survey stopped early.
        QVERIFY(sent.size() / kFrame < 3 * 247);

        // The next frame on the line is the main window's own query: the survey sent nothing more.
        tool.click(dialog->closeButton);
        QTRY_VERIFY(!tool.portTools().busSurveyDialog());
        QVERIFY(tool.port().PortOpen());
        tool.click(tool.window().comDoOnce);
        // The comparison that follows is of everything on the line, so a late frame of the survey
        // would make it fail.
        QVERIFY(line.waitForBytes(kFrame));
        QCOMPARE(line.readAvailable(), wire("01 03 00 00 00 02 C4 0B"));
    }
};

// Real windows are shown, clicked and grabbed, which takes a full QApplication.
QTEST_MAIN(BusSurveyEndToEnd)
#include "test_bus_survey_dialog.moc"
