#pragma once
// "趋势与统计": the CO2 concentration over time with the value under the cursor, the statistics
// of the chosen span with the stability verdict, and the link's quality. It only reads what the
// exchange monitor gathered (its history), spaced by the monotonic clock and labelled by the wall
// clock; it repaints once a second while shown, its time axis moving on when no reading comes.
// "打开记录…" shows a session log in a window of its own beside it, so that nothing of the live
// history is touched: the file's readings and counts, its time ending at its last reading.

#include "core/exchange_observer.h"
#include "core/trend_gaps.h"
#include "core/trend_statistics.h"

#include <QImage>
#include <QTimer>
#include <QVector>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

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
    // The picture 导出PNG… saves: a header (the window's title, the date and time range shown,
    // the figures) above the plot.
    QImage exportImage();
    // False (with a message) when the file cannot be written.
    bool exportPng(const QString &path);
    // A window of its own showing the session log at path; nothing, after a message, when the
    // file cannot be read or is no session log.
    TrendWindow *openLog(const QString &path);
    // The span's start for the current choice (monotonic clock); nothing for "全部".
    std::optional<std::int64_t> spanStartMs(std::int64_t nowMs) const;
    bool showsEverything() const;
    StabilityLimits stabilityLimits() const;

    QComboBox *spanChoice;
    QPushButton *clearButton, *exportButton, *openLogButton;
    QLabel *shownFile; // the file a window of a log shows; hidden in the live one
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
    QLabel *pacingWarning; // a cyclic interval shorter than one exchange takes on the line; else hidden

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    // The value under the pointer goes when the pointer leaves the plot.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The window of a log read back, which it owns.
    TrendWindow(std::unique_ptr<ExchangeHistory> log, const QString &fileName, std::uint64_t readings,
                MessageBoxes &boxes, const QWidget &style, QWidget *parent);

    bool showsLog() const { return m_log != nullptr; }
    // The right end of the time shown: now, or a log's last reading.
    std::int64_t endMs() const;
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
    void chooseLogFile();
    // The header's paragraphs: the date and times shown, then each group of figures as
    // "caption：value" items, and the warning of a cyclic run faster than the line.
    QList<QStringList> headerParagraphs() const;
    // Asks before 清除 takes what was gathered.
    bool clearConfirmed();
    // The wall clock's time at monotonic time ms, as the readings are labelled; by the clocks as
    // they are now while there are none.
    std::int64_t wallMsAt(std::int64_t ms) const;

    std::unique_ptr<ExchangeHistory> m_log; // a log's, read back; none in the live window
    ExchangeHistory &m_history;
    MessageBoxes &m_boxes;
    QCPGraph *m_graph = nullptr;
    QCPItemTracer *m_tracer = nullptr;
    GapFinder m_gaps; // over the points plotted
    QTimer m_repaint;
    std::size_t m_plottedBuckets = 0;
    std::uint64_t m_plottedSamples = 0;
    // Each figure with its caption, as the header of the exported picture lists them: the span's
    // statistics, the verdict's, the link's.
    std::array<std::vector<std::pair<QString, const QLabel *>>, 3> m_figureGroups;
};

} // namespace co2
