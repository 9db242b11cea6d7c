/*
 * Shows a bus survey in a modal window: the options become a plan, the plan runs on the port
 * borrowed from the main window, and its rows fill the table, the hints and the files. A changed
 * option runs describePlan, which shows the plan's cost and allows or bars the start. startSurvey
 * hands a plan to m_survey, whose signals drive showProgress and, at the end, showOutcome. Saving,
 * comparing and exporting read the rows m_survey still holds. The constructor borrows the port and
 * done gives it back.
 */
#include "app/tools/bus_survey_dialog.h"

#include "app/operations/serial_link.h"
#include "app/window/frm_main.h"
#include "core/convert.h"
#include "core/port_map.h"
#include "core/session_log_format.h"
#include "core/survey_baseline.h"
#include "core/survey_csv.h"
#include "core/texts.h"
#include "platform/code_page.h"
#include "platform/port_names.h"
#include "platform/serial_devices.h"
#include "platform/serial_facility.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QSpinBox>
#include <QTableWidget>

#include <cmath>

namespace co2 {

namespace {

QString fromUtf8(const char *text)
{
    return QString::fromUtf8(text);
}

// The port number is set before the survey takes the facility over, because the survey later opens
// it with only a rate.
std::unique_ptr<SerialFacility> facilityFor(std::int16_t port, const QString &programDir)
{
    auto facility = createSerialFacility(programDir);
    facility->setCommPort(port);
    return facility;
}

QSpinBox *spinBox(QWidget *parent, int lowest, int highest, int value)
{
    auto *box = new QSpinBox(parent);
    box->setRange(lowest, highest);
    box->setValue(value);
    return box;
}

QString millisecondsCell(const std::optional<std::chrono::microseconds> &time)
{
    return time ? QString::fromStdString(millisecondsText(*time)) : QString();
}

QString deviceTextOf(const SurveyRow &row)
{
    return row.deviceText ? decodeDeviceText(*row.deviceText) : QString();
}

// Picks one kind out of the mixed list: with 3 missing, 7 added and 9 missing, the missing kind
// gives 3 and 9. With no change of that kind the string is empty, and compareWithBaseline leaves
// the line out.
QString addressList(const std::vector<DeviceChange> &changes, DeviceChangeKind kind)
{
    QStringList addresses;
    for (const DeviceChange &change : changes)
        if (change.kind == kind)
            addresses << QString::number(change.address);
    return addresses.join(fromUtf8(text::kRateSeparator));
}

} // namespace

BusSurveyDialog::BusSurveyDialog(frmMain &window, SerialLink &link, std::int16_t portNumber, const QString &programDir)
    : QDialog(&window), m_window(window), m_link(link), m_programDir(programDir), m_portNumber(portNumber),
      m_survey(facilityFor(portNumber, programDir))
{
    setObjectName(QStringLiteral("BusSurveyDialog"));
    setWindowTitle(fromUtf8(text::kBusSurveyTitle));
    setAttribute(Qt::WA_WindowPropagation); // the main window's font
    setWindowModality(Qt::ApplicationModal);

    port = new QLabel(fromUtf8(text::kFinderPort)
                          .arg(m_portNumber)
                          .arg(QString::fromStdString(portToolTip(m_portNumber, portLinks(programDir),
                                                                  builtInSerialDevice(m_portNumber).toStdString()))),
                      this);
    rate = new QComboBox(this);
    for (int position = 0; position < window.Combo2->count(); ++position)
        rate->addItem(window.Combo2->itemText(position));
    const QString linkRate = QString::number(window.state.CommRate);
    if (rate->findText(linkRate) < 0)
        rate->addItem(linkRate); // a found rate applied that the list does not hold
    rate->setCurrentText(linkRate);
    firstAddress = spinBox(this, kFirstSurveyAddress, kLastSurveyAddress, kFirstSurveyAddress);
    lastAddress = spinBox(this, kFirstSurveyAddress, kLastSurveyAddress, kLastSurveyAddress);
    probesPerAddress = spinBox(this, 1, 20, kDefaultProbesPerAddress);
    read = new QComboBox(this);
    read->addItem(fromUtf8(text::kSurveyMeasurementRead), int(SurveyRead::Measurement));
    read->addItem(fromUtf8(text::kSurveyAddressRead), int(SurveyRead::Address));
    read->addItem(fromUtf8(text::kSurveyDeviceTextRead), int(SurveyRead::DeviceText));
    site = new QLineEdit(this);
    technician = new QLineEdit(this);
    note = new QLabel(this);
    note->setWordWrap(true);
    progress = new QProgressBar(this);
    progress->setFormat(QStringLiteral("%v / %m"));
    progress->setValue(0);
    status = new QLabel(this);
    table = new QTableWidget(0, 7, this);
    table->setHorizontalHeaderLabels({fromUtf8(text::kAddressColumn), fromUtf8(text::kStateColumn),
                                      fromUtf8(text::kReadingColumn), fromUtf8(text::kDeviceTextColumn),
                                      fromUtf8(text::kMedianColumn), fromUtf8(text::kWorstColumn),
                                      fromUtf8(text::kErrorRateColumn)});
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->horizontalHeader()->setStretchLastSection(true);
    hints = new QLabel(this);
    comparison = new QLabel(this);
    for (QLabel *label : {status, hints, comparison}) {
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    startButton = new QPushButton(fromUtf8(text::kStartSurveyButton), this);
    cancelButton = new QPushButton(fromUtf8(text::kCancelButton), this);
    saveBaselineButton = new QPushButton(fromUtf8(text::kSaveBaselineButton), this);
    compareButton = new QPushButton(fromUtf8(text::kCompareBaselineButton), this);
    exportButton = new QPushButton(fromUtf8(text::kExportCsvButton), this);
    closeButton = new QPushButton(fromUtf8(text::kCloseButton), this);
    for (QPushButton *button : {cancelButton, saveBaselineButton, compareButton, exportButton})
        button->setEnabled(false);
    // A QPushButton in a dialog is auto-default unless told otherwise, and Enter in the site or
    // technician field would then press one, perhaps starting a survey.
    for (QPushButton *button :
         {startButton, cancelButton, saveBaselineButton, compareButton, exportButton, closeButton})
        button->setAutoDefault(false);

    auto *range = new QHBoxLayout;
    range->addWidget(firstAddress);
    range->addWidget(new QLabel(fromUtf8(text::kAddressRangeTo), this));
    range->addWidget(lastAddress);
    range->addStretch();
    auto *options = new QFormLayout;
    options->addRow(fromUtf8(text::kSurveyRateLabel), rate);
    options->addRow(fromUtf8(text::kAddressRangeLabel), range);
    options->addRow(fromUtf8(text::kSurveyProbesLabel), probesPerAddress);
    options->addRow(fromUtf8(text::kSurveyReadLabel), read);
    options->addRow(fromUtf8(text::kSiteLabel), site);
    options->addRow(fromUtf8(text::kTechnicianLabel), technician);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {startButton, cancelButton, saveBaselineButton, compareButton, exportButton})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(port);
    layout->addLayout(options);
    layout->addWidget(note);
    layout->addWidget(progress);
    layout->addWidget(status);
    layout->addWidget(table, 1);
    layout->addWidget(hints);
    layout->addWidget(comparison);
    layout->addLayout(buttons);
    // Sizes follow the font: a text height of 16 pixels gives rows of 16 + 8 = 24 and a table at
    // least 24 * 17 = 408 pixels high.
    const int em = fontMetrics().horizontalAdvance(QLatin1Char('M'));
    setMinimumWidth(em * 60);
    const int rowHeight = fontMetrics().height() + fontMetrics().height() / 2;
    table->verticalHeader()->setDefaultSectionSize(rowHeight);
    table->setMinimumHeight(rowHeight * 17); // a small bus's rows without scrolling

    // Connected only after the fields have their first values, so filling them above does not run
    // describePlan each time; the call below does it once.
    for (QSpinBox *box : {lastAddress, probesPerAddress})
        connect(box, &QSpinBox::valueChanged, this, &BusSurveyDialog::describePlan);
    connect(firstAddress, &QSpinBox::valueChanged, this, [this](int first) {
        // Raising the minimum lifts a last address below it: first moved to 40 with last at 20
        // makes last 40 too, so the range cannot run backwards. If last is already high enough its
        // own signal stays silent, hence the call here.
        lastAddress->setMinimum(first);
        describePlan();
    });
    for (QComboBox *box : {rate, read})
        connect(box, &QComboBox::currentIndexChanged, this, &BusSurveyDialog::describePlan);
    connect(startButton, &QPushButton::clicked, this, &BusSurveyDialog::startSurvey);
    connect(cancelButton, &QPushButton::clicked, &m_survey, &BusSurvey::cancel);
    connect(saveBaselineButton, &QPushButton::clicked, this, [this] {
        if (const QString path = askFile(true, text::kBaselineFilter, QStringLiteral("json")); !path.isEmpty())
            saveBaseline(path);
    });
    connect(compareButton, &QPushButton::clicked, this, [this] {
        if (const QString path = askFile(false, text::kBaselineFilter, QStringLiteral("json")); !path.isEmpty())
            compareWithBaseline(path);
    });
    connect(exportButton, &QPushButton::clicked, this, [this] {
        if (const QString path = askFile(true, text::kCsvFilter, QStringLiteral("csv")); !path.isEmpty())
            exportCsv(path);
    });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(&m_survey, &BusSurvey::progressed, this, &BusSurveyDialog::showProgress);
    connect(&m_survey, &BusSurvey::finished, this, &BusSurveyDialog::showOutcome);
    describePlan();

    // The port is borrowed last, when the window is built; the answer is kept for takeBackPort in
    // done.
    m_reopenMainPort = m_link.lendPort();
}

BusSurveyDialog::~BusSurveyDialog() = default;

// The close button and the window's frame both end here, since QDialog's reject and close event
// lead to done. The survey is cancelled first, so its own line is closed before the main window
// takes the port back; a running one still reports through showOutcome. The flag keeps a second
// call from giving the port back twice.
void BusSurveyDialog::done(int resultCode)
{
    m_survey.cancel();
    if (!m_portGivenBack) {
        m_portGivenBack = true;
        m_link.takeBackPort(m_reopenMainPort);
    }
    QDialog::done(resultCode);
}

// Gathers the options as they stand at the call. The three query texts come from the main window's
// fields and are passed on unparsed; whether the whole makes a plan is for surveyPlan to say.
SurveySettings BusSurveyDialog::settings() const
{
    SurveySettings survey;
    survey.baud = static_cast<std::int32_t>(
        readNumber(rate->currentText().toStdString()).value_or(m_window.state.CommRate));
    survey.firstAddress = firstAddress->value();
    survey.lastAddress = lastAddress->value();
    survey.probesPerAddress = probesPerAddress->value();
    survey.read = static_cast<SurveyRead>(read->currentData().toInt());
    survey.query = {m_window.txtFunID->text().toStdString(), m_window.txtStartID->text().toStdString(),
                    m_window.txtDataLength->text().toStdString()};
    return survey;
}

// surveyPlan gives either a plan or a refusal. A refusal puts its reason in the note and bars the
// start button until another change of the options gives a plan.
void BusSurveyDialog::describePlan()
{
    const auto plan = surveyPlan(settings());
    if (const auto *refusal = std::get_if<Refusal>(&plan)) {
        note->setText(QString::fromStdString(refusal->message));
        startButton->setEnabled(false);
        return;
    }
    // The worst case is shown in seconds with one decimal: 12340 ms is 123.4 tenths, which becomes
    // 124 and is shown as 12.4.
    const SurveyPlan &survey = std::get<SurveyPlan>(plan);
    // Rounded up: the figure is a bound the survey keeps.
    note->setText(fromUtf8(text::kSurveyPlan)
                      .arg(survey.timeoutMs())
                      .arg(survey.size())
                      .arg(QString::number(std::ceil(double(survey.worstCaseMs()) / 100.0) / 10.0, 'f', 1)));
    startButton->setEnabled(!m_survey.isRunning());
    progress->setRange(0, int(survey.size()));
}

// Builds the plan afresh from the options, so what runs is what they say now, and does nothing if
// it is refused. A port that cannot be opened leaves the options enabled for another try.
void BusSurveyDialog::startSurvey()
{
    const auto plan = surveyPlan(settings());
    if (!std::holds_alternative<SurveyPlan>(plan))
        return;
    // The maximum goes back to the first pass alone, as a second pass in the last survey may have
    // raised it.
    progress->setRange(0, int(std::get<SurveyPlan>(plan).size()));
    progress->setValue(0);
    comparison->clear();
    // Only the request that reads them fills the reading and the device text.
    const auto chosen = static_cast<SurveyRead>(read->currentData().toInt());
    table->setColumnHidden(2, chosen != SurveyRead::Measurement);
    table->setColumnHidden(3, chosen != SurveyRead::DeviceText);
    // A start that succeeds has already sent the first probe and emitted progressed, so
    // showProgress runs before the options are disabled below.
    if (!m_survey.start(std::get<SurveyPlan>(plan))) {
        const QString device = serialDeviceFor(m_portNumber, m_programDir);
        const QString hint = permissionHintFor(device);
        status->setText(fromUtf8(text::kFinderCannotOpen).arg(m_portNumber).arg(device)
                        + (hint.isEmpty() ? fromUtf8(text::kFinderPortHint) : hint));
        return;
    }
    // Set only for a survey that began, so a failed start keeps the date of the rows still held.
    m_surveyedAt = QDateTime::currentDateTime();
    setSurveying(true);
}

// Site and technician are not in the list, so they stay open for typing during a survey. With
// false the three result buttons are enabled even without rows; showOutcome then sets them again
// by the rows.
void BusSurveyDialog::setSurveying(bool surveying)
{
    for (QWidget *option :
         std::initializer_list<QWidget *>{rate, firstAddress, lastAddress, probesPerAddress, read, startButton,
                                          saveBaselineButton, compareButton, exportButton})
        option->setEnabled(!surveying);
    cancelButton->setEnabled(surveying);
}

// done counts the probes finished before the one now sent, so the bar stands at 29 of 30 while the
// last is out.
void BusSurveyDialog::showProgress(int done, int total, int address)
{
    // The range comes before the value because QProgressBar ignores a value outside its range:
    // once a second pass lifts the total from 30 to 36, 31 shows only if the maximum has grown.
    progress->setRange(0, total);
    progress->setValue(done);
    status->setText(fromUtf8(text::kProbingAddress).arg(address));
}

// Runs for each of the three outcomes, so a survey cancelled or cut off still shows the addresses
// it reached.
void BusSurveyDialog::showOutcome(BusSurvey::Outcome outcome)
{
    setSurveying(false);
    fillTable();
    const auto &rows = m_survey.rows();
    switch (outcome) {
    case BusSurvey::Outcome::Done:
        // showProgress leaves the bar one short, as progressed is emitted before a probe and not
        // after the last one.
        progress->setValue(progress->maximum());
        status->setText(fromUtf8(text::kSurveyDone).arg(std::ranges::count_if(rows, [](const SurveyRow &row) {
            return row.state != AddressState::silent;
        })));
        break;
    case BusSurvey::Outcome::Cancelled: status->setText(fromUtf8(text::kSurveyCancelled)); break;
    case BusSurvey::Outcome::PortLost: status->setText(fromUtf8(text::kSurveyPortLost)); break;
    }
    QStringList hintLines;
    for (const SurveyHint &hint : surveyHints(rows, m_survey.firstPassTimeoutMs()))
        hintLines << QString::fromStdString(hintText(hint));
    // Without hints this sets an empty text, which removes those of the survey before.
    hints->setText(hintLines.join(QLatin1Char('\n')));
    for (QPushButton *button : {saveBaselineButton, compareButton, exportButton})
        button->setEnabled(!rows.empty());
    // Emitted last, when the window already shows the result. The reference points into m_survey,
    // whose next successful start clears the rows.
    emit surveyed(rows);
}

// The cells must keep the order of the header labels set in the constructor, and startSurvey hides
// the reading and the device text by their column numbers, 2 and 3.
void BusSurveyDialog::fillTable()
{
    const auto &rows = m_survey.rows();
    table->setRowCount(int(rows.size()));
    for (int line = 0; line < int(rows.size()); ++line) {
        const SurveyRow &row = rows[std::size_t(line)];
        const QStringList cells{QString::number(row.address),
                                QString::fromUtf8(addressStateText(row.state).data(),
                                                  qsizetype(addressStateText(row.state).size())),
                                row.reading ? QString::number(*row.reading) : QString(),
                                deviceTextOf(row),
                                millisecondsCell(row.medianResponse),
                                millisecondsCell(row.worstResponse),
                                QString::fromStdString(errorRateCell(row))};
        for (int column = 0; column < cells.size(); ++column)
            table->setItem(line, column, new QTableWidgetItem(cells[column]));
    }
}

SurveyRecord BusSurveyDialog::record() const
{
    return {site->text(), technician->text(), m_portNumber, settings().baud, m_surveyedAt, m_survey.rows()};
}

// Returns an empty path when the user cancels, and the button handlers then do nothing. The
// default suffix is added only to a name without one: hall becomes hall.json for a baseline.
QString BusSurveyDialog::askFile(bool saving, const char *filter, const QString &suffix)
{
    QFileDialog files(this, QString(), QString(), fromUtf8(filter));
    files.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    files.setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    files.setDefaultSuffix(suffix);
    return files.exec() == QDialog::Accepted ? files.selectedFiles().value(0) : QString();
}

bool BusSurveyDialog::saveBaseline(const QString &path)
{
    const bool saved = saveSurveyRecord(path, record());
    comparison->setText(fromUtf8(saved ? text::kFileSaved : text::kCannotWriteFile).arg(path));
    return saved;
}

// False means only that the file could not be read; differences are a success and go in the label,
// as does the finding that nothing changed.
bool BusSurveyDialog::compareWithBaseline(const QString &path)
{
    const auto baseline = loadSurveyRecord(path);
    if (!baseline) {
        comparison->setText(fromUtf8(text::kCannotReadBaseline).arg(path));
        return false;
    }
    const std::vector<DeviceChange> changes = compareSurveys(baseline->rows, m_survey.rows());
    const QString date = baseline->date.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    if (changes.empty()) {
        comparison->setText(fromUtf8(text::kBaselineSame).arg(date));
        return true;
    }
    QStringList lines{fromUtf8(text::kBaselineCompared).arg(date)};
    // The pairs set the order of the lines. A kind without addresses gets none, so two missing
    // devices and no other change give the heading and one line.
    for (const auto &[kind, caption] : {std::pair{DeviceChangeKind::missing, text::kMissingDevices},
                                        std::pair{DeviceChangeKind::added, text::kAddedDevices},
                                        std::pair{DeviceChangeKind::changed, text::kChangedDevices}})
        if (const QString addresses = addressList(changes, kind); !addresses.isEmpty())
            lines << fromUtf8(caption).arg(addresses);
    comparison->setText(lines.join(QLatin1Char('\n')));
    return true;
}

bool BusSurveyDialog::exportCsv(const QString &path)
{
    // The text opens with a UTF-8 byte order mark, by which spreadsheet programs recognise the
    // encoding.
    std::string table = std::string(kUtf8ByteOrderMark) + surveyCsvHeader();
    for (const SurveyRow &row : m_survey.rows())
        table += surveyCsvRow(row, deviceTextOf(row).toStdString());
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target at commit. If opening or
    // writing fails, the chain stops before commit, so a file already at that path keeps its old
    // content.
    const bool saved = file.open(QIODevice::WriteOnly)
        && file.write(table.data(), qint64(table.size())) == qint64(table.size()) && file.commit();
    comparison->setText(fromUtf8(saved ? text::kFileSaved : text::kCannotWriteFile).arg(path));
    return saved;
}

} // namespace co2
