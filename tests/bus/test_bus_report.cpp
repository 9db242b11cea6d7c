// The commissioning report of the bus table: the parameters read through the line, one row per
// sensor with the figures the table shows, the summary naming what failed, and the PDF as a
// reader sees it (pdftotext), a page of it kept as a picture.

#include "bus/bus_parameter_reader.h"
#include "bus/bus_poller.h"
#include "bus/bus_report.h"
#include "bus/bus_table_model.h"
#include "scripted_line.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <set>

using namespace co2;
using namespace co2::test;

namespace {

// Sensors 3 and 7 answer everything; parameter row r of address a reads a * 10 + r.
std::vector<std::uint8_t> sensorsThreeAndSeven(const Frame &request)
{
    const std::uint8_t address = request[0];
    if (address != 3 && address != 7)
        return {};
    if (request[1] == 0x26)
        return readReply(address, 0x26, {0x434F, 0x322D, 0x4952, 0x2D31, 0x3030});
    // Register 4 is row 0, so a request for register 5 at address 3 gives 3 * 10 + 5 - 4 = 31.
    // Lower registers fall through to the measurement.
    if (request[3] >= 4) // a parameter's register
        return readReply(address, 3, {address * 10 + request[3] - 4});
    // One register with a fixed reading: 403 from sensor 3 and 407 from sensor 7.
    return readReply(address, 3, {400 + address});
}

// Has pdftotext write to standard output (the "-"). With -layout the cells of a table row stay on
// one text line, which the row checks below rely on. The result is empty if the program can't be
// started, fails or takes longer than 30 seconds.
QString pdfText(const QString &path)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!pdftotext.waitForFinished(30000) || pdftotext.exitCode() != 0)
        return {};
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

} // namespace

class TestBusReport : public QObject {
    Q_OBJECT
private slots:
    // The elapsed time is undefined until the clock is started, and the table model reads it
    // through its callback.
    void initTestCase() { m_clock.start(); }

    void readsTheParametersThroughTheLine()
    {
        ScriptedLine line(sensorsThreeAndSeven);
        BusParameterReader reader(line);
        QSignalSpy finished(&reader, &BusParameterReader::finished);
        QVERIFY(reader.start({3, 5, 7}));
        QTRY_COMPARE(finished.size(), 1);
        const auto &values = reader.parameters();
        QCOMPARE(values.size(), 3u);
        // The first index is the address's place in the list given to start, the second the
        // parameter row: 3 * 10 + 1 = 31 here, 7 * 10 + 2 = 72 on the next line.
        QCOMPARE(values[0][1], std::optional<QString>("31"));
        QCOMPARE(values[2][2], std::optional<QString>("72"));
        QCOMPARE(values[0][0], std::optional<QString>("0.0030")); // row 0 in ten-thousandths
        // Address 5 is silent but keeps its entry, with no values in it, so address 7 stays at
        // index 2.
        QVERIFY(std::ranges::none_of(values[1], [](const auto &value) { return value.has_value(); }));
        // Three parameters for each of three addresses: the silent one is asked for all of its own
        // too, and no request is repeated.
        QCOMPARE(line.sent.size(), 9u);
    }

    void hasARowPerSensorWithTheTablesFigures()
    {
        ScriptedLine line(sensorsThreeAndSeven);
        BusPoller poller(line);
        BusTableModel model([this] { return m_clock.elapsed(); });
        model.setLimits({20.0, 5.0, std::chrono::seconds(0)});
        model.setAddresses({{3, "Room A"}, {5, "Room B"}, {7, "Room C"}});
        // Connected before the start so that the table gets the exchanges from the first one on.
        connect(&poller, &BusPoller::exchanged, &model, &BusTableModel::record);
        QSignalSpy rounds(&poller, &BusPoller::roundFinished);
        QVERIFY(poller.start({3, 5, 7}, {}, std::chrono::milliseconds(0)));
        QTRY_VERIFY(rounds.size() >= 5);
        // The reader uses the same line next, so the poller has to stop first or its requests
        // would mix with the reader's.
        poller.stop();
        BusParameterReader reader(line);
        QSignalSpy read(&reader, &BusParameterReader::finished);
        QVERIFY(reader.start({3, 5, 7}));
        QTRY_COMPARE(read.size(), 1);

        const BusReportHeader header{"Site 1", "Tech", "COM1", "19200,N,8,1", QDateTime::currentDateTime()};
        // The parameters carry no address of their own here; they match the table's rows because
        // both were given 3, 5, 7 in that order.
        const ReportDocument document = busReport(header, model, reader.parameters());
        QCOMPARE(document.images.size(), 3u);
        QTemporaryDir dir;
        const QString pdf = dir.filePath("report.pdf");
        QString error;
        QVERIFY2(writeReportPdf(document, pdf, &error), qPrintable(error));
        const QString html = dir.filePath("report.html");
        QVERIFY2(writeReportHtml(document, html, &error), qPrintable(error));
#ifdef Q_OS_WIN
        // Both files have been written by this point, so under Windows the writing is still tested
        // and only the reading back is left out.
        QSKIP("The PDF is read back with poppler's pdftotext, a Linux program: not under Wine.");
#endif
        const QString text = pdfText(pdf);
        QVERIFY2(!text.isEmpty(), "pdftotext read nothing");
        const QStringList lines = text.split('\n');
        for (std::size_t position = 0; position < model.size(); ++position) {
            const QString label = model.text(position, BusTableModel::label);
            // Takes the first line holding the label, so the labels must differ from each other
            // and from the other text of the report.
            const auto row = std::ranges::find_if(lines, [&](const QString &line) { return line.contains(label); });
            QVERIFY2(row != lines.end(), qPrintable(label));
            // The spaces around the address keep a 3 from being found inside a figure such as
            // 403.0.
            QVERIFY2(row->contains(QStringLiteral(" %1 ").arg(model.text(position, BusTableModel::address))),
                     qPrintable(*row));
            const QString median = model.text(position, BusTableModel::median);
            QVERIFY2(median.isEmpty() || row->contains(median), qPrintable(*row));
        }
        const auto line3 = std::ranges::find_if(lines, [](const QString &line) { return line.contains("Room A"); });
        // Sensor 3 reads 403 in every round, hence no spread. The loop above has already found a
        // line with this label, so line3 points at one.
        QVERIFY2(line3->contains(QString::fromUtf8("403.0 ± 0.0")), qPrintable(*line3));
        QVERIFY2(line3->contains("0.0030 / 31 / 32"), qPrintable(*line3));
        // The summary says that there are 3 sensors, 2 of them normal, and the next check that
        // address 5 has no reading.
        QVERIFY2(text.contains(QString::fromUtf8("共 3 台传感器，2 台正常")), qPrintable(text));
        QVERIFY2(text.contains(QString::fromUtf8("地址 5 无读数")), qPrintable(text));

        // A page as a picture, for the screenshots.
        QDir().mkpath(QStringLiteral(CO2_SCREENSHOT_DIR));
        QProcess pdftoppm;
        // Only page 1 is drawn, and -singlefile leaves the page number off the name, so the
        // picture is exactly the bus_report.png looked for below.
        pdftoppm.start(QStringLiteral("pdftoppm"),
                       {"-png", "-r", "80", "-f", "1", "-l", "1", "-singlefile", pdf,
                        QStringLiteral(CO2_SCREENSHOT_DIR "/bus_report")});
        QVERIFY(pdftoppm.waitForFinished(30000));
        QCOMPARE(pdftoppm.exitCode(), 0);
        QVERIFY(QFile::exists(QStringLiteral(CO2_SCREENSHOT_DIR "/bus_report.png")));
    }

private:
    QElapsedTimer m_clock;
};

QTEST_MAIN(TestBusReport)
#include "test_bus_report.moc"
