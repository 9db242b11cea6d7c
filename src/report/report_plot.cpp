/*
 * Paints a plot of one or more series into a white image and returns it. The points first give the
 * extents of both axes, the value axis is then widened to round steps, and the two mapping lambdas
 * turn seconds and readings into positions in the frame. Painting runs from back to front: shaded
 * stretches, grid, labels, curves and, for several series, a legend. The ranges must be final
 * before the first mapping, because the lambdas hold them by reference.
 */
#include "report/report_plot.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>

namespace co2 {

namespace {

// Starts inside out, with low above high, so the first value taken sets both ends, and a range
// that took nothing still reads as empty.
struct Range {
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();
    void take(double value)
    {
        low = std::min(low, value);
        high = std::max(high, value);
    }
    bool empty() const { return low > high; }
};

// Rounding to whole seconds comes before the split, so 119.6 reads 2:00 and not 1:60.
QString timeLabel(double seconds)
{
    const auto whole = static_cast<long long>(std::llround(seconds));
    return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

// The raw step is rounded up to 1, 2, 5 or 10 times its power of ten: span 7 over 4 gives 1.75 and
// so 2, span 30 gives 7.5 and so 10. A span that is zero, negative or NaN yields 1, which keeps
// the logarithm defined.
double niceStep(double span, int count)
{
    if (!(span > 0) || count <= 0)
        return 1;
    const double raw = span / count;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double factor : {1.0, 2.0, 5.0})
        if (raw <= factor * power)
            return factor * power;
    return 10 * power;
}

QImage renderReportPlot(const ReportPlot &plot, QSize size, qreal scale)
{
    QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);

    Range across, up;
    for (const PlotSeries &series : plot.series)
        for (const QPointF &point : series.points) {
            // A point without a reading still widens the time axis; its NaN is kept out of the
            // value range.
            across.take(point.x());
            if (!std::isnan(point.y()))
                up.take(point.y());
        }
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics metrics = painter.fontMetrics();
    const QRectF frame(QPointF(metrics.horizontalAdvance(QStringLiteral("00000")) + 8, metrics.height() * 1.5 + 4),
                       QPointF(size.width() - 8, size.height() - metrics.height() - 8));
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawRect(frame);
    if (across.empty() || up.empty())
        return image;
    // One moment alone would make toX divide by zero.
    if (across.high == across.low)
        across.high = across.low + 1;
    if (up.high - up.low < 2) { // a flat reading in the middle, not on the frame
        up.low -= 1;
        up.high += 1;
    }
    const double valueStep = niceStep(up.high - up.low, 4);
    // Both ends move outwards to multiples of the step: readings from 403 to 417 get step 5 and an
    // axis from 400 to 420.
    up.low = std::floor(up.low / valueStep) * valueStep;
    up.high = std::max(std::ceil(up.high / valueStep) * valueStep, up.low + valueStep);

    const auto toX = [&](double x) {
        return frame.left() + (x - across.low) / (across.high - across.low) * frame.width();
    };
    const auto toY = [&](double y) { return frame.bottom() - (y - up.low) / (up.high - up.low) * frame.height(); };

    for (const PlotStretch &stretch : plot.stretches)
        painter.fillRect(QRectF(QPointF(toX(std::max(stretch.fromSeconds, across.low)), frame.top()),
                                QPointF(toX(std::min(stretch.toSeconds, across.high)), frame.bottom())),
                         QColor(0xd8, 0xf0, 0xd8));

    painter.setPen(QColor(0xe0, 0xe0, 0xe0));
    // Half a step of tolerance keeps the top line when the repeated additions land slightly above
    // up.high.
    for (double y = up.low; y <= up.high + valueStep / 2; y += valueStep)
        painter.drawLine(QPointF(frame.left(), toY(y)), QPointF(frame.right(), toY(y)));
    painter.setPen(Qt::black);
    for (double y = up.low; y <= up.high + valueStep / 2; y += valueStep)
        painter.drawText(QRectF(0, toY(y) - metrics.height() / 2.0, frame.left() - 4, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, QString::number(y, 'g', 6));
    // Whole seconds at least (the labels show no fractions), each label kept inside the picture.
    const double timeStep = std::max(1.0, niceStep(across.high - across.low, 6));
    // Ticks stand on multiples of the step, while their labels count from the first point.
    for (double x = std::ceil(across.low / timeStep) * timeStep; x <= across.high; x += timeStep) {
        QRectF label(toX(x) - 40, frame.bottom() + 2, 80, metrics.height());
        if (label.right() > size.width())
            label.moveRight(size.width());
        painter.drawText(label, Qt::AlignHCenter, timeLabel(x - across.low));
    }
    painter.drawText(QRectF(0, 0, frame.left() - 4, metrics.height()), Qt::AlignRight, plot.valueLabel);

    painter.setClipRect(frame);
    for (const PlotSeries &series : plot.series) {
        QPainterPath path;
        bool broken = true;
        for (const QPointF &point : series.points) {
            // A NaN lifts the pen, so the next reading starts a new piece of the path instead of
            // being joined across the gap.
            if (std::isnan(point.y())) {
                broken = true;
                continue;
            }
            const QPointF at(toX(point.x()), toY(point.y()));
            if (broken)
                path.moveTo(at);
            else
                path.lineTo(at);
            broken = false;
        }
        painter.setPen(QPen(series.color, 1.5));
        painter.drawPath(path);
    }
    painter.setClipping(false);
    if (plot.series.size() > 1) {
        double y = frame.top() + 2;
        for (const PlotSeries &series : plot.series) {
            const QRectF line(frame.right() - 120, y, 116, metrics.height());
            painter.fillRect(QRectF(line.left(), line.center().y() - 1, 14, 3), series.color);
            painter.setPen(Qt::black);
            painter.drawText(line.adjusted(18, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, series.name);
            y += metrics.height();
        }
    }
    return image;
}

} // namespace co2
