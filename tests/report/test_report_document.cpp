// The report's files: a PDF whose text is the report's (read back with pdftotext), an HTML file
// that carries its pictures inside, nothing left behind when a file cannot be written, and file
// names that every system takes.
#include "report/report_document.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace co2;

namespace {

// The document shared by the writer tests. The picture is listed under the name "plot-12", the
// same string the body uses as its img src, so the two must change together. The escaped ampersand
// lets the PDF test see that markup is interpreted, not copied.
ReportDocument sample()
{
    QImage dot(8, 8, QImage::Format_RGB32);
    dot.fill(Qt::red);
    return {QStringLiteral("调试报告"),
            QStringLiteral("<h1>调试报告</h1><p>地址 12 &amp; 13</p><img src=\"plot-12\">"),
            {{QStringLiteral("plot-12"), dot}}};
}

} // namespace

class ReportDocumentTest : public QObject {
    Q_OBJECT
private slots:
    void pdfCarriesTheReportsText()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("report.pdf"));
        QString error;
        QVERIFY2(writeReportPdf(sample(), path, &error), qPrintable(error));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.read(5) == "%PDF-");
#ifndef Q_OS_WIN
        // Text inside a PDF is normally compressed and stored as glyph codes, so searching the raw
        // bytes for it would prove nothing; an extractor has to read it back.
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        QVERIFY2(!pdftotext.isEmpty(), "pdftotext (poppler-utils) is needed");
        QProcess reader;
        // The "-" sends the extracted text to standard output instead of a file beside the PDF.
        reader.start(pdftotext, {path, QStringLiteral("-")});
        QVERIFY(reader.waitForFinished());
        const QString text = QString::fromUtf8(reader.readAllStandardOutput());
        QVERIFY2(text.contains(QStringLiteral("调试报告")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("地址 12 & 13")), qPrintable(text));
#endif
    }

    void htmlCarriesItsPictures()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("report.html"));
        QString error;
        QVERIFY2(writeReportHtml(sample(), path, &error), qPrintable(error));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        QVERIFY(html.contains(QStringLiteral("<title>调试报告</title>")));
        QVERIFY(html.contains(QStringLiteral("src=\"data:image/png;base64,")));
        // If the bare name stayed, a browser would look for a file called plot-12 next to the
        // report.
        QVERIFY(!html.contains(QStringLiteral("src=\"plot-12\"")));
    }

    void unwritableFolderIsReportedAndLeavesNothing()
    {
        QTemporaryDir folder;
        // The folder "missing" is never created, so neither writer can open its file there.
        const QString path = folder.filePath(QStringLiteral("missing/report.pdf"));
        QString error;
        QVERIFY(!writeReportPdf(sample(), path, &error));
        QVERIFY(!writeReportHtml(sample(), path, &error));
        QVERIFY2(error.contains(path), qPrintable(error));
        QVERIFY(!QFile::exists(path));
    }

    void fileStem_data()
    {
        QTest::addColumn<QStringList>("parts");
        QTest::addColumn<QString>("stem");
        QTest::newRow("plain parts joined") << QStringList{"大楼A", "12"} << "大楼A_12_20261231-203015";
        // A run of reserved characters becomes one dash: the six between y and z collapse, giving
        // x-y-z. Underscores are kept for joining the parts.
        QTest::newRow("separators and reserved characters replaced")
            << QStringList{"a/b\\c", "x:y*?\"<>|z"} << "a-b-c_x-y-z_20261231-203015";
        // Dropped parts leave no stray underscore: only "site" and the time remain.
        QTest::newRow("empty and dot parts left out") << QStringList{"", " ", "..", "site"} << "site_20261231-203015";
        QTest::newRow("control characters replaced")
            << QStringList{QStringLiteral("a\tb\nc")} << "a-b-c_20261231-203015";
    }
    void fileStem()
    {
        QFETCH(QStringList, parts);
        QFETCH(QString, stem);
        // The time is passed in, so the expected suffix is fixed: 31 December 2026, 20:30:15 gives
        // 20261231-203015.
        QCOMPARE(reportFileStem(parts, QDateTime(QDate(2026, 12, 31), QTime(20, 30, 15))), stem);
    }
};

QTEST_MAIN(ReportDocumentTest)
#include "test_report_document.moc"
