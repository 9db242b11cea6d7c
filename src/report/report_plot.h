#pragma once
// The small trend plot of a report or certificate: time across (from the first point), the
// reading up, one line per series, broken where a point's value is NaN (no reading then), and
// the marked stretches (the stable ones) shaded behind.

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QSize>
#include <QString>

#include <vector>

namespace co2 {

struct PlotSeries {
    QString name; // in the legend when there is more than one series
    QColor color;
    std::vector<QPointF> points; // x: seconds, y: the reading
};

struct PlotStretch {
    double fromSeconds = 0, toSeconds = 0;
};

struct ReportPlot {
    QString valueLabel; // the value axis, e.g. "ppm"
    std::vector<PlotSeries> series;
    std::vector<PlotStretch> stretches;
};

// size in logical pixels; the image holds scale times as many (sharp in print).
QImage renderReportPlot(const ReportPlot &plot, QSize size, qreal scale = 2.0);

// Step between axis labels: 1, 2 or 5 times a power of ten, giving about `count` steps over span.
double niceStep(double span, int count);

} // namespace co2
