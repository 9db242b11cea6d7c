// The calibration session and its certificate in the Windows build under Wine: a span adjustment
// against the Linux virtual sensor that scripts/windows/test.sh runs with a gas of 1040 ppm on
// COM<CO2_GAS_SENSOR_PORT>, on the window's shared line through the Win32 serial layer; the
// certificate written as PDF and HTML.

#include "calibration/calibration_dialog.h"
#include "calibration/calibration_tool.h"
#include "tool_fixture.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

using namespace co2;
using namespace co2::test;

namespace {

// Limit in milliseconds for each wait on the dialog. The waits end as soon as their condition
// holds, so a quick run does not take the full minute.
constexpr int kStableWaitMs = 60000;

} // namespace

class WindowsCalibration : public QObject {
    Q_OBJECT
private slots:
    void spanAdjustmentAndCertificate()
    {
        const int port = qEnvironmentVariableIntValue("CO2_GAS_SENSOR_PORT");
        // An unset variable reads as 0, so a run without the gas sensor is skipped, not failed.
        if (port == 0)
            QSKIP("no gas sensor: run by scripts/windows/test.sh");
        ToolFixture tool;
        tool.writeCommSet(QByteArray::number(port) + ",19200\r\n");
        tool.start();
        tool.calibrationTool().open();
        CalibrationDialog *dialog = tool.calibrationTool().dialog();
        QVERIFY(dialog);
        // Every question gets a yes at once, so the run never waits for a person.
        dialog->setAsk([](QWidget *, const QString &) { return true; });
        // The entry is found by the enum value stored with it, so neither its position nor its
        // text matters here.
        dialog->kind->setCurrentIndex(dialog->kind->findData(static_cast<int>(CalibrationKind::span)));
        dialog->referenceValue->setValue(1040);
        dialog->maxSigma->setValue(3);
        dialog->maxSlope->setValue(60);
        dialog->stableSeconds->setValue(3);

        tool.click(dialog->startButton);
        // Enabling is awaited before each recording click, because a disabled button takes none.
        // The same wait follows the adjustment, before the as-left value is recorded.
        QTRY_VERIFY_WITH_TIMEOUT(dialog->recordAsFoundButton->isEnabled(), kStableWaitMs);
        tool.click(dialog->recordAsFoundButton);
        tool.click(dialog->adjustButton);
        QTRY_VERIFY_WITH_TIMEOUT(dialog->recordAsLeftButton->isEnabled(), kStableWaitMs);
        tool.click(dialog->recordAsLeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(dialog->state->text(), QStringLiteral("校准结束：合格"), kStableWaitMs);
        const CalibrationRecord &record = dialog->session()->record();
        // The one span adjustment must have left exactly one change. The size is checked first
        // because front() needs a non-empty container.
        QCOMPARE(record.changes.size(), std::size_t(1));
        QVERIFY(record.changes.front().confirmed());

        // Declared before the two QFile objects, so they are destroyed and closed before the
        // folder is removed; Windows does not normally delete open files.
        QTemporaryDir folder;
        const QString pdf = folder.filePath(QStringLiteral("certificate.pdf"));
        const QString html = folder.filePath(QStringLiteral("certificate.html"));
        // The two calls differ only in the file name's suffix, and the checks below expect a
        // different format from each.
        QVERIFY(dialog->saveCertificate(pdf));
        QVERIFY(dialog->saveCertificate(html));
        QFile pdfFile(pdf);
        QVERIFY(pdfFile.open(QIODevice::ReadOnly));
        QCOMPARE(pdfFile.read(5), QByteArray("%PDF-"));
        QFile htmlFile(html);
        QVERIFY(htmlFile.open(QIODevice::ReadOnly));
        const QString page = QString::fromUtf8(htmlFile.readAll());
        QVERIFY(page.contains(QStringLiteral("结论：合格")));
        // The image must be embedded in the page as data, not linked as a separate file.
        QVERIFY(page.contains(QStringLiteral("src=\"data:image/png;base64,")));
    }
};

QTEST_MAIN(WindowsCalibration)
#include "test_windows_calibration.moc"
