// The report's plot: its axis steps, a line broken where there was no reading, the stable
// stretch shaded.
#include "report/report_plot.h"

#include <QTest>

#include <cmath>

using namespace co2;

class ReportPlotTest : public QObject {
    Q_OBJECT
private slots:
    void niceStep_data()
    {
        QTest::addColumn<double>("span");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("step");
        QTest::newRow("hundreds of ppm") << 430.0 << 4 << 200.0;
        QTest::newRow("a flat reading") << 3.0 << 4 << 1.0;
        QTest::newRow("ten minutes in seconds") << 600.0 << 6 << 100.0;
        QTest::newRow("exactly a power of ten") << 40.0 << 4 << 10.0;
        QTest::newRow("nothing to span") << 0.0 << 4 << 1.0;
    }
    void niceStep()
    {
        QFETCH(double, span);
        QFETCH(int, count);
        QFETCH(double, step);
        QCOMPARE(co2::niceStep(span, count), step);
    }

    void gapIsNotBridgedAndStretchIsShaded()
    {
        const QColor line(0, 0, 0xff);
        ReportPlot plot{QStringLiteral("ppm"),
                        {{QStringLiteral("12"), line, {{0, 500}, {10, 500}, {20, NAN}, {80, 500}, {90, 500}}}},
                        {{80, 90}}};
        const QImage image = renderReportPlot(plot, QSize(400, 200), 1.0);
        // The line runs at the middle height; look along it for the line's colour.
        const auto isLine = [&](int x, int y) {
            const QColor pixel = image.pixelColor(x, y);
            return pixel.blue() > 200 && pixel.red() < 100;
        };
        const auto lineIn = [&](int x) {
            for (int y = 0; y < image.height(); ++y)
                if (isLine(x, y))
                    return y;
            return -1;
        };
        const auto xAt = [&](double seconds) { return int(std::lround(image.width() * seconds / 100.0)); };
        const int lineRow = lineIn(60);
        QVERIFY(lineRow >= 0);
        QCOMPARE(lineIn(xAt(50)), -1); // no reading from 10 to 80 s
        const QColor inStretch = image.pixelColor(image.width() - 12, lineRow - 20); // 80 to 90 s: the right edge
        QVERIFY(inStretch != QColor(Qt::white));
        QVERIFY(inStretch.green() > inStretch.red());
    }
};

QTEST_MAIN(ReportPlotTest)
#include "test_report_plot.moc"
