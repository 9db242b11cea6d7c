#pragma once
// "趋势与统计": the CO2 concentration over time with the value under the cursor, the statistics
// of the chosen span with the stability verdict, and the link's quality. It only reads what the
// exchange monitor gathered (its history), spaced by the monotonic clock and labelled by the wall
// clock; it repaints once a second while shown, its time axis moving on when no reading comes.

#include "core/exchange_observer.h"
#include "core/trend_gaps.h"
#include "core/trend_statistics.h"

#include <QTimer>
#include <QVector>
#include <QWidget>

#include <array>
#include <optional>

class QComboBox;
class QCPGraph;
class QCPGraphData;
class QCPItemTracer;
class QCustomPlot;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace co2 {

class ExchangeHistory;
class MessageBoxes;

class TrendWindow final : public QWidget {
    Q_OBJECT
public:
    // style: the main window, whose font and background this window takes.
    TrendWindow(ExchangeHistory &history, MessageBoxes &boxes, const QWidget &style, QWidget *parent = nullptr);

    // Brings the plot and the figures up to date now.
    void refresh();
    // False (with a message) when the file cannot be written.
    bool exportPng(const QString &path);
    // The span's start for the current choice (monotonic clock); nothing for "全部".
    std::optional<std::int64_t> spanStartMs(std::int64_t nowMs) const;
    bool showsEverything() const;
    StabilityLimits stabilityLimits() const;

    QComboBox *spanChoice;
    QPushButton *clearButton, *exportButton;
    QCustomPlot *plot;
    QLabel *cursorValue;
    QLabel *noNewReading; // since when no reading has come, once that is a gap; else empty
    QLabel *minimum, *maximum, *mean, *deviation, *slope; // of the span chosen
    QLabel *stabilityState, *stabilityBasis; // of the newest readings
    QDoubleSpinBox *spreadLimit, *slopeLimit;
    QSpinBox *stableSeconds;
    QLabel *requests, *lateReplies;
    std::array<QLabel *, kVerdictCount> verdictCounts{};
    QLabel *brokenCount;
    QLabel *responseTimes;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    // The value under the pointer goes when the pointer leaves the plot.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuildPlot();
    void extendPlot();
    // Appends the reading at ms, after a break of the line (a NaN) when a gap lies before it.
    void appendPoint(QVector<QCPGraphData> &points, std::int64_t ms, double value);
    void updateFigures(std::int64_t nowMs);
    // Markers on the readings in view while they are sparse.
    void markSparseReadings();
    void showValueAt(double pixelX);
    void hideTracer();
    void chooseExportFile();
    // Asks before 清除 takes what was gathered.
    bool clearConfirmed();
    // The wall clock's time at monotonic time ms, as the readings are labelled; by the clocks as
    // they are now while there are none.
    std::int64_t wallMsAt(std::int64_t ms) const;

    ExchangeHistory &m_history;
    MessageBoxes &m_boxes;
    QCPGraph *m_graph = nullptr;
    QCPItemTracer *m_tracer = nullptr;
    GapFinder m_gaps; // over the points plotted
    QTimer m_repaint;
    std::size_t m_plottedBuckets = 0;
    std::uint64_t m_plottedSamples = 0;
};

} // namespace co2
