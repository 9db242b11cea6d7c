/*
 * Shows a history of readings as a plot with statistics, a stability verdict and the link's
 * counts, either live or from a session log read back. The store is the source: rebuildPlot and
 * extendPlot copy its samples into the graph, and refresh sets the axes and recomputes the figures
 * from the store. Live windows refresh once a second while shown; a log's time is fixed at its
 * newest reading. Plot keys are seconds of the monotonic clock, turned into wall time for display.
 * The export reuses the figures' label texts, so it refreshes first.
 */
#include "trend/trend_window.h"

#include "app/tools/exchange_history.h"
#include "core/exchange_values.h"
#include "core/line_time.h"
#include "core/session_log_reader.h"
#include "core/texts.h"
#include "core/trend_time_axis.h"
#include "platform/message_box.h"
#include "platform/system_error_text.h"

#include <qcustomplot.h>

#include <QComboBox>
#include <QDateTime>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>
#include <functional>
#include <limits>

namespace co2 {

namespace {

constexpr int kRepaintMs = 1000; // a trend over minutes; the main window shows every reading at once
constexpr double kMinimumValueRange = 10.0; // ppm: a steady reading does not fill the plot with noise
// Readings in view fewer than one for this many pixels are marked each: a single one, or one
// between gaps, is otherwise no line at all.
constexpr int kPixelsPerMarkedReading = 8;
constexpr double kMarkerSize = 5;

constexpr std::int64_t kSpanMinutes[] = {1, 5, 15, 60, 0}; // 0: everything
constexpr int kDefaultSpan = 1;

// Seconds of the monotonic clock, as the store keeps its times.
double plotKey(std::int64_t ms)
{
    return static_cast<double>(ms) / 1000.0;
}

// Rounds instead of truncating, so that it undoes plotKey: 1234 ms becomes 1.234 s and comes back
// as 1234 even if the product falls just below it.
std::int64_t msOf(double key)
{
    return std::llround(key * 1000);
}

// Must stay on the steady clock, because it is compared with the store's times; a change of the
// system's date does not move it.
std::int64_t nowMs()
{
    return millisecondsOf(std::chrono::steady_clock::now());
}

// The times of the oldest and the newest reading kept; nothing while there is none.
std::optional<std::int64_t> oldestMs(const TrendStore &store)
{
    // The buckets hold the older part of the history, so their front comes before the recent
    // samples whenever there are buckets.
    if (!store.older().empty())
        return store.older().front().firstMs;
    if (!store.recent().empty())
        return store.recent().front().ms;
    return std::nullopt;
}

// The mirror of oldestMs: recent samples are asked first, and the last bucket answers when there
// are none.
std::optional<std::int64_t> newestMs(const TrendStore &store)
{
    if (!store.recent().empty())
        return store.recent().back().ms;
    if (!store.older().empty())
        return store.older().back().lastMs;
    return std::nullopt;
}

// The offset from UTC is taken for that very moment and given in minutes, so times on either side
// of a clock change carry different offsets.
LocalDateTime localDateTime(std::int64_t wallMs)
{
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(wallMs).toLocalTime();
    const QDate date = local.date();
    const QTime time = local.time();
    return {date.year(),   date.month(),  date.day(),  time.hour(),
            time.minute(), time.second(), time.msec(), local.offsetFromUtc() / 60};
}

// Date and time of the plot's keys by the wall clock: each is labelled as the clock was set then,
// the ticks fall on its round times as it was set at the axis's right end; with their dates while
// the axis shows more than one.
class WallClockTicker final : public QCPAxisTickerDateTime {
public:
    // The function given takes a plot key and returns wall-clock seconds since the epoch, both as
    // fractional seconds.
    explicit WallClockTicker(std::function<double(double)> wallKey) : m_wallKey(std::move(wallKey)) { }

protected:
    QString getTickLabel(double tick, const QLocale &, QChar, int) override
    {
        // Relies on m_withDates from createTickVector, which the plot library calls before it asks
        // for the labels of the same ticks.
        return QString::fromStdString(timeAxisLabel(localAt(tick), m_withDates));
    }
    QVector<double> createTickVector(double tickStep, const QCPRange &range) override
    {
        m_withDates = axisShowsDates(localAt(range.lower), localAt(range.upper));
        // The base class finds round times in wall-clock seconds, so the range is moved there and
        // its ticks are moved back to plot keys. If key 500 is 12:00:20 by the clock, a tick for
        // 12:00:00 ends up at key 480.
        const double shift = m_wallKey(range.upper) - range.upper;
        QVector<double> ticks = QCPAxisTickerDateTime::createTickVector(tickStep, range + shift);
        for (double &tick : ticks)
            tick -= shift;
        return ticks;
    }

private:
    LocalDateTime localAt(double key) const { return localDateTime(std::llround(m_wallKey(key) * 1000)); }

    std::function<double(double)> m_wallKey;
    bool m_withDates = false;
};

// A session log read back: its readings and counts, kept as they were read.
class LogHistory final : public ExchangeHistory {
public:
    explicit LogHistory(SessionLogHistory log) : m_log(std::move(log)) { }

    const TrendStore &trend() const override { return m_log.trend; }
    const LinkQuality &quality() const override { return m_log.quality; }
    std::uint64_t requests() const override { return m_log.requests; }
    std::uint64_t lateReplies() const override { return m_log.lateReplies; }
    // A log read back is not cleared; the window for it hides the button as well.
    void clear() override { }
    // Without a pace, updateFigures leaves the warning about a too short interval empty and
    // hidden.
    std::optional<CyclicPace> cyclicPace() const override { return std::nullopt; }

private:
    SessionLogHistory m_log;
};

QString ppm(double value, int decimals = 1)
{
    return QStringLiteral("%1 ppm").arg(value, 0, 'f', decimals);
}

// Fractions of a second are cut off, so 59,999 ms still counts as 59 seconds. From one minute the
// parts are minutes and seconds, from one hour hours and minutes: 65 s gives 1 and 05, 3725 s
// gives 1 and 02.
QString duration(std::chrono::milliseconds time)
{
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(time).count();
    if (seconds < 60)
        return QString::fromUtf8(text::kSeconds).arg(seconds);
    if (seconds < 3600)
        return QString::fromUtf8(text::kMinutesSeconds).arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
    return QString::fromUtf8(text::kHoursMinutes).arg(seconds / 3600).arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'));
}

QString milliseconds(std::chrono::microseconds time)
{
    return QString::number(static_cast<double>(time.count()) / 1000.0, 'f', 1);
}

// A figure at least as wide as its longest text, with its frame.
void fitLongest(QLabel *figure, const QString &longest)
{
    // The average character's width is added as spare room beyond the text and both sides of the
    // frame.
    const QFontMetrics metrics = figure->fontMetrics();
    figure->setMinimumWidth(metrics.horizontalAdvance(longest) + 2 * figure->frameWidth() + metrics.averageCharWidth());
}

// A figure and its caption in the grid's row, listed with the group's.
QLabel *figure(QGridLayout *grid, int row, const QString &caption,
               std::vector<std::pair<QString, const QLabel *>> &group)
{
    constexpr int column = 0;
    grid->addWidget(new QLabel(caption), row, column);
    auto *value = new QLabel(QString::fromUtf8(text::kNoFigure));
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A read-only field, and opaque, so that a changed figure repaints itself and not the frame
    // behind it.
    value->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    value->setBackgroundRole(QPalette::Base);
    value->setAutoFillBackground(true);
    value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("0000000 (100.0%)")));
    grid->addWidget(value, row, column + 1);
    // simplified() strips the indent that the broken verdicts' captions carry in the grid, so the
    // exported header gets the bare caption. The label is listed by pointer, and its text is read
    // only at export.
    group.emplace_back(caption.simplified(), value);
    return value;
}

} // namespace

// Keeps references to the history and the boxes, so both must outlive the window. It creates the
// widgets, lays them out and connects them, but plots nothing yet: showEvent fills the plot and
// starts the timer.
TrendWindow::TrendWindow(ExchangeHistory &history, MessageBoxes &boxes, const QWidget &style, QWidget *parent)
    : QWidget(parent, Qt::Window), m_history(history), m_boxes(boxes)
{
    setObjectName(QStringLiteral("TrendWindow"));
    setWindowTitle(QString::fromUtf8(text::kTrendTitle));
    setFont(style.font());
    setPalette(style.palette());
    setAutoFillBackground(true);

    spanChoice = new QComboBox;
    // The entries follow the order of kSpanMinutes, because spanStartMs and showsEverything use
    // the chosen index directly as an index into that array.
    for (const std::int64_t minutes : kSpanMinutes)
        spanChoice->addItem(minutes == 0 ? QString::fromUtf8(text::kSpanEverything)
                                         : QString::fromUtf8(text::kSpanMinutes).arg(minutes));
    // Set before the signal is connected further down, so that this first choice does not trigger
    // a rebuild of a window still under construction.
    spanChoice->setCurrentIndex(kDefaultSpan);
    spanChoice->setAccessibleName(QString::fromUtf8(text::kSpanLabel));
    clearButton = new QPushButton(QString::fromUtf8(text::kClearButton));
    exportButton = new QPushButton(QString::fromUtf8(text::kExportButton));
    openLogButton = new QPushButton(QString::fromUtf8(text::kOpenLogButton));
    shownFile = new QLabel;
    shownFile->setVisible(false);
    auto *controls = new QHBoxLayout;
    controls->addWidget(new QLabel(QString::fromUtf8(text::kSpanLabel)));
    controls->addWidget(spanChoice);
    controls->addWidget(shownFile);
    controls->addStretch();
    controls->addWidget(clearButton);
    controls->addWidget(openLogButton);
    controls->addWidget(exportButton);

    plot = new QCustomPlot;
    plot->setMinimumSize(480, 220);
    plot->setMouseTracking(true);
    plot->setFont(font());
    m_graph = plot->addGraph();
    m_graph->setPen(QPen(QColor(0, 0, 192), 1.5));
    m_graph->setAdaptiveSampling(true);
    // The ticker asks the window for the wall time of a key, so a label follows the same
    // conversion as the value under the cursor.
    auto ticker = QSharedPointer<WallClockTicker>::create([this](double key) { return plotKey(wallMsAt(msOf(key))); });
    ticker->setDateTimeFormat(QStringLiteral("hh:mm:ss"));
    plot->xAxis->setTicker(ticker);
    plot->yAxis->setLabel(QString::fromUtf8(text::kConcentrationAxis));
    for (QCPAxis *axis : {plot->xAxis, plot->yAxis}) {
        axis->setTickLabelFont(font());
        axis->setLabelFont(font());
    }
    // The plot owns its graph and this item and deletes them with itself; the pointers kept here
    // are only for use.
    m_tracer = new QCPItemTracer(plot);
    m_tracer->setStyle(QCPItemTracer::tsCircle);
    m_tracer->setPen(QPen(Qt::red));
    m_tracer->setVisible(false);
    cursorValue = new QLabel(QString::fromUtf8(text::kNoCursorValue));
    noNewReading = new QLabel;
    noNewReading->setStyleSheet(QStringLiteral("color: #c00000"));

    auto *statisticsBox = new QGroupBox(QString::fromUtf8(text::kStatisticsBox));
    auto *statisticsGrid = new QGridLayout(statisticsBox);
    // The group index decides the paragraph in the exported header: 0 for the statistics, 1 for
    // the stability, 2 for the link.
    minimum = figure(statisticsGrid, 0, QString::fromUtf8(text::kMinimumFigure), m_figureGroups[0]);
    maximum = figure(statisticsGrid, 1, QString::fromUtf8(text::kMaximumFigure), m_figureGroups[0]);
    mean = figure(statisticsGrid, 2, QString::fromUtf8(text::kMeanFigure), m_figureGroups[0]);
    deviation = figure(statisticsGrid, 3, QString::fromUtf8(text::kDeviationFigure), m_figureGroups[0]);
    slope = figure(statisticsGrid, 4, QString::fromUtf8(text::kSlopeFigure), m_figureGroups[0]);
    stabilityState = figure(statisticsGrid, 5, QString::fromUtf8(text::kStabilityFigure), m_figureGroups[1]);
    stabilityBasis = figure(statisticsGrid, 6, QString::fromUtf8(text::kStabilityBasisFigure), m_figureGroups[1]);
    // Room for the verdict's figures at their longest, so that the window is made wide enough
    // never to cut them.
    fitLongest(stabilityBasis,
               QString::fromUtf8(text::kStabilityBasis)
                   .arg(QString::fromUtf8(text::kHoursMinutes).arg(99).arg(59), QStringLiteral("9999 ppm"),
                        QStringLiteral("-9999.99 ppm/min")));
    // The fields start from the defaults of StabilityLimits, and stabilityLimits() reads them back
    // from the fields, so the widgets hold the current limits and there is no second copy.
    const StabilityLimits defaults;
    spreadLimit = new QDoubleSpinBox;
    spreadLimit->setRange(0.1, 10000);
    spreadLimit->setDecimals(1);
    spreadLimit->setValue(defaults.maxSpread);
    spreadLimit->setSuffix(QStringLiteral(" ppm"));
    slopeLimit = new QDoubleSpinBox;
    slopeLimit->setRange(0.1, 10000);
    slopeLimit->setDecimals(1);
    slopeLimit->setValue(defaults.maxSlopePerMinute);
    slopeLimit->setSuffix(QStringLiteral(" ppm/min"));
    stableSeconds = new QSpinBox;
    stableSeconds->setRange(1, 3600);
    stableSeconds->setValue(static_cast<int>(defaults.minimumTime.count()));
    stableSeconds->setSuffix(QString::fromUtf8(text::kSecondsSuffix));
    statisticsGrid->addWidget(new QLabel(QString::fromUtf8(text::kSpreadLimitLabel)), 7, 0);
    statisticsGrid->addWidget(spreadLimit, 7, 1);
    statisticsGrid->addWidget(new QLabel(QString::fromUtf8(text::kSlopeLimitLabel)), 8, 0);
    statisticsGrid->addWidget(slopeLimit, 8, 1);
    statisticsGrid->addWidget(new QLabel(QString::fromUtf8(text::kStableTimeLabel)), 9, 0);
    statisticsGrid->addWidget(stableSeconds, 9, 1);

    auto *linkBox = new QGroupBox(QString::fromUtf8(text::kLinkBox));
    auto *linkGrid = new QGridLayout(linkBox);
    requests = figure(linkGrid, 0, QString::fromUtf8(text::kRequestsFigure), m_figureGroups[2]);
    // The labels are stored by the verdict's number. updateFigures writes to the labels of all
    // kVerdictCount verdicts without checking for null, so a new verdict needs a label made here
    // too.
    verdictCounts[static_cast<int>(Verdict::valid)] = figure(linkGrid, 1, QString::fromUtf8(text::kValidFigure),
                                                             m_figureGroups[2]);
    verdictCounts[static_cast<int>(Verdict::exception)] = figure(linkGrid, 2, QString::fromUtf8(text::kExceptionFigure),
                                                                 m_figureGroups[2]);
    brokenCount = figure(linkGrid, 3, QString::fromUtf8(text::kBrokenFigure), m_figureGroups[2]);
    // From here the rows are counted on, because the number of broken verdicts decides where the
    // following figures stand.
    int row = 4;
    for (const Verdict broken : kBrokenVerdicts)
        verdictCounts[static_cast<int>(broken)]
            = figure(linkGrid, row++, QStringLiteral("    ") + QString::fromUtf8(verdictText(broken).data()),
                     m_figureGroups[2]);
    verdictCounts[static_cast<int>(Verdict::unanswered)]
        = figure(linkGrid, row++, QString::fromUtf8(text::kUnansweredFigure), m_figureGroups[2]);
    lateReplies = figure(linkGrid, row++, QString::fromUtf8(text::kLateFigure), m_figureGroups[2]);
    responseTimes = figure(linkGrid, row++, QString::fromUtf8(text::kResponseTimeFigure), m_figureGroups[2]);
    fitLongest(responseTimes, QStringLiteral("9999.9 / 9999.9 / 9999.9 / 9999.9"));
    responseTimes->setToolTip(QString::fromUtf8(text::kResponseTimeTip));
    pacingWarning = new QLabel;
    pacingWarning->setStyleSheet(QStringLiteral("color: #c00000"));
    pacingWarning->setVisible(false);

    auto *figures = new QHBoxLayout;
    figures->addWidget(statisticsBox);
    figures->addWidget(linkBox);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(controls);
    layout->addWidget(plot, 1);
    auto *underThePlot = new QHBoxLayout;
    underThePlot->addWidget(cursorValue);
    underThePlot->addStretch();
    underThePlot->addWidget(noNewReading);
    layout->addLayout(underThePlot);
    // One line above the figures as wide as the window, the plot giving it the room; unwrapped,
    // so that the window is never narrower than it.
    layout->addWidget(pacingWarning);
    layout->addLayout(figures);

    m_repaint.setInterval(kRepaintMs);
    // Whether readings came or not: the time axis moves on, and so does the time without them.
    connect(&m_repaint, &QTimer::timeout, this, &TrendWindow::refresh);
    connect(spanChoice, &QComboBox::currentIndexChanged, this, [this] {
        // A refresh alone is not enough: it has already dropped the points before the old span
        // from the graph, and a longer span needs them back from the store.
        rebuildPlot();
        refresh();
    });
    // The limits change the verdict and not the points, so a refresh without a rebuild is enough.
    for (QDoubleSpinBox *limit : {spreadLimit, slopeLimit})
        connect(limit, &QDoubleSpinBox::valueChanged, this, &TrendWindow::refresh);
    connect(stableSeconds, &QSpinBox::valueChanged, this, &TrendWindow::refresh);
    connect(clearButton, &QPushButton::clicked, this, [this] {
        if (!clearConfirmed())
            return;
        m_history.clear();
        // Empties the graph along with the store, and sets the counts of plotted samples and the
        // gap tracking back to match.
        rebuildPlot();
        refresh();
    });
    connect(exportButton, &QPushButton::clicked, this, &TrendWindow::chooseExportFile);
    connect(openLogButton, &QPushButton::clicked, this, &TrendWindow::chooseLogFile);
    connect(plot, &QCustomPlot::mouseMove, this, [this](QMouseEvent *event) { showValueAt(event->position().x()); });
    // Lets eventFilter see the pointer leave the plot, which mouseMove does not report.
    plot->installEventFilter(this);
    auto *closeShortcut = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(closeShortcut, &QShortcut::activated, this, &QWidget::close);
    resize(minimumSizeHint().expandedTo(QSize(800, 600)));
}

// The other constructor runs first and binds m_history to the object behind the pointer. Moving
// the pointer into m_log afterwards does not move that object, so the reference stays valid and
// the window now owns its own history.
TrendWindow::TrendWindow(std::unique_ptr<ExchangeHistory> log, const QString &fileName, std::uint64_t readings,
                         MessageBoxes &boxes, const QWidget &style, QWidget *parent)
    : TrendWindow(*log, boxes, style, parent)
{
    m_log = std::move(log);
    // A log's window deletes itself when closed, so a pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromUtf8(text::kLogWindowTitle).arg(fileName));
    shownFile->setText(QString::fromUtf8(text::kShowsLogFile).arg(fileName).arg(readings));
    shownFile->setVisible(true);
    // A file keeps what it holds: nothing to clear, and all of it in view at first.
    clearButton->setVisible(false);
    // The change of index runs the handler connected by the other constructor, which rebuilds the
    // plot for the full span.
    spanChoice->setCurrentIndex(spanChoice->findText(QString::fromUtf8(text::kSpanEverything)));
}

std::optional<std::int64_t> TrendWindow::spanStartMs(std::int64_t now) const
{
    // With the second entry chosen the span is 5 minutes and the start lies 300,000 ms before now.
    // No value means that the span has no start, and callers supply their own: the lowest number
    // for filtering, the oldest reading for the axis.
    const std::int64_t minutes = kSpanMinutes[spanChoice->currentIndex()];
    if (minutes == 0)
        return std::nullopt;
    return now - minutes * 60'000;
}

bool TrendWindow::showsEverything() const
{
    return kSpanMinutes[spanChoice->currentIndex()] == 0;
}

StabilityLimits TrendWindow::stabilityLimits() const
{
    return {spreadLimit->value(), slopeLimit->value(), std::chrono::seconds(stableSeconds->value())};
}

// The right end of the axis and the moment the figures are judged at. A log ends with its newest
// reading, or at 0 if it holds none, so its last minutes stay in view however long ago they were
// recorded.
std::int64_t TrendWindow::endMs() const
{
    return showsLog() ? newestMs(m_history.trend()).value_or(0) : nowMs();
}

std::int64_t TrendWindow::wallMsAt(std::int64_t ms) const
{
    // Where the store gives no wall time, the present distance between the two clocks is used: a
    // moment 2000 ms before the steady clock's now becomes 2000 ms before the present date and
    // time.
    return m_history.trend().wallMs(ms).value_or(ms + QDateTime::currentMSecsSinceEpoch() - nowMs());
}

// The order matters: new samples come first, then the time axis, then the value axis and the
// markers, which both depend on the time range in view. The figures come last and use the same end
// time.
void TrendWindow::refresh()
{
    const std::int64_t now = endMs();
    extendPlot();
    const TrendStore &store = m_history.trend();
    const auto from = spanStartMs(now);
    if (from) {
        // Trims only the graph's copy; the store keeps its samples, and rebuildPlot can bring them
        // back.
        m_graph->data()->removeBefore(plotKey(*from));
        // The tracer may be attached to a graph that has just lost its last point.
        if (m_graph->data()->isEmpty())
            hideTracer();
        plot->xAxis->setRange(plotKey(*from), plotKey(now));
    } else {
        // With nothing stored the axis shows the last minute. One reading alone gets an axis of at
        // least a second, since a range of no width could not be drawn.
        const std::int64_t first = oldestMs(store).value_or(now - 60'000);
        plot->xAxis->setRange(plotKey(first), plotKey(std::max(now, first + 1000)));
    }
    bool found = false;
    const QCPRange values = m_graph->getValueRange(found, QCP::sdBoth, plot->xAxis->range());
    // With no reading in view the value axis stays as it was.
    if (found) {
        const double centre = values.center();
        // Half the range and a tenth more, on both sides of the centre. Readings from 800 to 804
        // span 4, are treated as 10 and give 5.5 each way, so the axis runs from 796.5 to 807.5.
        const double half = std::max(values.size(), kMinimumValueRange) / 2 * 1.1;
        plot->yAxis->setRange(centre - half, centre + half);
    }
    markSparseReadings();
    plot->replot(QCustomPlot::rpQueuedReplot);
    updateFigures(now);
}

void TrendWindow::markSparseReadings()
{
    const auto data = m_graph->data();
    const QCPRange shown = plot->xAxis->range();
    // Counts the points inside the visible range, without the neighbours just outside it and
    // without the NaN marks of gaps. On a plot 480 pixels wide, 60 readings are still marked and
    // 61 are not.
    const auto readings = std::count_if(data->findBegin(shown.lower, false), data->findEnd(shown.upper, false),
                                        [](const QCPGraphData &point) { return !std::isnan(point.value); });
    const bool sparse = readings * kPixelsPerMarkedReading <= plot->width();
    m_graph->setScatterStyle(sparse ? QCPScatterStyle(QCPScatterStyle::ssDisc, kMarkerSize)
                                    : QCPScatterStyle(QCPScatterStyle::ssNone));
}

bool TrendWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Only hides the tracer; the event is then passed on, so the plot still handles it itself.
    if (watched == plot && event->type() == QEvent::Leave) {
        hideTracer();
        plot->replot(QCustomPlot::rpQueuedReplot);
    }
    return QWidget::eventFilter(watched, event);
}

// Replaces the graph's points with what the store holds for the chosen span, and notes how far the
// store has been copied so that extendPlot can go on from there.
void TrendWindow::rebuildPlot()
{
    const TrendStore &store = m_history.trend();
    const auto from = spanStartMs(endMs()).value_or(std::numeric_limits<std::int64_t>::min());
    QVector<QCPGraphData> points;
    // Gap tracking starts anew with the first point appended, or the step back from the newest
    // plotted time to the oldest would be judged as a spacing.
    m_gaps.reset();
    if (showsEverything()) {
        // Older data as each bucket's extremes, so that peaks stay visible at any zoom.
        for (const TrendBucket &bucket : store.older()) {
            appendPoint(points, bucket.firstMs, bucket.min);
            appendPoint(points, bucket.lastMs, bucket.max);
        }
    }
    for (const TrendSample &sample : store.recent()) {
        if (sample.ms >= from)
            appendPoint(points, sample.ms, sample.value);
    }
    // The second argument says that the points are already sorted by key, so no sorting is done.
    // This holds as long as the buckets and then the samples are appended in order of time.
    m_graph->data()->set(points, true);
    if (points.isEmpty())
        hideTracer();
    // Counts samples ever added, not samples held, so that extendPlot can tell how many are new
    // even after old ones have moved out of the recent part.
    m_plottedSamples = store.added();
    m_plottedBuckets = store.older().size();
}

void TrendWindow::extendPlot()
{
    const TrendStore &store = m_history.trend();
    // The subtraction is unsigned and wraps if the count went back, as after a clear; the
    // comparison below catches that case before the value is used.
    const std::uint64_t fresh = store.added() - m_plottedSamples;
    const bool bucketsChanged = showsEverything() && store.older().size() != m_plottedBuckets;
    // Three cases call for a full rebuild: the store was cleared, more samples came than the
    // recent part still holds, or buckets changed while they are plotted. In a limited span the
    // buckets are not shown, so their changes do not matter.
    if (store.added() < m_plottedSamples || fresh > store.recent().size() || bucketsChanged) {
        rebuildPlot();
        return;
    }
    QVector<QCPGraphData> points;
    // Starts at the first sample not yet plotted: with 1005 added and 1000 plotted, the last five
    // are appended. With nothing fresh the loop does not run.
    for (auto sample = store.recent().end() - static_cast<std::ptrdiff_t>(fresh); sample != store.recent().end();
         ++sample)
        appendPoint(points, sample->ms, sample->value);
    m_graph->data()->add(points, true);
    m_plottedSamples = store.added();
}

void TrendWindow::appendPoint(QVector<QCPGraphData> &points, std::int64_t ms, double value)
{
    // Taken before next() is given the new time, because the middle of a gap is computed from both
    // times.
    const auto previous = m_gaps.last();
    // A bucket's one sample is its first and last point; a spacing of nothing would pull the median.
    if (previous == ms && !points.isEmpty())
        return points.append({plotKey(ms), value});
    // The NaN breaks the line half way through the gap: between readings at 10 s and 70 s the mark
    // lies at 40 s. It is followed by the reading itself, so a mark is never the last point.
    if (m_gaps.next(ms))
        points.append({plotKey((*previous + ms) / 2), std::numeric_limits<double>::quiet_NaN()});
    points.append({plotKey(ms), value});
}

// Writes the labels from the store and the link's counts, not from the points plotted, so thinning
// or trimming the graph does not change a figure.
void TrendWindow::updateFigures(std::int64_t now)
{
    const TrendStore &store = m_history.trend();
    const auto from = spanStartMs(now).value_or(std::numeric_limits<std::int64_t>::min());
    if (const auto statistics = spanStatistics(store, from)) {
        minimum->setText(ppm(statistics->min, 0));
        maximum->setText(ppm(statistics->max, 0));
        mean->setText(ppm(statistics->mean));
        deviation->setText(ppm(statistics->standardDeviation, 2));
        // The slope can be missing while the other statistics exist, so it is tested on its own.
        slope->setText(statistics->slopePerMinute
                           ? QStringLiteral("%1 ppm/min").arg(*statistics->slopePerMinute, 0, 'f', 2)
                           : QString::fromUtf8(text::kNoFigure));
    } else {
        for (QLabel *label : {minimum, maximum, mean, deviation, slope})
            label->setText(QString::fromUtf8(text::kNoFigure));
    }
    // The readings' verdict, not the span's; never stable while they fail to come.
    const auto noReading = noReadingFor(store, now);
    noNewReading->setText(noReading ? QString::fromUtf8(text::kNoNewReading).arg(duration(*noReading)) : QString());
    const Stability state = stability(store, stabilityLimits());
    // The first case that applies wins: no samples at all, then readings that fail to come, then
    // the verdict. A state computed as stable is therefore not shown as such once readings stop.
    stabilityState->setText(store.recent().empty() ? QString::fromUtf8(text::kNoFigure)
                                : noReading        ? QString::fromUtf8(text::kNotStableNoReading)
                                : state.stable     ? QString::fromUtf8(text::kStable).arg(duration(state.within))
                                                   : QString::fromUtf8(text::kNotStable));
    stabilityBasis->setText(store.recent().empty()
                                ? QString::fromUtf8(text::kNoFigure)
                                : QString::fromUtf8(text::kStabilityBasis)
                                      .arg(duration(state.within), ppm(state.spread, 0),
                                           QStringLiteral("%1 ppm/min").arg(state.slopePerMinute, 0, 'f', 2)));

    const LinkQuality &quality = m_history.quality();
    // Adds the share of the judged exchanges, for example 3 of 200 as 3 (1.5%). Before anything is
    // judged the bare count is shown, which avoids a division by zero.
    const auto share = [&quality](std::uint64_t count) {
        if (quality.judged() == 0)
            return QString::number(count);
        return QStringLiteral("%1 (%2%)")
            .arg(count)
            .arg(100.0 * static_cast<double>(count) / static_cast<double>(quality.judged()), 0, 'f', 1);
    };
    requests->setText(QString::number(m_history.requests()));
    for (int verdict = 0; verdict < kVerdictCount; ++verdict)
        verdictCounts[verdict]->setText(share(quality.count(static_cast<Verdict>(verdict))));
    brokenCount->setText(share(quality.broken()));
    lateReplies->setText(QString::number(m_history.lateReplies()));
    if (const auto times = quality.responseTimes())
        responseTimes->setText(QStringLiteral("%1 / %2 / %3 / %4")
                                   .arg(milliseconds(times->min), milliseconds(times->median), milliseconds(times->p99),
                                        milliseconds(times->max)));
    else
        responseTimes->setText(QString::fromUtf8(text::kNoFigure));

    const auto pace = m_history.cyclicPace();
    // Has a value only if a cyclic run gives a pace and its interval is too short. The lines below
    // may therefore use pace whenever lineTime is set.
    const auto lineTime = pace ? intervalTooShort(*pace) : std::nullopt;
    // The text is emptied as well as hidden, because headerParagraphs decides by the text whether
    // the warning goes into the export.
    pacingWarning->setText(lineTime ? QString::fromUtf8(text::kIntervalTooShort)
                                          .arg(pace->interval.count())
                                          .arg(pace->baud)
                                          .arg(milliseconds(*lineTime))
                                    : QString());
    pacingWarning->setToolTip(lineTime ? QString::fromUtf8(text::kIntervalTooShortTip).arg(pace->replyBytes)
                                       : QString());
    pacingWarning->setVisible(lineTime.has_value());
}

// Moves the tracer to the reading nearest in time to the pointer and shows its date and value; the
// pointer's height plays no part.
void TrendWindow::showValueAt(double pixelX)
{
    const auto data = m_graph->data();
    if (data->isEmpty()) {
        hideTracer();
        return;
    }
    const double key = plot->xAxis->pixelToCoord(pixelX);
    // The nearest reading, never the mark of a gap beside it.
    auto nearest = data->findBegin(key, false);
    // The search gives the first point at or after the key, or the end if the pointer is right of
    // the last point. The point before is taken if it is closer: between keys 10 and 12, a pointer
    // at 10.8 is 0.8 from the first and 1.2 from the second, so 10 is chosen.
    if (nearest == data->constEnd() || (nearest != data->constBegin() && key - (nearest - 1)->key < nearest->key - key))
        --nearest;
    // A mark has a reading on both sides unless refresh trimmed the one before it. The pointer's
    // side decides; a mark that has become the first point leads to the reading after it.
    if (std::isnan(nearest->value))
        nearest = key < nearest->key && nearest != data->constBegin() ? nearest - 1 : nearest + 1;
    // Attached again each time, since hideTracer detaches the tracer from the graph.
    m_tracer->setGraph(m_graph);
    m_tracer->setGraphKey(nearest->key);
    m_tracer->setVisible(true);
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(wallMsAt(msOf(nearest->key)));
    cursorValue->setText(QString::fromUtf8(text::kCursorValue)
                             .arg(time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")), ppm(nearest->value, 0)));
    plot->replot(QCustomPlot::rpQueuedReplot);
}

void TrendWindow::hideTracer()
{
    // A tracer on an empty graph complains at every repaint.
    m_tracer->setGraph(nullptr);
    m_tracer->setVisible(false);
    cursorValue->setText(QString::fromUtf8(text::kNoCursorValue));
}

bool TrendWindow::clearConfirmed()
{
    // The tool's boxes only inform; a question of its own, in the tool's texts, keeping by default.
    QMessageBox question(QMessageBox::Question, QString::fromUtf8(text::kTrendTitle),
                         QString::fromUtf8(text::kClearQuestion), QMessageBox::NoButton, this);
    const QPushButton *clear = question.addButton(QString::fromUtf8(text::kClearButton), QMessageBox::DestructiveRole);
    question.setDefaultButton(question.addButton(QString::fromUtf8(text::kKeepButton), QMessageBox::RejectRole));
    question.exec();
    // Only the clear button confirms; leaving the question in another way counts as keeping the
    // data.
    return question.clickedButton() == clear;
}

// Gives the texts above an exported plot, one list per paragraph: the time range, the three groups
// of figures and the warning if there is one. The figures are read from the labels, so they are as
// old as the last refresh.
QList<QStringList> TrendWindow::headerParagraphs() const
{
    const std::int64_t end = endMs();
    // Without a span start the oldest reading begins the range; with no reading at all, start and
    // end are the same moment.
    const std::int64_t start = spanStartMs(end).value_or(oldestMs(m_history.trend()).value_or(end));
    const QDateTime from = QDateTime::fromMSecsSinceEpoch(wallMsAt(start));
    const QDateTime to = QDateTime::fromMSecsSinceEpoch(wallMsAt(end));
    const QString date = QStringLiteral("yyyy-MM-dd"), time = QStringLiteral("hh:mm:ss");
    // Two dates are given only if the range crosses midnight.
    const QString dates = from.date() == to.date()
        ? from.toString(date)
        : QString::fromUtf8(text::kExportDates).arg(from.toString(date), to.toString(date));
    QList<QStringList> paragraphs{{QString::fromUtf8(text::kExportTimeRange)
                                       .arg(dates, from.toString(time), to.toString(time), spanChoice->currentText())}};
    for (const auto &group : m_figureGroups) {
        QStringList figures;
        for (const auto &[caption, value] : group)
            figures << QString::fromUtf8(text::kHeaderFigure).arg(caption, value->text());
        paragraphs << figures;
    }
    if (!pacingWarning->text().isEmpty())
        paragraphs << QStringList{pacingWarning->text()};
    return paragraphs;
}

QImage TrendWindow::exportImage()
{
    // Brings the graph and the labels to the same moment before either is copied into the picture.
    refresh();
    // At the screen's scale, so that the picture is as sharp as the window.
    const qreal scale = devicePixelRatioF();
    const QPixmap chart = plot->toPixmap(plot->width(), plot->height(), scale);
    const int width = plot->width();
    const int margin = fontMetrics().height() / 2;
    // The height is practically unlimited, so that the width alone decides where a text wraps when
    // it is measured.
    const QRect textArea(margin, 0, width - 2 * margin, QWIDGETSIZE_MAX);
    QFont titleFont = font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    // The title, then the paragraphs' items, as many to a line as fit the plot's width, so that
    // none is broken unless it is wider on its own.
    std::vector<std::pair<QFont, QString>> blocks{{titleFont, windowTitle()}};
    const QString gap = QStringLiteral("    ");
    for (const QStringList &items : headerParagraphs()) {
        const std::size_t paragraphStart = blocks.size();
        for (const QString &item : items) {
            // The size equals paragraphStart for a paragraph's first item, which must not be
            // joined to the line of the paragraph before. With 600 pixels of room, items of 250
            // and a gap of 12, two fit at 512 and the third starts a new line.
            const QString joined = blocks.size() == paragraphStart ? item : blocks.back().second + gap + item;
            if (blocks.size() > paragraphStart && fontMetrics().horizontalAdvance(joined) <= textArea.width())
                blocks.back().second = joined;
            else
                blocks.emplace_back(font(), item);
        }
    }
    // The height is measured before painting because the image needs its size first. Both loops
    // measure with the same font, width and wrapping, so the text ends where the chart begins.
    int height = margin;
    for (const auto &[blockFont, line] : blocks)
        height += QFontMetrics(blockFont).boundingRect(textArea, Qt::TextWordWrap, line).height();
    height += margin;

    // The pixels are multiplied by the scale and the ratio is set to it, so the painting below
    // goes on in the window's units: 800 by 600 at scale 2 becomes 1600 by 1200 pixels.
    QImage image(QSize(width, height + plot->height()) * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    int top = margin;
    for (const auto &[blockFont, line] : blocks) {
        painter.setFont(blockFont);
        const QRect area = QFontMetrics(blockFont).boundingRect(textArea.translated(0, top), Qt::TextWordWrap, line);
        painter.drawText(area, Qt::TextWordWrap, line);
        top += area.height();
    }
    painter.drawPixmap(QRect(0, height, width, plot->height()), chart);
    return image;
}

// Returns true once the picture is written. If opening or saving fails, the user is told the path
// and the reason, and false is returned.
bool TrendWindow::exportPng(const QString &path)
{
    const QImage image = exportImage();
    // Written through a file of its own, so that a refusal names the system's reason.
    QFile file(path);
    if (file.open(QIODevice::WriteOnly) && image.save(&file, "PNG"))
        return true;
    m_boxes.show(QString::fromUtf8(text::kCannotSavePng).arg(QDir::toNativeSeparators(path), fileErrorText(file)));
    return false;
}

void TrendWindow::chooseExportFile()
{
    const QString path = QFileDialog::getSaveFileName(this, QString::fromUtf8(text::kExportTitle),
                                                      QString::fromUtf8(text::kExportFileName),
                                                      QString::fromUtf8(text::kPngFilter));
    // An empty path means that the dialog was cancelled, which is not an error.
    if (!path.isEmpty())
        exportPng(path);
}

// Returns the new window, or null after telling the user why the file could not be opened, read or
// understood. The current window stays as it is.
TrendWindow *TrendWindow::openLog(const QString &path)
{
    QFile file(path);
    const auto refuse = [&](const QString &reason) -> TrendWindow * {
        m_boxes.show(QString::fromUtf8(text::kCannotReadLog).arg(QDir::toNativeSeparators(path), reason));
        return nullptr;
    };
    if (!file.open(QIODevice::ReadOnly))
        return refuse(fileErrorText(file));
    const QByteArray content = file.readAll();
    // readAll reports a failure only through the file's error state, and what it returned may then
    // be just a part of the log.
    if (file.error() != QFileDevice::NoError)
        return refuse(fileErrorText(file));
    auto read = readSessionLog(std::string_view(content.constData(), static_cast<std::size_t>(content.size())));
    if (const auto *error = std::get_if<SessionLogError>(&read))
        return refuse(QString::fromStdString(error->reason));
    auto &log = std::get<SessionLogHistory>(read);
    // The count has to be taken before the log is moved into the new window's history.
    const std::uint64_t readings = log.trend.added();
    // The new window gets this window's parent and not this window, so it does not depend on the
    // one it was opened from. Its look is taken from here.
    auto *window = new TrendWindow(std::make_unique<LogHistory>(std::move(log)), QFileInfo(path).fileName(), readings,
                                   m_boxes, *this, parentWidget());
    window->show();
    return window;
}

void TrendWindow::chooseLogFile()
{
    const QString path = QFileDialog::getOpenFileName(this, QString::fromUtf8(text::kOpenLogTitle), QString(),
                                                      QString::fromUtf8(text::kCsvFilter));
    if (!path.isEmpty())
        openLog(path);
}

// The whole plot is built again, because no refresh ran on the timer while the window was hidden
// and the store may have moved on.
void TrendWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    rebuildPlot();
    refresh();
    // A log's time stands still.
    if (!showsLog())
        m_repaint.start();
}

// Nothing is redrawn by the timer while the window is out of sight; showEvent starts it again.
void TrendWindow::hideEvent(QHideEvent *event)
{
    m_repaint.stop();
    QWidget::hideEvent(event);
}

} // namespace co2

// Its meta-object code with it, so that a program without the window carries none of it.
#include "moc_trend_window.cpp"
