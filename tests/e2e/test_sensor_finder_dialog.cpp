// "查找传感器…" end to end: the real window and serial layer, the finder opened by its shortcut,
// the virtual sensor (or a silent pseudo-terminal) on the line, the frames checked as the other
// end saw them and the texts in the controls.

#include "app/tools/port_tools.h"
#include "app/tools/sensor_finder_dialog.h"
#include "app/tools/session_log.h"
#include "pseudo_terminal.h"
#include "tool_fixture.h"
#include "virtual_sensor_process.h"
#include "wire_bytes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

using namespace co2;
using namespace co2::test;

namespace {

constexpr int kFrame = 8;

// The dialog as a user opens it: the main window active, Ctrl+F.
SensorFinderDialog *openFinder(ToolFixture &tool)
{
    frmMain &w = tool.window();
    w.show();
    w.activateWindow();
    if (!QTest::qWaitForWindowActive(&w))
        return nullptr;
    QTest::keyClick(&w, Qt::Key_F, Qt::ControlModifier);
    return tool.portTools().sensorFinderDialog();
}

// The tool on COM4 at 19200 with a pseudo-terminal and nobody on its other end, and the finder.
SensorFinderDialog *openFinderOnASilentLine(ToolFixture &tool, PseudoTerminal &line)
{
    if (!line.isValid() || !line.linkAsPort(tool.programDir(), 4))
        return nullptr;
    tool.writeCommSet("4,19200\r\n");
    tool.start();
    return openFinder(tool);
}

void setRange(SensorFinderDialog &dialog, int first, int last)
{
    dialog.lastAddress->setValue(last);
    dialog.firstAddress->setValue(first);
}

const QString kNotFound = QStringLiteral(
    "未找到传感器。请检查：接线及 A/B 极性（可对调 A、B 再试）；总线两端的 120 欧终端电阻；传感器是否用其他波特率"
    "（勾选“同时尝试…波特”）；传感器地址是否在另一地址范围。");

// build/screenshots/sensorFinder-<what>.png, -200 at 200 %.
void saveScreenshot(QWidget &widget, const QString &what)
{
    QVERIFY(QDir().mkpath(QStringLiteral(CO2_SCREENSHOT_DIR)));
    const QString scale = widget.devicePixelRatio() > 1.5 ? QStringLiteral("-200") : QString();
    QVERIFY(widget.grab().save(QStringLiteral(CO2_SCREENSHOT_DIR "/sensorFinder-") + what + scale
                               + QStringLiteral(".png")));
}

// Every label of the window shows its whole text: as high as its text needs at its width, and no
// wider than the window gives it.
void verifyNoLabelCut(QDialog &dialog)
{
    QTRY_VERIFY(dialog.isVisible());
    QCoreApplication::processEvents(); // the layout of texts set just now
    for (const QLabel *label : dialog.findChildren<QLabel *>()) {
        if (!label->isVisible())
            continue;
        const int needed = label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
        QVERIFY2(needed <= label->height(),
                 qPrintable(QStringLiteral("%1: %2 > %3").arg(label->text()).arg(needed).arg(label->height())));
        if (!label->wordWrap())
            QVERIFY2(label->sizeHint().width() <= label->width(), qPrintable(label->text()));
    }
}

} // namespace

class SensorFinderEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void findsAppliesAndTheNextReadingWorks()
    {
        ToolFixture tool;
        VirtualSensorProcess sensor;
        QVERIFY(sensor.start(tool.programDir() + QStringLiteral("/ports/COM4"), {"--baud", "9600", "--address", "17"}));
        tool.writeCommSet("4,19200\r\n");
        tool.start();
        frmMain &w = tool.window();
        QVERIFY(tool.port().PortOpen());
        QCOMPARE(w.txtStationID->text(), QStringLiteral("1"));
        tool.click(w.cmdOneM); // a cyclic run the finder stops as "停止" does
        QVERIFY(w.Timer2->isTicking());

        SensorFinderDialog *dialog = openFinder(tool);
        QVERIFY(dialog);
        QVERIFY(dialog->isModal());
        QVERIFY(!w.Timer2->isEnabled());
        QVERIFY(!tool.port().PortOpen()); // lent to the finder: the main window sends nothing
        QVERIFY(dialog->runStopped->isVisible()); // said before the search starts
        QCOMPARE(dialog->runStopped->text(), QStringLiteral("循环读取已停止：查找期间串口归查找使用。"));
        QVERIFY(dialog->resumeRun->isChecked());
        dialog->resumeRun->setChecked(false); // the reading after applying is this test's own
        const qsizetype linesBefore = sensor.logLines().size();

        tool.click(dialog->startButton);
        QTRY_COMPARE_WITH_TIMEOUT(dialog->result->text(), QStringLiteral("找到传感器：波特率 9600，地址 17"), 10000);
        QVERIFY(dialog->saveButton->isEnabled());
        verifyNoLabelCut(*dialog);
        saveScreenshot(*dialog, QStringLiteral("found"));
        // The address read went out at 4800 (dropped) and was answered at 9600; nothing else.
        const QStringList during = sensor.logLines().mid(linesBefore);
        QCOMPARE(during.size(), 2);
        QVERIFY2(during[0].endsWith(QStringLiteral(" ignored FA 25 02 00 00 01 99 FE | line at 4800 baud")),
                 qPrintable(during[0]));
        QVERIFY2(during[1].contains(QStringLiteral(" request FA 25 02 00 00 01 99 FE | reply FA 25 01 11 ")),
                 qPrintable(during[1]));

        tool.click(dialog->applyButton);
        QCOMPARE(w.Combo2->currentIndex(), 1);
        QCOMPARE(w.Combo2->currentText(), QStringLiteral("9600"));
        QCOMPARE(w.txtStationID->text(), QStringLiteral("17"));
        tool.click(dialog->closeButton);
        QTRY_VERIFY(!tool.portTools().sensorFinderDialog());

        QVERIFY(tool.port().PortOpen());
        QCOMPARE(tool.port().Settings(), QStringLiteral("9600,N,8,1"));
        QCOMPARE(tool.readCommSet(), QByteArray("4,19200\r\n")); // applied, not saved
        const qsizetype exchangesBefore = sensor.exchangeLines().size();
        tool.click(w.comDoOnce);
        QTRY_VERIFY(sensor.exchangeLines().size() > exchangesBefore);
        QVERIFY2(sensor.exchangeLines()
                     .at(exchangesBefore)
                     .contains(QStringLiteral("request 11 03 00 00 00 02 C6 9B | reply 11 03 04 ")),
                 qPrintable(sensor.exchangeLines().at(exchangesBefore)));
        QTRY_VERIFY(w.txtValue(0)->text() != QStringLiteral("0"));
        QVERIFY(tool.boxes.shown.isEmpty());
    }

    void saveStoresTheFindingAsSaveSettingsDoes()
    {
        ToolFixture tool;
        VirtualSensorProcess sensor;
        QVERIFY(sensor.start(tool.programDir() + QStringLiteral("/ports/COM4"),
                             {"--no-timing", "--baud", "14400", "--address", "3"}));
        tool.writeCommSet("4,19200\r\n");
        tool.start();
        SensorFinderDialog *dialog = openFinder(tool);
        QVERIFY(dialog);
        tool.click(dialog->startButton);
        QTRY_COMPARE_WITH_TIMEOUT(dialog->result->text(), QStringLiteral("找到传感器：波特率 14400，地址 3"), 10000);
        tool.click(dialog->saveButton);
        QCOMPARE(tool.boxes.texts(), QStringList{QStringLiteral("串口设置保存成功")});
        QCOMPARE(tool.readCommSet(), QByteArray("4,14400\r\n"));
        QCOMPARE(tool.window().txtStationID->text(), QStringLiteral("3"));

        // The finder keeps the line after saving: a second search finds the sensor again.
        QVERIFY(!tool.port().PortOpen());
        tool.click(dialog->startButton);
        QTRY_COMPARE_WITH_TIMEOUT(dialog->result->text(), QStringLiteral("找到传感器：波特率 14400，地址 3"), 10000);
        tool.click(dialog->closeButton);
        QTRY_VERIFY(!tool.portTools().sensorFinderDialog());
        QVERIFY(tool.port().PortOpen());
        QCOMPARE(tool.port().Settings(), QStringLiteral("14400,N,8,1"));
    }

    // A sensor that ignores the address read: the scan over the address range finds it.
    void scansTheAddressesWhenTheAddressReadGoesUnanswered()
    {
        ToolFixture tool;
        PseudoTerminal line;
        SensorFinderDialog *dialog = openFinderOnASilentLine(tool, line);
        QVERIFY2(dialog, qPrintable(line.errorText()));
        setRange(*dialog, 3, 6);
        SessionLog &log = tool.co2Tool().exchangeTools().sessionLog();
        const QString logPath = tool.programDir() + QStringLiteral("/log.csv");
        QVERIFY(log.start(logPath));
        tool.click(dialog->startButton);

        // 4 address reads, addresses 3 to 6 at 4800, then 3, 4 and 5 at 9600.
        const QByteArray query = withCrc(wire("05 03 00 00 00 01"));
        QList<QByteArray> seen;
        while (seen.size() < 11 && line.waitForBytes(kFrame)) {
            const QByteArray frame = line.readAvailable();
            seen << frame;
            if (frame == query && line.lineSettings() == QStringLiteral("9600,N,8,1"))
                QVERIFY(line.write(withCrc(wire("05 03 02 01 90"))));
        }
        QTRY_COMPARE(dialog->result->text(), QStringLiteral("找到传感器：波特率 9600，地址 5"));
        QCOMPARE(seen.size(), 11);
        QCOMPARE(seen.count(wire("FA 25 02 00 00 01 99 FE")), 4);
        QCOMPARE(seen.count(query), 2); // at 4800, unanswered, and at 9600
        QCOMPARE(dialog->progress->value(), 11);
        dialog->close();

        // Every probe is a row of the log while it is on, marked as the finder's.
        log.stop();
        QFile file(logPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QStringList rows;
        for (const QString &line : QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"))) {
            if (line.contains(QStringLiteral("查找传感器/")))
                rows << line.section(QLatin1Char(','), 2, 5);
        }
        QCOMPARE(rows.size(), 11);
        QCOMPARE(rows.count(QStringLiteral("查找传感器/读地址,FA 25 02 00 00 01 99 FE,,无回复")), 4);
        QCOMPARE(rows.first(), QStringLiteral("查找传感器/读地址,FA 25 02 00 00 01 99 FE,,无回复"));
        QCOMPARE(rows.last(),
                 QStringLiteral("查找传感器/测量,%1,%2,有效")
                     .arg(echoOf(query).trimmed(), echoOf(withCrc(wire("05 03 02 01 90"))).trimmed()));
    }

    void noSensorEndsAfterTheStatedWorstCase()
    {
        ToolFixture tool;
        PseudoTerminal line;
        SensorFinderDialog *dialog = openFinderOnASilentLine(tool, line);
        QVERIFY2(dialog, qPrintable(line.errorText()));
        setRange(*dialog, 1, 2);
        // 4 address reads and 2 queries at each of 4 rates: 3 probes at each rate.
        const int worstCaseMs = 3 * (96 + 73 + 66 + 62);
        QVERIFY2(dialog->note->text().contains(QStringLiteral("共 12 次尝试，最坏情况约需 0.9 秒")),
                 qPrintable(dialog->note->text()));
        QVERIFY(dialog->note->text().contains(QStringLiteral("每次尝试最多等待 62–96 毫秒")));

        QVERIFY(!dialog->runStopped->isVisible()); // no run was going: nothing to say or resume
        QVERIFY(!dialog->resumeRun->isVisible());

        QStringList tries; // the progress bar as each try went out
        connect(&dialog->finder(), &SensorFinder::trying, this, [&] { tries << dialog->progress->text(); });
        QElapsedTimer elapsed;
        elapsed.start();
        tool.click(dialog->startButton);
        QTRY_COMPARE_WITH_TIMEOUT(dialog->result->text(), kNotFound, 10000);
        QCOMPARE(dialog->progress->text(), QStringLiteral("12 / 12"));
        QCOMPARE(tries.size(), 12);
        QCOMPARE(tries[0], QStringLiteral("0 / 12：4800 波特，读地址（发往 250）"));
        QCOMPARE(tries[3], QStringLiteral("3 / 12：19200 波特，读地址（发往 250）"));
        QCOMPARE(tries[5], QStringLiteral("5 / 12：4800 波特，测量查询，地址 2"));
        QCOMPARE(tries[11], QStringLiteral("11 / 12：19200 波特，测量查询，地址 2"));
        verifyNoLabelCut(*dialog);
        saveScreenshot(*dialog, QStringLiteral("none-found"));
        QVERIFY2(elapsed.elapsed() >= worstCaseMs, qPrintable(QString::number(elapsed.elapsed())));
        QCOMPARE(dialog->progress->value(), 12);
        const QByteArray sent = line.readAvailable();
        QCOMPARE(sent.size(), 12 * kFrame);
        QCOMPARE(sent.left(kFrame), wire("FA 25 02 00 00 01 99 FE"));
        QCOMPARE(sent.mid(4 * kFrame, kFrame), withCrc(wire("01 03 00 00 00 01")));
        QCOMPARE(sent.mid(11 * kFrame, kFrame), withCrc(wire("02 03 00 00 00 01")));

        tool.click(dialog->closeButton);
        QTRY_VERIFY(!tool.portTools().sensorFinderDialog());
        QVERIFY(tool.port().PortOpen()); // as it was: COM4 at 19200
        QCOMPARE(tool.port().Settings(), QStringLiteral("19200,N,8,1"));
        QCOMPARE(line.lineSettings(), QStringLiteral("19200,N,8,1"));
    }

    void cancelStopsWithinOneTry()
    {
        ToolFixture tool;
        PseudoTerminal line;
        SensorFinderDialog *dialog = openFinderOnASilentLine(tool, line);
        QVERIFY2(dialog, qPrintable(line.errorText()));
        tool.click(dialog->startButton);
        QVERIFY(line.waitForBytes(3 * kFrame));
        tool.click(dialog->cancelButton);
        QCOMPARE(dialog->result->text(), QStringLiteral("已取消查找"));
        QVERIFY(dialog->startButton->isEnabled());
        QVERIFY(!dialog->cancelButton->isEnabled());
        const qsizetype probesSent = line.readAvailable().size() / kFrame;
        QVERIFY(probesSent >= 3 && probesSent < 12);

        // The next frame on the line is the main window's own query: the finder sent nothing more.
        tool.click(dialog->closeButton);
        QTRY_VERIFY(!tool.portTools().sensorFinderDialog());
        tool.click(tool.window().comDoOnce);
        QVERIFY(line.waitForBytes(kFrame));
        QCOMPARE(line.readAvailable(), wire("01 03 00 00 00 02 C4 0B"));
    }

    // The description of the plan grows with the extended rates: the window makes room for it.
    void planTextIsWholeWithEitherRateChoice_data()
    {
        QTest::addColumn<bool>("otherRates");
        QTest::newRow("port list rates") << false;
        QTest::newRow("extended rates") << true;
    }
    void planTextIsWholeWithEitherRateChoice()
    {
        QFETCH(bool, otherRates);
        ToolFixture tool;
        PseudoTerminal line;
        SensorFinderDialog *dialog = openFinderOnASilentLine(tool, line);
        QVERIFY2(dialog, qPrintable(line.errorText()));
        dialog->otherRates->setChecked(otherRates);
        QVERIFY(dialog->note->text().contains(QStringLiteral("115200")) == otherRates);
        verifyNoLabelCut(*dialog);
        dialog->close();
    }

    // Closing gives a stopped run back through "循环" when asked to; otherwise the window stays as
    // the finder left it.
    void closingResumesTheStoppedRunWhenTicked_data()
    {
        QTest::addColumn<bool>("runGoing");
        QTest::addColumn<bool>("resume");
        QTest::newRow("run going, resume ticked") << true << true;
        QTest::newRow("run going, resume unticked") << true << false;
        QTest::newRow("no run going") << false << false;
    }
    void closingResumesTheStoppedRunWhenTicked()
    {
        QFETCH(bool, runGoing);
        QFETCH(bool, resume);
        ToolFixture tool;
        PseudoTerminal line;
        QVERIFY2(line.isValid() && line.linkAsPort(tool.programDir(), 4), qPrintable(line.errorText()));
        tool.writeCommSet("4,19200\r\n");
        tool.start();
        frmMain &w = tool.window();
        w.txtTimerSet->setText(QStringLiteral("500"));
        if (runGoing)
            tool.click(w.cmdOneM);
        w.lblCounter->setText(QStringLiteral("7")); // "循环" starts its count again at 1
        SensorFinderDialog *dialog = openFinder(tool);
        QVERIFY(dialog);
        QVERIFY(!w.Timer2->isEnabled());
        QCOMPARE(dialog->resumeRun->isVisible(), runGoing);
        QCOMPARE(dialog->resumeRun->isChecked(), runGoing);
        dialog->resumeRun->setChecked(resume);
        tool.click(dialog->closeButton);
        QTRY_VERIFY(!tool.portTools().sensorFinderDialog());

        QCOMPARE(w.Timer2->isEnabled(), resume);
        QCOMPARE(w.lblCounter->text(), resume ? QStringLiteral("1") : QStringLiteral("7"));
        if (resume) { // at its interval, on the port given back: the run's query on the line
            QCOMPARE(w.Timer2->interval(), 500);
            QVERIFY(line.waitForBytes(kFrame));
            QCOMPARE(line.readAvailable().left(kFrame), wire("01 03 00 00 00 02 C4 0B"));
        }
        QVERIFY(tool.boxes.shown.isEmpty());
    }

    // The tools open the port the window shows selected; with none selected they ask for one.
    void toolsTakeThePortSelectedInTheWindow_data()
    {
        QTest::addColumn<QByteArray>("commSet");
        QTest::addColumn<bool>("survey");
        QTest::addColumn<QString>("portText");
        QTest::newRow("finder, COM4 saved") << QByteArray("4,19200\r\n") << false << QStringLiteral("串口：COM4（");
        QTest::newRow("finder, no comm.set") << QByteArray() << false << QString();
        QTest::newRow("survey, no comm.set") << QByteArray() << true << QString();
    }
    void toolsTakeThePortSelectedInTheWindow()
    {
        QFETCH(QByteArray, commSet);
        QFETCH(bool, survey);
        QFETCH(QString, portText);
        ToolFixture tool;
        if (!commSet.isEmpty())
            tool.writeCommSet(commSet);
        tool.start();
        QCOMPARE(tool.window().Combo1->currentIndex() >= 0, !portText.isEmpty());
        if (survey)
            tool.portTools().openBusSurvey();
        else
            tool.portTools().openSensorFinder();
        QDialog *dialog = survey ? static_cast<QDialog *>(tool.portTools().busSurveyDialog())
                                 : tool.portTools().sensorFinderDialog();
        if (portText.isEmpty()) {
            QVERIFY(!dialog);
            QCOMPARE(tool.boxes.texts(), QStringList{QStringLiteral("请选择端口")});
            return;
        }
        QVERIFY(dialog);
        QVERIFY2(tool.portTools().sensorFinderDialog()->port->text().startsWith(portText),
                 qPrintable(tool.portTools().sensorFinderDialog()->port->text()));
        dialog->close();
    }
};

QTEST_MAIN(SensorFinderEndToEnd)
#include "test_sensor_finder_dialog.moc"
