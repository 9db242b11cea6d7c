// "校准…" end to end: the real window and serial layer, the session opened by its shortcut on the
// window's port, shared with the window, which keeps working; the virtual sensor breathing a gas of known
// concentration, and what the sensor logged: the span brought to the reference (合格), a write the sensor acknowledged
// but did not keep (写入失败), a proposal beyond the limit refused with nothing written, a reading that keeps moving,
// and the certificate.

#include "app/window/frm_main.h"
#include "calibration/calibration_certificate.h"
#include "calibration/calibration_dialog.h"
#include "calibration/calibration_tool.h"
#include "tool_fixture.h"
#include "virtual_sensor_process.h"

#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace co2;
using namespace co2::test;

namespace {

constexpr int kStableWaitMs = 30000;

bool logged(VirtualSensorProcess &sensor, const QString &part)
{
    return sensor.logLines().join(QLatin1Char('\n')).contains(part);
}

// The tool on COM4 with the sensor's gas, the calibration window opened by Ctrl+K with a short
// stability rule and every question answered yes.
struct Bench {
    explicit Bench(const QStringList &sensorArguments)
    {
        started = sensor.start(tool.programDir() + QStringLiteral("/ports/COM4"), sensorArguments);
        tool.writeCommSet("4,19200\r\n");
        tool.start();
    }

    CalibrationDialog *open(CalibrationKind kind, double reference)
    {
        frmMain &w = tool.window();
        w.show();
        w.activateWindow();
        if (!QTest::qWaitForWindowActive(&w))
            return nullptr;
        QTest::keyClick(&w, Qt::Key_K, Qt::ControlModifier);
        CalibrationDialog *dialog = tool.calibrationTool().dialog();
        if (!dialog)
            return nullptr;
        dialog->setAsk([this](QWidget *, const QString &question) {
            questions << question;
            return true;
        });
        dialog->kind->setCurrentIndex(dialog->kind->findData(static_cast<int>(kind)));
        dialog->referenceValue->setValue(reference);
        dialog->model->setText(QStringLiteral("CG-1040"));
        dialog->technician->setText(QStringLiteral("Li Wei"));
        dialog->maxSigma->setValue(3);
        dialog->maxSlope->setValue(60);
        dialog->stableSeconds->setValue(3);
        return dialog;
    }

    // Started, as-found recorded once the button opens.
    static bool recordAsFound(CalibrationDialog &dialog)
    {
        QTest::mouseClick(dialog.startButton, Qt::LeftButton);
        if (!QTest::qWaitFor([&] { return dialog.recordAsFoundButton->isEnabled(); }, kStableWaitMs))
            return false;
        QTest::mouseClick(dialog.recordAsFoundButton, Qt::LeftButton);
        return dialog.session()->phase() == CalibrationSession::Phase::adjusting;
    }

    ToolFixture tool;
    VirtualSensorProcess sensor;
    bool started = false;
    QStringList questions;
};

// The window after the session, at 100 % or 200 %, for a look.
void saveScreenshot(QWidget &widget)
{
    QVERIFY(QDir().mkpath(QStringLiteral(CO2_SCREENSHOT_DIR)));
    const QString scale = widget.devicePixelRatio() > 1.5 ? QStringLiteral("-200") : QString();
    QVERIFY(
        widget.grab().save(QStringLiteral(CO2_SCREENSHOT_DIR "/CalibrationDialog") + scale + QStringLiteral(".png")));
}

QString pdfText(const QString &path)
{
    QProcess reader;
    reader.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")), {path, QStringLiteral("-")});
    reader.waitForFinished();
    return QString::fromUtf8(reader.readAllStandardOutput());
}

} // namespace

class TestCalibration : public QObject {
    Q_OBJECT

private slots:
    // True 1040 ppm read as 1000: the window writes 0.9615 as a user would, then the session
    // proposes 0.9615 × 1.04, writes it with function 6, reads it back, and as-left is 合格; the
    // certificate says so; closing gives the port back.
    void spanAdjustmentPasses()
    {
        Bench bench({"--gas", "0s:1040", "--gas-lag", "1s"});
        QVERIFY(bench.started);
        frmMain &w = bench.tool.window();
        w.txtsetValue(0)->setText(QStringLiteral("0.9615"));
        bench.tool.click(w.cmdSet(0));
        QTRY_VERIFY(logged(bench.sensor, QStringLiteral("request 01 06 0A 04 25 8F")));

        CalibrationDialog *dialog = bench.open(CalibrationKind::span, 1040);
        QVERIFY(dialog);
        QCOMPARE(dialog->address->value(), 1); // the window's 设备地址
        QVERIFY(Bench::recordAsFound(*dialog));
        // The window keeps working on the line it shares: its own 单次 shows the reading.
        w.txtValue(0)->clear();
        bench.tool.click(w.comDoOnce);
        QTRY_COMPARE(w.txtValue(0)->text(), QStringLiteral("1000"));
        QVERIFY2(dialog->stableState->text().startsWith(QStringLiteral("稳定")),
                 qPrintable(dialog->stableState->text()));
        const CalibrationRecord &record = dialog->session()->record();
        QCOMPARE(record.asFound->mean, 1000.0);

        bench.tool.click(dialog->adjustButton);
        QCOMPARE(bench.questions.size(), 1);
        QVERIFY2(bench.questions.front().contains(QStringLiteral("0.9615 → 1.0000")),
                 qPrintable(bench.questions.front()));
        QTRY_VERIFY_WITH_TIMEOUT(dialog->recordAsLeftButton->isEnabled(), kStableWaitMs);
        bench.tool.click(dialog->recordAsLeftButton);
        QTRY_COMPARE(dialog->state->text(), QStringLiteral("校准结束：合格"));
        QCOMPARE(record.asLeft->mean, 1040.0);
        // The write, then its read-back, as the sensor saw them.
        const QStringList lines = bench.sensor.exchangeLines();
        const auto write = std::find_if(lines.begin(), lines.end(), [](const QString &line) {
            return line.contains(QStringLiteral("request 01 06 0A 04 27 10"));
        });
        QVERIFY(write != lines.end() && std::next(write) != lines.end());
        QVERIFY2(std::next(write)->contains(QStringLiteral("request 01 03 00 04 00 01")),
                 qPrintable(*std::next(write)));
        QVERIFY(std::next(write)->contains(QStringLiteral("| reply 01 03 02 27 10")));

        QTemporaryDir folder;
        const QString pdf = folder.filePath(certificateStem(*dialog) + QStringLiteral(".pdf"));
        QVERIFY(dialog->saveCertificate(pdf));
        QVERIFY(dialog->saveCertificate(folder.filePath(QStringLiteral("certificate.html"))));
        const QString text = pdfText(pdf);
        for (const QString &shown : {QStringLiteral("结论：合格"), QStringLiteral("CO2-IR-1000"),
                                     QStringLiteral("CG-1040"), QStringLiteral("Li Wei"), QStringLiteral("1.0000")})
            QVERIFY2(text.contains(shown), qPrintable(shown + QStringLiteral(" missing in:\n") + text));

        saveScreenshot(*dialog);
        bench.tool.click(dialog->closeButton);
        QTRY_VERIFY(!bench.tool.calibrationTool().dialog());
        bench.tool.click(w.comDoOnce);
        QTRY_COMPARE(w.txtValue(0)->text(), QStringLiteral("1040"));
        QVERIFY(bench.tool.boxes.shown.isEmpty());
    }

    // The sensor echoes the write and keeps 1.0000: 写入失败, as the read-back shows.
    void lostWriteIsAWriteFailure()
    {
        Bench bench({"--gas", "0s:1040", "--fault", "lost-write:every=1"});
        QVERIFY(bench.started);
        CalibrationDialog *dialog = bench.open(CalibrationKind::span, 1000);
        QVERIFY(dialog);
        QVERIFY(Bench::recordAsFound(*dialog));
        bench.tool.click(dialog->adjustButton);
        QTRY_COMPARE_WITH_TIMEOUT(dialog->state->text(), QStringLiteral("校准结束：写入失败"), kStableWaitMs);
        QVERIFY(logged(bench.sensor, QStringLiteral("request 01 06 0A 04 25 8F")));
        QVERIFY(logged(bench.sensor, QStringLiteral("fault lost-write")));
        QCOMPARE(dialog->session()->record().registersAfter[0], std::optional(10000));
        QVERIFY(!dialog->recordAsLeftButton->isEnabled());
        QVERIFY(dialog->saveButton->isEnabled());
    }

    // Reading 1040 against a reference of 1400: +34.6 %, beyond ±20 %: refused with its reason,
    // no question asked, nothing written.
    void proposalBeyondTheLimitWritesNothing()
    {
        Bench bench({"--gas", "0s:1040"});
        QVERIFY(bench.started);
        CalibrationDialog *dialog = bench.open(CalibrationKind::span, 1400);
        QVERIFY(dialog);
        QVERIFY(Bench::recordAsFound(*dialog));
        bench.tool.click(dialog->adjustButton);
        QVERIFY2(dialog->note->text().contains(QStringLiteral("超过限值 ±20.0 %，未写入")),
                 qPrintable(dialog->note->text()));
        QVERIFY(bench.questions.isEmpty());
        const qsizetype before = bench.sensor.exchangeLines().size();
        QTRY_VERIFY(bench.sensor.exchangeLines().size() > before + 2); // it goes on polling
        QVERIFY(!logged(bench.sensor, QStringLiteral("request 01 06")));
    }

    // A gas rising 20 ppm a second: as-found stays closed for twice the rule's time.
    void movingReadingKeepsAsFoundClosed()
    {
        QString ramp;
        for (int second = 0; second < 120; ++second)
            ramp += (ramp.isEmpty() ? "" : ",") + QStringLiteral("%1s:%2").arg(second).arg(600 + 20 * second);
        Bench bench({"--gas", ramp});
        QVERIFY(bench.started);
        CalibrationDialog *dialog = bench.open(CalibrationKind::check, 1000);
        QVERIFY(dialog);
        bool everEnabled = false;
        QTest::mouseClick(dialog->startButton, Qt::LeftButton);
        connect(dialog->session(), &CalibrationSession::changed, this,
                [&] { everEnabled = everEnabled || dialog->recordAsFoundButton->isEnabled(); });
        // A reading a second: twice the rule's three seconds.
        QTRY_VERIFY_WITH_TIMEOUT(dialog->session()->record().trend.size() > 6, kStableWaitMs);
        QVERIFY(!everEnabled);
        QVERIFY2(dialog->stableState->text().startsWith(QStringLiteral("未稳定")),
                 qPrintable(dialog->stableState->text()));
    }

private:
    static QString certificateStem(const CalibrationDialog &dialog)
    {
        return certificateFileStem(dialog.session()->record());
    }
};

QTEST_MAIN(TestCalibration)
#include "test_calibration.moc"
