// The calibration certificate of each kind, from a record: its text as the PDF carries it (read
// back with pdftotext), the HTML file with the trend inside, the file name, and the first page of
// each kind rendered to PNG (pdftoppm) in the screenshots folder for a look.

#include "calibration/calibration_certificate.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace co2;

// QFETCH and addColumn carry these types through Qt's metatype system, so they are declared before
// the test tables use them, and outside any namespace.
Q_DECLARE_METATYPE(CalibrationKind)
Q_DECLARE_METATYPE(std::optional<CalibrationVerdict>)

namespace {

// Builds a finished record without running a session. The verdict is stored as given, not worked
// out from the readings, so each test row picks its own outcome.
CalibrationRecord sampleRecord(CalibrationKind kind, std::optional<CalibrationVerdict> verdict)
{
    CalibrationRecord record;
    CalibrationSetup &setup = record.setup;
    setup.kind = kind;
    setup.address = 12;
    setup.referencePpm = 1040;
    setup.reference = {ReferenceKind::gasCylinder, QStringLiteral("CG-1040"), QStringLiteral("SN-7781"),
                       QStringLiteral("GB-2026-0415"), 10.4};
    setup.temperatureC = 22.5;
    setup.technician = QStringLiteral("Li Wei");
    setup.site = QStringLiteral("Plant 3 & lab");
    record.startedAt = QDateTime(QDate(2026, 12, 31), QTime(20, 30, 15));
    record.endedAt = record.startedAt.addSecs(540);
    record.deviceText = QStringLiteral("CO2-IR-1000");
    // Coefficients are held in ten-thousandths: 9615 is printed as 0.9615. Row 2, the 300, is
    // printed as it stands.
    record.registersBefore = {9615, 4000, 300};
    record.registersAfter = record.registersBefore;
    // One point a second: 1000 ppm up to second 239, ten NaN points as a gap, then 1040. The
    // remainder adds a ripple of -1, 0 or +1, so second 0 is 999 and second 251 is 1041; NaN stays
    // NaN.
    for (int i = 0; i < 540; ++i) {
        const double value = i < 240 ? 1000 : (i < 250 ? std::nan("") : 1040);
        record.trend.emplace_back(i, value + (i % 3) - 1);
    }
    // Seconds 50 to 235 span the stated 185 s and lie before the gap. The as-left reading below,
    // 340 to 530, spans 190 s after it.
    record.asFound = RecordedReading{1000.2, 0.8, 0.1, std::chrono::seconds(185), 50, 235};
    if (kind != CalibrationKind::check) {
        // A span changes the coefficient in row 0, 9615 to 10000; a parameter change sets row 2
        // from 300 to 350.
        const int row = kind == CalibrationKind::span ? 0 : 2;
        const int written = kind == CalibrationKind::span ? 10000 : 350;
        const bool lost = verdict == CalibrationVerdict::writeFailed;
        // For a failed write the read-back is the old value, which is what the certificate must
        // show beside the value written.
        record.changes.push_back(
            {row, *record.registersBefore[row], written, lost ? *record.registersBefore[row] : written, false});
        // After a failed write the registers stay as before and there is no as-left reading. An
        // empty verdict does not count as failed, so the cancelled record still has both.
        if (!lost) {
            record.registersAfter[row] = written;
            record.asLeft = RecordedReading{1040.1, 0.7, -0.2, std::chrono::seconds(190), 340, 530};
        }
        // The proposal is computed separately; the value written in the change above stays fixed
        // at 10000.
        if (kind == CalibrationKind::span)
            record.proposal = proposeSpan(9615, 1040, 1000.2, SpanLimits{});
    }
    record.verdict = verdict;
    return record;
}

// The layout option keeps a printed line together, so phrases such as "1000.2 ± 0.8 ppm" can be
// searched for. If the tool does not run the text is empty, and each table row fails on its first
// expected string.
QString pdfText(const QString &path)
{
    QProcess reader;
    reader.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")),
                 {QStringLiteral("-layout"), path, QStringLiteral("-")});
    reader.waitForFinished();
    return QString::fromUtf8(reader.readAllStandardOutput());
}

} // namespace

class TestCalibrationCertificate : public QObject {
    Q_OBJECT

private slots:
    // A skip or failure here keeps all the tests of the class from running, the file name test
    // included.
    void initTestCase()
    {
#ifdef Q_OS_WIN
        QSKIP("pdftotext and pdftoppm read the PDF on Linux");
#endif
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()
                     && !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty(),
                 "pdftotext and pdftoppm (poppler-utils) are needed");
    }

    void certificateOfEachKind_data()
    {
        QTest::addColumn<CalibrationKind>("kind");
        QTest::addColumn<std::optional<CalibrationVerdict>>("verdict");
        QTest::addColumn<QStringList>("shows");
        QTest::addColumn<QStringList>("leavesOut");
        // Expected on every certificate but the cancelled one's row, which checks only its
        // conclusion. ±81.2 ppm is the tolerance at the 1040 ppm reference.
        const QStringList common{"CO2-IR-1000",         "CG-1040", "SN-7781",
                                 "GB-2026-0415",        "Li Wei",  "Plant 3 & lab",
                                 "2026-12-31 20:30:15", "22.5",    "±81.2 ppm",
                                 "1000.2 ± 0.8 ppm",    "0.9615"};
        QTest::newRow("check") << CalibrationKind::check << std::optional(CalibrationVerdict::pass)
                               << common + QStringList{"结论：合格", "仅核查"} << QStringList{"校准后读数", "写入记录"};
        QTest::newRow("span") << CalibrationKind::span << std::optional(CalibrationVerdict::pass)
                              << common + QStringList{"结论：合格", "1040.1 ± 0.7 ppm", "0.9615 → 1.0000，回读 1.0000"}
                              << QStringList{};
        QTest::newRow("parameter change")
            << CalibrationKind::parameterChange << std::optional(CalibrationVerdict::fail)
            << common + QStringList{"结论：不合格", "显示最小值：300 → 350，回读 350"} << QStringList{};
        // The as-left mean 1040.1 must not appear, since nothing was measured after a write that
        // failed.
        QTest::newRow("write failed") << CalibrationKind::span << std::optional(CalibrationVerdict::writeFailed)
                                      << common + QStringList{"结论：写入失败", "0.9615 → 1.0000，回读 0.9615"}
                                      << QStringList{"1040.1"};
        // 合格 is also part of 不合格, so leaving it out rules out both a pass and a fail.
        QTest::newRow("cancelled") << CalibrationKind::span << std::optional<CalibrationVerdict>()
                                   << QStringList{"结论：未完成"} << QStringList{"合格"};
    }
    void certificateOfEachKind()
    {
        QFETCH(CalibrationKind, kind);
        QFETCH(std::optional<CalibrationVerdict>, verdict);
        QFETCH(QStringList, shows);
        QFETCH(QStringList, leavesOut);
        const ReportDocument document = calibrationCertificate(sampleRecord(kind, verdict));
        QCOMPARE(document.images.size(), std::size_t(1));
        // In memory the page refers to its picture by name; the name must match the image that
        // travels with the document.
        QVERIFY(document.html.contains(QStringLiteral("<img src=\"%1\"").arg(document.images.front().name)));

        QTemporaryDir folder;
        const QString pdf = folder.filePath(QStringLiteral("certificate.pdf"));
        QString error;
        QVERIFY2(writeReportPdf(document, pdf, &error), qPrintable(error));
        const QString text = pdfText(pdf);
        for (const QString &shown : shows)
            QVERIFY2(text.contains(shown), qPrintable(shown + QStringLiteral(" missing in:\n") + text));
        for (const QString &left : leavesOut)
            QVERIFY2(!text.contains(left), qPrintable(left));

        const QString html = folder.filePath(QStringLiteral("certificate.html"));
        QVERIFY2(writeReportHtml(document, html, &error), qPrintable(error));
        QFile file(html);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString page = QString::fromUtf8(file.readAll());
        // The saved file carries the picture inside itself, so it can be opened without any file
        // beside it.
        QVERIFY(page.contains(QStringLiteral("src=\"data:image/png;base64,")));
        // The ampersand is escaped in the HTML source, while the PDF text above shows it plain.
        QVERIFY(page.contains(QStringLiteral("Plant 3 &amp; lab")));

        // The first page, for a look.
        QVERIFY(QDir().mkpath(QStringLiteral(CO2_SCREENSHOT_DIR)));
        // Spaces in the row's name become hyphens, so "write failed" gives
        // certificate-write-failed. The extension is left off because pdftoppm adds it.
        const QString stem = QStringLiteral(CO2_SCREENSHOT_DIR "/certificate-%1")
                                 .arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-'));
        // A picture left by an earlier run would otherwise satisfy the width check below.
        QFile::remove(stem + QStringLiteral(".png"));
        QProcess toPng;
        toPng.start(QStandardPaths::findExecutable(QStringLiteral("pdftoppm")),
                    {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-f"),
                     QStringLiteral("1"), QStringLiteral("-singlefile"), pdf, stem});
        QVERIFY(toPng.waitForFinished());
        QCOMPARE(toPng.exitCode(), 0);
        // QImage is null, with width 0, when the file is missing or cannot be read.
        QVERIFY(QImage(stem + QStringLiteral(".png")).width() > 0);
    }

    void fileNameFromDeviceAddressAndTime()
    {
        const CalibrationRecord record = sampleRecord(CalibrationKind::check, CalibrationVerdict::pass);
        // Device text, address 12 and start time, joined by underscores; the stem has no
        // extension.
        QCOMPARE(certificateFileStem(record), QStringLiteral("CO2-IR-1000_12_20261231-203015"));
    }
};

QTEST_MAIN(TestCalibrationCertificate)
#include "test_calibration_certificate.moc"
