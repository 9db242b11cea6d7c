/*
 * Ties the bus table's parts together: addresses come from the typed list, the last survey or a
 * baseline file, and all three end in setRows(), which rebuilds the model. startPolling() hands
 * the rows' addresses to the poller, whose exchanges come back through recordExchange() into the
 * model and out again as a signal. Trend windows refer to rows inside the model, so they have to
 * go before the rows do. A report borrows the line: writeReport() stops the polling, has the
 * parameters read, and finishReport() writes the file and resumes the polling if it was running.
 */
#include "bus/bus_table_window.h"

#include "app/tools/survey_baseline_file.h"
#include "app/window/frm_main.h"
#include "bus/bus_report.h"
#include "core/line_settings.h"
#include "core/texts.h"
#include "platform/message_box.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QTableView>
#include <QUrl>

namespace co2 {

namespace {

QString fromUtf8(const char *text)
{
    return QString::fromUtf8(text);
}

// The devices of a survey: the addresses that answered, with their labels.
std::vector<std::pair<std::uint8_t, std::string>> devicesOf(const std::vector<SurveyRow> &rows)
{
    std::vector<std::pair<std::uint8_t, std::string>> devices;
    for (const SurveyRow &row : rows)
        if (row.state != AddressState::silent)
            devices.emplace_back(row.address, row.label);
    return devices;
}

} // namespace

BusTableWindow::BusTableWindow(frmMain &window, RequestLine &line, MessageBoxes &boxes, TrendWindowMaker makeTrend,
                               std::function<std::vector<SurveyRow>()> lastSurvey, QString portText)
    : QWidget(&window, Qt::Window), m_window(window), m_line(line), m_boxes(boxes), m_makeTrend(std::move(makeTrend)),
      m_lastSurvey(std::move(lastSurvey)), m_poller(line), m_parameters(line)
{
    setObjectName(QStringLiteral("BusTableWindow"));
    setWindowTitle(fromUtf8(text::kBusTableTitle));
    setAttribute(Qt::WA_WindowPropagation); // the main window's font
    // The rows' times are milliseconds since this start. The clock must run on for the window's
    // whole life, as a restart would put earlier readings in the future and make their ages
    // negative.
    m_clock.start();
    m_model = new BusTableModel([this] { return m_clock.elapsed(); }, this);
    m_sorted = new QSortFilterProxyModel(this);
    m_sorted->setSourceModel(m_model);
    // Sorting goes by the model's keys rather than the shown text. Rows of the view thus differ
    // from positions in the model, and an index from the view needs mapToSource() first.
    m_sorted->setSortRole(BusTableModel::kSortRole);

    port = new QLabel(std::move(portText), this);
    addresses = new QLineEdit(this);
    takeButton = new QPushButton(fromUtf8(text::kBusTakeAddresses), this);
    fromSurveyButton = new QPushButton(fromUtf8(text::kBusFromSurveyButton), this);
    fromBaselineButton = new QPushButton(fromUtf8(text::kBusFromBaselineButton), this);
    interval = new QComboBox(this);
    // The item's data is the period in milliseconds; with 0 the poller has nothing left to wait
    // for after a round.
    interval->addItem(fromUtf8(text::kBusAsFastAsPossible), 0);
    for (const int seconds : {1, 2, 5, 10, 60})
        interval->addItem(fromUtf8(text::kBusSeconds).arg(seconds), seconds * 1000);
    span = new QComboBox(this);
    for (const int minutes : {1, 5, 10, 30, 60})
        span->addItem(fromUtf8(text::kBusMinutes).arg(minutes), minutes * 60 * 1000);
    // Index 1 is 5 minutes. The change signal is not connected yet, so the end of the constructor
    // hands this span to the model itself.
    span->setCurrentIndex(1);
    silentRounds = new QSpinBox(this);
    silentRounds->setRange(1, 100);
    silentRounds->setValue(m_model->silentRounds());
    site = new QLineEdit(this);
    technician = new QLineEdit(this);
    openReport = new QCheckBox(fromUtf8(text::kReportOpenAfter), this);
    startButton = new QPushButton(fromUtf8(text::kBusStartButton), this);
    stopButton = new QPushButton(fromUtf8(text::kBusStopButton), this);
    reportButton = new QPushButton(fromUtf8(text::kBusReportButton), this);
    status = new QLabel(this);
    status->setWordWrap(true);
    status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    table = new QTableView(this);
    table->setModel(m_sorted);
    table->setSortingEnabled(true);
    table->sortByColumn(BusTableModel::address, Qt::AscendingOrder);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    table->verticalHeader()->hide();
    // Sized to the contents when the rows come and after the first round, not on every reply: the
    // table repaints many times a second, and measuring every cell each time is what would cost.
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    for (QPushButton *button :
         {takeButton, fromSurveyButton, fromBaselineButton, startButton, stopButton, reportButton})
        button->setAutoDefault(false);

    auto *rows = new QHBoxLayout;
    rows->addWidget(addresses, 1);
    for (QPushButton *button : {takeButton, fromSurveyButton, fromBaselineButton})
        rows->addWidget(button);
    auto *options = new QFormLayout;
    options->addRow(fromUtf8(text::kBusAddressesLabel), rows);
    options->addRow(fromUtf8(text::kBusIntervalLabel), interval);
    options->addRow(fromUtf8(text::kBusSpanLabel), span);
    options->addRow(fromUtf8(text::kBusSilentRoundsLabel), silentRounds);
    options->addRow(fromUtf8(text::kSiteLabel), site);
    options->addRow(fromUtf8(text::kTechnicianLabel), technician);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {startButton, stopButton, reportButton})
        buttons->addWidget(button);
    buttons->addWidget(openReport);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(port);
    layout->addLayout(options);
    layout->addLayout(buttons);
    layout->addWidget(status);
    layout->addWidget(table, 1);
    const int em = fontMetrics().horizontalAdvance(QLatin1Char('M'));
    resize(em * 100, fontMetrics().height() * 36);

    connect(takeButton, &QPushButton::clicked, this, &BusTableWindow::takeAddresses);
    connect(addresses, &QLineEdit::returnPressed, this, &BusTableWindow::takeAddresses);
    connect(fromSurveyButton, &QPushButton::clicked, this, &BusTableWindow::takeLastSurvey);
    connect(fromBaselineButton, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(this, QString(), QString(), fromUtf8(text::kBaselineFilter));
        if (!path.isEmpty())
            takeBaseline(path);
    });
    connect(startButton, &QPushButton::clicked, this, &BusTableWindow::startPolling);
    connect(stopButton, &QPushButton::clicked, this, &BusTableWindow::stopPolling);
    connect(reportButton, &QPushButton::clicked, this, [this] {
        const QString stem = reportFileStem({site->text(), fromUtf8(text::kReportTitle)}, QDateTime::currentDateTime());
        const QString path = QFileDialog::getSaveFileName(this, QString(), stem + QStringLiteral(".pdf"),
                                                          fromUtf8(text::kReportFilter));
        if (!path.isEmpty())
            writeReport(path);
    });
    connect(span, &QComboBox::currentIndexChanged, this,
            [this] { m_model->setSpan(std::chrono::milliseconds(span->currentData().toInt())); });
    connect(silentRounds, &QSpinBox::valueChanged, m_model, &BusTableModel::setSilentRounds);
    // A double click on a label is left to editing; on any other column it opens the trend of that
    // row.
    connect(table, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.column() != BusTableModel::label)
            openTrend(std::size_t(m_sorted->mapToSource(index).row()));
    });
    connect(&m_poller, &BusPoller::exchanged, this, &BusTableWindow::recordExchange);
    // The round number starts from 1 in each run, so the columns are sized once per start, when
    // the first measurements are in.
    connect(&m_poller, &BusPoller::roundFinished, this, [this](int round, std::chrono::milliseconds took) {
        if (round == 1)
            table->resizeColumnsToContents();
        status->setText(fromUtf8(text::kBusPolling).arg(round).arg(took.count()));
    });
    connect(&m_poller, &BusPoller::stopped, this, [this](BusPoller::Stop why) {
        showPolling(false);
        if (why == BusPoller::Stop::lineLost)
            status->setText(fromUtf8(text::kBusLineLost));
    });
    // The ages and the span's figures move with the clock, not with the replies.
    m_ageTimer.setInterval(1000);
    connect(&m_ageTimer, &QTimer::timeout, m_model, &BusTableModel::refreshTimes);
    m_ageTimer.start();
    m_model->setSpan(std::chrono::milliseconds(span->currentData().toInt()));
    showPolling(false);
}

BusTableWindow::~BusTableWindow()
{
    // Stopping a run emits stopped, whose handler uses the buttons and the status label, so it has
    // to happen while they still exist. The trend windows go next, before the model with their
    // rows is deleted among this window's children.
    m_poller.stop();
    for (auto &[address, trend] : m_trends)
        delete trend;
}

void BusTableWindow::closeEvent(QCloseEvent *event)
{
    // Without this the rounds would go on behind a closed window and keep the line occupied.
    m_poller.stop();
    QWidget::closeEvent(event);
}

void BusTableWindow::setRows(const std::vector<std::pair<std::uint8_t, std::string>> &labelled)
{
    // Polling ends first, so no exchange of the old list is recorded against the new rows.
    m_poller.stop();
    for (auto &[address, trend] : m_trends)
        delete trend; // it reads a row that goes now
    m_trends.clear();
    m_model->setAddresses(labelled);
    table->resizeColumnsToContents();
    // The list is written back to the field, for example as 12,15, so addresses from a survey or a
    // baseline can be edited there and taken again.
    QStringList list;
    for (const auto &[address, label] : labelled)
        list << QString::number(address);
    addresses->setText(list.join(QLatin1Char(',')));
}

bool BusTableWindow::takeAddresses()
{
    const auto parsed = parseBusAddresses(addresses->text().toStdString());
    // A list that does not parse and an empty one are treated alike: the rows in place stay as
    // they are.
    if (!parsed || parsed->empty()) {
        status->setText(fromUtf8(text::kBusBadAddresses));
        return false;
    }
    // The labels are gathered here, ahead of setRows(), because that replaces the rows they are
    // read from. An address new to the table starts with an empty label.
    std::vector<std::pair<std::uint8_t, std::string>> labelled;
    for (const std::uint8_t address : *parsed) {
        const auto kept = m_model->positionOf(address); // a typed list keeps the labels given
        labelled.emplace_back(address, kept ? m_model->row(*kept).label() : std::string());
    }
    setRows(labelled);
    return true;
}

void BusTableWindow::takeLastSurvey()
{
    // An empty result is not refused: a survey in which no address answered leaves an empty table,
    // for which startPolling() returns false.
    setRows(devicesOf(m_lastSurvey()));
}

bool BusTableWindow::takeBaseline(const QString &path)
{
    const auto record = loadSurveyRecord(path);
    if (!record) {
        status->setText(fromUtf8(text::kCannotReadBaseline).arg(path));
        return false;
    }
    // What the user has already typed wins over the record; only empty fields are filled.
    if (site->text().isEmpty())
        site->setText(record->site);
    if (technician->text().isEmpty())
        technician->setText(record->technician);
    setRows(devicesOf(record->rows));
    return true;
}

bool BusTableWindow::startPolling()
{
    if (m_poller.isRunning() || m_model->size() == 0)
        return false;
    // The poller follows the model's order, whatever the view is sorted by. The addresses come
    // from the rows, so text typed in the field but not yet taken has no effect.
    std::vector<std::uint8_t> list;
    for (std::size_t position = 0; position < m_model->size(); ++position)
        list.push_back(m_model->row(position).address());
    // The query is read from the main window's fields once per start; a later change there counts
    // from the next start on.
    const QueryFields query{m_window.txtFunID->text().toStdString(), m_window.txtStartID->text().toStdString(),
                            m_window.txtDataLength->text().toStdString()};
    if (!m_poller.start(list, query, std::chrono::milliseconds(interval->currentData().toInt()))) {
        status->setText(fromUtf8(text::kBusCannotStart));
        return false;
    }
    showPolling(true);
    return true;
}

void BusTableWindow::stopPolling()
{
    m_poller.stop();
    status->setText(fromUtf8(text::kBusStopped));
}

void BusTableWindow::showPolling(bool polling)
{
    // Locked are the controls that would replace the rows or whose value a run takes at its start.
    // The span and the silent rounds only change how figures are judged, so they stay usable.
    // m_reporting is tested too, because polling is stopped during a report and yet the rows must
    // not change under it.
    for (QWidget *option : std::initializer_list<QWidget *>{addresses, takeButton, fromSurveyButton, fromBaselineButton,
                                                            interval, startButton})
        option->setEnabled(!polling && !m_reporting);
    stopButton->setEnabled(polling);
    reportButton->setEnabled(!m_reporting && m_model->size() > 0);
}

void BusTableWindow::recordExchange(std::uint8_t address, const Exchange &exchange)
{
    // The row is updated before the signal goes out, so a receiver that looks at the table finds
    // this exchange counted. The signal is emitted even when record() drops the exchange, and
    // without a row the label is empty.
    m_model->record(address, exchange);
    const auto position = m_model->positionOf(address);
    emit exchanged(exchange, address, position ? QString::fromStdString(m_model->row(*position).label()) : QString());
}

QWidget *BusTableWindow::openTrend(std::size_t position)
{
    if (position >= m_model->size())
        return nullptr;
    const std::uint8_t address = m_model->row(position).address();
    // One window per address. The QPointer turns null when its window is deleted, so an entry can
    // exist without a window, and a new one is then made; a window still there is only brought to
    // the front.
    QPointer<QWidget> &trend = m_trends[address];
    if (!trend) {
        // The trend window is given the row's history itself, which is why setRows() deletes these
        // windows before it replaces the rows.
        trend = m_makeTrend(m_model->history(position), m_boxes, *this);
        if (!trend)
            return nullptr;
        trend->setWindowTitle(trend->windowTitle() + QStringLiteral(" - ") + QString::number(address));
    }
    if (trend) {
        trend->show();
        trend->raise();
    }
    return trend;
}

void BusTableWindow::writeReport(const QString &path)
{
    if (m_reporting)
        return;
    // Has to be read before stop(), which ends the run and with it the answer.
    const bool resume = m_poller.isRunning();
    m_poller.stop(); // the parameters are read on the same line, and no round is half counted
    // Set before showPolling(), which reads it. The call that stop() causes came too early to lock
    // the controls for the report, and there is none when no run was on.
    m_reporting = true;
    showPolling(false);
    // In model order, since busReport() matches parameters to rows by position.
    std::vector<std::uint8_t> list;
    for (std::size_t position = 0; position < m_model->size(); ++position)
        list.push_back(m_model->row(position).address());
    auto *connection = new QMetaObject::Connection;
    *connection = connect(&m_parameters, &BusParameterReader::finished, this, [this, path, resume, connection] {
        // The handler takes itself off first, because it carries this report's path and resume
        // flag. Left connected, it would write this file again when the next report's parameters
        // are in.
        disconnect(*connection);
        delete connection;
        finishReport(path, resume);
    });
    if (!m_parameters.start(list))
        finishReport(path, resume);
}

void BusTableWindow::finishReport(const QString &path, bool resume)
{
    const BusReportHeader header{site->text(), technician->text(), port->text(),
                                 QString::fromStdString(lineSettingsFor(m_line.baud())), QDateTime::currentDateTime()};
    const ReportDocument document = busReport(header, *m_model, m_parameters.parameters());
    QString error;
    // The ending of the path picks the format: report.HTML is written as HTML, and a path with any
    // other ending, or none, as PDF.
    const bool written = path.endsWith(QStringLiteral(".html"), Qt::CaseInsensitive)
        ? writeReportHtml(document, path, &error)
        : writeReportPdf(document, path, &error);
    status->setText(written ? fromUtf8(text::kReportWritten).arg(path) : error);
    if (written && openReport->isChecked())
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    // Cleared before showPolling(), which would otherwise leave the controls locked.
    m_reporting = false;
    showPolling(false);
    // This is a new run: the device texts are read again and the rounds count from 1, while the
    // figures in the rows are kept. The end of its first round replaces the status text set above.
    if (resume)
        startPolling();
    // Comes last, so a receiver finds the file written, the report over and the polling already
    // resumed where that succeeded.
    emit reportDone(path, written);
}

} // namespace co2
