// "地址分配…" and "配置快照…" end to end: the real window and serial layer, each tool opened by its
// shortcut and run on the window's own port in turns with the window, the virtual sensor (a bus)
// on the line; what the tools show, the files they write and the frames the sensor saw.

#include "app/tools/sensor_setup_tools.h"
#include "sensor_log_lines.h"
#include "tool_fixture.h"
#include "virtual_sensor_process.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

using namespace co2;
using namespace co2::test;

namespace {

// Upper limit for one whole dialog job, since a job is several exchanges on the serial line; the
// waits that use it end as soon as the expected signal count is reached.
constexpr int kJobTimeoutMs = 20000;

// True means the key was sent, not that a dialog came up, so each caller goes on to check the
// dialog pointer.
bool openedByShortcut(ToolFixture &tool, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
{
    frmMain &w = tool.window();
    w.show();
    w.activateWindow();
    // Qt delivers a shortcut only to an active window, so without this wait the key press could be
    // lost.
    if (!QTest::qWaitForWindowActive(&w))
        return false;
    QTest::keyClick(&w, key, modifiers);
    return true;
}

// The writes (function 6) the sensor saw, as "address register value": "1 B00 B".
QStringList writesSeen(VirtualSensorProcess &sensor)
{
    QStringList writes;
    for (const sensor::LoggedExchange &exchange : sensor.exchanges()) {
        const sensor::Bytes &frame = exchange.request;
        // The length is tested before any byte is indexed. Reads can be 8 bytes long too, so the
        // function byte tells them apart. 01 06 0B 00 00 0B plus its CRC gives 0B * 256 + 00 = B00
        // and the value B; the address stays decimal.
        if (frame.size() == 8 && frame[1] == 6)
            writes << QStringLiteral("%1 %2 %3")
                          .arg(frame[0])
                          .arg(frame[2] * 256 + frame[3], 0, 16)
                          .arg(frame[4] * 256 + frame[5], 0, 16)
                          .toUpper();
    }
    return writes;
}

// The window as it ended, at the scale it ran at, beside the other windows' screenshots.
void saveScreenshot(QWidget &widget, const QString &name)
{
    // A failing QVERIFY returns from this helper only: the test is marked failed, but its caller
    // carries on.
    QVERIFY(QDir().mkpath(QStringLiteral(CO2_SCREENSHOT_DIR)));
    // A run at scale 2 gets names of its own and does not overwrite the pictures of a run at scale
    // 1; 1.5 itself gets no suffix.
    const QString scale = widget.devicePixelRatio() > 1.5 ? QStringLiteral("-200") : QString();
    QVERIFY(widget.grab().save(QStringLiteral(CO2_SCREENSHOT_DIR "/") + name + scale + QStringLiteral(".png")));
}

QString cell(const QTableWidget &table, int row, int column)
{
    // A cell never filled has no item; it reads as empty text, so a comparison fails instead of
    // crashing.
    const QTableWidgetItem *item = table.item(row, column);
    return item ? item->text() : QString();
}

} // namespace

// The tests keep no members: each builds its own tool and sensor and can run alone or in either
// order. Both start the sensor and write the port setting before the tool starts, open the dialog
// by shortcut, work its widgets, wait on its finishing signal and then check table, files and the
// sensor's log.
class SensorSetupEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void addressingLineMovesOneSensorAndRefusesTheNextAtAGivenAddress()
    {
        ToolFixture tool;
        VirtualSensorProcess sensor;
        // The COM4 in this path and the 4 in the setting below must agree, or the tool and the
        // sensor are not on the same line.
        QVERIFY(sensor.start(tool.programDir() + QStringLiteral("/ports/COM4"), {"--bus", "1"}));
        tool.writeCommSet("4,19200\r\n");
        tool.start();
        QVERIFY(openedByShortcut(tool, Qt::Key_N));
        AddressingDialog *dialog = tool.co2Tool().sensorSetupTools().addressingDialog();
        QVERIFY(dialog);
        const QString record = tool.programDir() + QStringLiteral("/record.csv");
        // Start 11 and count 2 plan the addresses 11 and 12, one table row each.
        dialog->startAddress->setValue(11);
        dialog->count->setValue(2);
        dialog->recordFile->setText(record);
        tool.click(dialog->loadButton);
        QCOMPARE(dialog->table->rowCount(), 2);
        QVERIFY(dialog->status->text().contains(QStringLiteral("11")));

        // The spy is attached before the click so that no signal is missed. It accumulates, so the
        // second run waits for size 2.
        QSignalSpy finished(dialog, &AddressingDialog::assignmentFinished);
        tool.click(dialog->assignButton);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, kJobTimeoutMs);
        QCOMPARE(finished.at(0).at(0).value<AddressOutcome>(), AddressOutcome::done);
        QCOMPARE(cell(*dialog->table, 0, 2), QStringLiteral("完成"));
        QCOMPARE(cell(*dialog->table, 0, 3), QStringLiteral("CO2-IR-1000"));
        QVERIFY(dialog->status->text().contains(QStringLiteral("12")));

        // The sensor just given 11 is still the one connected: found there, refused, not moved again.
        tool.click(dialog->assignButton);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, kJobTimeoutMs);
        QCOMPARE(finished.at(1).at(0).value<AddressOutcome>(), AddressOutcome::refused);
        QCOMPARE(cell(*dialog->table, 1, 2), QStringLiteral("拒绝"));
        // Found at 1, 11 silent, written, read back, device text; then 1 silent, the address read.
        QTRY_COMPARE(sensor.exchanges().size(), 5 + 2);
        // One write over both runs shows that the refusal wrote nothing: the sensor at 1 got B
        // hex, which is 11, in register B00.
        QCOMPARE(writesSeen(sensor), QStringList{"1 B00 B"});
        QVERIFY(tool.port().PortOpen()); // the window's port, shared, never closed

        QFile log(record);
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QStringList rows = QString::fromUtf8(log.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // Two attempts and the line before them: the refused attempt is recorded as well.
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[1].section(QLatin1Char(','), 2, 5), QStringLiteral("1,11,CO2-IR-1000,完成"));
        QCOMPARE(rows[2].section(QLatin1Char(','), 2, 3), QStringLiteral("11,12"));
        saveScreenshot(*dialog, QStringLiteral("AddressingDialog"));
    }

    void snapshotComparedAndApplied()
    {
        ToolFixture tool;
        VirtualSensorProcess sensor;
        // Address 9 answers with an exception every time; it stays out of the steps until the last
        // apply, which needs one failing target.
        QVERIFY(sensor.start(tool.programDir() + QStringLiteral("/ports/COM4"),
                             {"--bus", "3,7,9", "--fault", "9:exception:every=1"}));
        tool.writeCommSet("4,19200\r\n");
        tool.start();
        QStringList questions;
        bool answer = true;
        // The lambda holds answer by reference, so changing the variable between clicks changes
        // the reply to the next question.
        tool.co2Tool().sensorSetupTools().setConfirmation([&](const QString &question) {
            questions << question;
            return answer;
        });
        QVERIFY(openedByShortcut(tool, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier));
        SnapshotDialog *dialog = tool.co2Tool().sensorSetupTools().snapshotDialog();
        QVERIFY(dialog);
        QSignalSpy finished(dialog, &SnapshotDialog::finished);
        const QString a = tool.programDir() + QStringLiteral("/a.json"),
                      changed = tool.programDir() + QStringLiteral("/changed.json");

        dialog->addresses->setText(QStringLiteral("3,7"));
        dialog->site->setText(QStringLiteral("Hall"));
        dialog->snapshotFile->setText(a);
        tool.click(dialog->readButton);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, kJobTimeoutMs);
        QFile file(a);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray taken = file.readAll();
        QVERIFY(taken.contains("\"site\": \"Hall\""));

        // Zero of 7 changed to 4100 through a snapshot that holds it.
        QFile other(changed);
        QVERIFY(other.open(QIODevice::WriteOnly));
        // Every quoted 4000 is replaced, also one belonging to address 3, but only address 7 is
        // used as the source below. The copy leaves taken as it was read.
        other.write(QByteArray(taken).replace("\"4000\"", "\"4100\""));
        // Closing flushes the text to disk before the dialog opens the file.
        other.close();
        dialog->snapshotFile->setText(changed);
        dialog->addresses->setText(QStringLiteral("7"));
        dialog->sourceAddress->setValue(7);
        // Only row 1, the zero calibration, stays checked, and this still holds for the later
        // applies.
        for (int row : {0, 2})
            dialog->parameterChecks[row]->setChecked(false);
        tool.click(dialog->applyButton);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, kJobTimeoutMs);
        QCOMPARE(dialog->status->text(), QStringLiteral("全部写入并读回核对无误。"));

        // Against the sensors now: that one field differs, highlighted.
        dialog->snapshotFile->setText(a);
        // The address box still says 7, yet two rows are expected, for the two sensors the
        // snapshot was taken from.
        tool.click(dialog->compareButton);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 3, kJobTimeoutMs);
        QCOMPARE(dialog->status->text(), QStringLiteral("1 处差异（已高亮）。"));
        QCOMPARE(dialog->table->rowCount(), 2);
        QCOMPARE(cell(*dialog->table, 1, 3), QStringLiteral("4000 → 4100"));
        // Every cell is checked, so a highlight in the wrong place fails as surely as a missing
        // one.
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < dialog->table->columnCount(); ++column)
                QCOMPARE(dialog->table->item(row, column)->background().style() != Qt::NoBrush,
                         row == 1 && column == 3);

        // The snapshot's zero back to three addresses: asked first; no, then yes; 9 refuses.
        dialog->addresses->setText(QStringLiteral("3,7,9"));
        // Counted before the refused question, so that a write made despite the no would show in
        // the final count.
        const qsizetype writesBefore = writesSeen(sensor).size();
        answer = false;
        tool.click(dialog->applyButton);
        // Checked without waiting, as the no is dealt with within the click. It emits no finished
        // signal, which is why the next wait is for 4 and not 5.
        QCOMPARE(dialog->status->text(), QStringLiteral("未写入。"));
        QCOMPARE(questions.last(),
                 QStringLiteral("将把 零点校正 = 4000 写入地址 3、7、9，每个值写入后读回核对。是否写入？"));
        answer = true;
        tool.click(dialog->applyButton);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 4, kJobTimeoutMs);
        QCOMPARE(dialog->table->rowCount(), 3);
        QCOMPARE(cell(*dialog->table, 1, 4), QStringLiteral("4000"));
        QCOMPARE(cell(*dialog->table, 1, 5), QStringLiteral("已读回核对"));
        QCOMPARE(cell(*dialog->table, 2, 3), QStringLiteral("否"));
        QCOMPARE(cell(*dialog->table, 2, 5), QStringLiteral("写入没有有效应答（异常回复 异常码 04）。"));
        QCOMPARE(dialog->status->text(), QStringLiteral("有的值未能写入或读回不符：见表中红色的行。"));
        // One write for each of the three addresses: the one to 9 counts too, because the sensor
        // logs the request even when it answers with an exception.
        QTRY_COMPARE(writesSeen(sensor).size(), writesBefore + 3); // none after the no
        saveScreenshot(*dialog, QStringLiteral("SnapshotDialog"));
    }
};

// Supplies main with a QApplication, which the widgets need, and runs each private slot as a test.
QTEST_MAIN(SensorSetupEndToEnd)
#include "test_sensor_setup_dialogs.moc"
