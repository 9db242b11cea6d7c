/*
 * Reads the parameters of a list of sensors into a snapshot file, compares a snapshot with another
 * file or with the sensors, and writes chosen values of one recorded sensor to a list of
 * addresses. Work on the line follows one path: the button's method checks its input, run() stores
 * the job and a closure for its result and starts m_runner, and jobEnded() calls that closure once
 * the job is done. The three actions share m_job, m_then and the status line, so they refuse to
 * start while one is busy. The table is rebuilt for either a comparison or the results of
 * applying.
 */
#include "app/tools/snapshot_dialog.h"

#include "app/link/request_line.h"
#include "app/tools/table_tool_layout.h"
#include "core/address_plan.h"
#include "core/parameter_apply.h"
#include "core/texts.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

#include <algorithm>
#include <set>

namespace co2 {

namespace {

QString fromUtf8(const char *text)
{
    return QString::fromUtf8(text);
}

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString addressText(const std::vector<std::uint8_t> &addresses)
{
    QStringList list;
    for (const std::uint8_t address : addresses)
        list << QString::number(address);
    return list.join(fromUtf8(text::kRateSeparator));
}

// The highlight of a field that differs.
const QColor kDifferent(255, 230, 150);

} // namespace

SnapshotDialog::SnapshotDialog(QWidget &window, RequestLine &line, std::function<QString()> portName, Confirm confirm)
    : QDialog(&window), m_runner(line), m_portName(std::move(portName)), m_confirm(std::move(confirm))
{
    setObjectName(QStringLiteral("SnapshotDialog"));
    setWindowTitle(fromUtf8(text::kSnapshotTitle));
    setAttribute(Qt::WA_WindowPropagation);

    addresses = new QLineEdit(QStringLiteral("1"), this);
    site = new QLineEdit(this);
    snapshotFile = new QLineEdit(this);
    otherFile = new QLineEdit(this);
    otherFile->setPlaceholderText(fromUtf8(text::kCompareWithSensors));
    sourceAddress = new QSpinBox(this);
    // 0 is the lowest value and so appears as the special text; apply() takes it as the only
    // sensor in the snapshot.
    sourceAddress->setRange(0, 247);
    sourceAddress->setSpecialValueText(fromUtf8(text::kOnlySensor));
    auto *parameterRow = new QHBoxLayout;
    for (int row = 0; row < kParameterRows; ++row) {
        parameterChecks[row] = new QCheckBox(fromUtf8(parameterName(row)), this);
        parameterChecks[row]->setChecked(true);
        parameterRow->addWidget(parameterChecks[row]);
    }
    parameterRow->addStretch();
    auto *snapshotBrowse = new QPushButton(fromUtf8(text::kBrowseButton), this);
    auto *otherBrowse = new QPushButton(fromUtf8(text::kBrowseButton), this);
    readButton = new QPushButton(fromUtf8(text::kReadSnapshotButton), this);
    compareButton = new QPushButton(fromUtf8(text::kCompareButton), this);
    applyButton = new QPushButton(fromUtf8(text::kApplyToButton), this);
    closeButton = new QPushButton(fromUtf8(text::kCloseButton), this);
    // Without this, pressing Enter in a text field would click one of the dialog's buttons and
    // could start a reading.
    for (QPushButton *button : {snapshotBrowse, otherBrowse, readButton, compareButton, applyButton, closeButton})
        button->setAutoDefault(false);
    status = new QLabel(this);
    status->setWordWrap(true);
    status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    table = new QTableWidget(0, 0, this);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->horizontalHeader()->setStretchLastSection(true);

    auto *form = new QFormLayout;
    form->addRow(fromUtf8(text::kAddressListLabel), addresses);
    form->addRow(fromUtf8(text::kSiteLabel), site);
    form->addRow(fromUtf8(text::kSnapshotFileLabel), fileRow(snapshotFile, snapshotBrowse));
    form->addRow(fromUtf8(text::kOtherSnapshotLabel), fileRow(otherFile, otherBrowse));
    form->addRow(fromUtf8(text::kParametersToApply), parameterRow);
    form->addRow(fromUtf8(text::kSourceAddressLabel), sourceAddress);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {readButton, compareButton, applyButton})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(closeButton);
    layOutTableTool(*this, form, status, table, buttons, 55);

    // The snapshot field asks for a name to save under, as readSnapshot() writes there; the other
    // file is only read. A cancelled file box leaves the field as it was.
    const auto browse = [this](QLineEdit *field, bool saving) {
        const QString filter = fromUtf8(text::kSnapshotFilter);
        const QString path = saving ? QFileDialog::getSaveFileName(this, QString(), field->text(), filter)
                                    : QFileDialog::getOpenFileName(this, QString(), field->text(), filter);
        if (!path.isEmpty())
            field->setText(path);
    };
    connect(snapshotBrowse, &QPushButton::clicked, this, [this, browse] { browse(snapshotFile, true); });
    connect(otherBrowse, &QPushButton::clicked, this, [this, browse] { browse(otherFile, false); });
    connect(readButton, &QPushButton::clicked, this, &SnapshotDialog::readSnapshot);
    connect(compareButton, &QPushButton::clicked, this, &SnapshotDialog::compare);
    connect(applyButton, &QPushButton::clicked, this, &SnapshotDialog::apply);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(&m_runner, &SensorJobRunner::finished, this, &SnapshotDialog::jobEnded);
}

SnapshotDialog::~SnapshotDialog()
{
    // Ends a running job while the dialog's members still exist: the runner keeps a bare pointer
    // to the job, and its finished signal still leads to jobEnded().
    m_runner.cancel();
}

// Fills in the address field as a user would, for example 1,2,5, so the list goes through the same
// checks. The snapshot file must be named already, or readSnapshot() only shows a message.
void SnapshotDialog::snapshotAddresses(const std::vector<std::uint8_t> &list)
{
    QStringList parts;
    for (const std::uint8_t address : list)
        parts << QString::number(address);
    addresses->setText(parts.join(QLatin1Char(',')));
    readSnapshot();
}

// Addresses from 1 to 247 are accepted. On a bad list the message is set here, so callers just
// return.
std::optional<std::vector<std::uint8_t>> SnapshotDialog::addressList()
{
    auto list = parseAddressList(addresses->text().toStdString(), 1, 247);
    if (!list)
        status->setText(fromUtf8(text::kBadAddressList));
    return list;
}

// The rate is the line's when this runs, after the reading. The time gets a fixed offset from UTC
// in place of the local zone, so it carries the offset it was taken with.
Snapshot SnapshotDialog::snapshotOf(const std::vector<SensorRecord> &records) const
{
    const QDateTime now = QDateTime::currentDateTime();
    return {site->text(), m_portName(), m_runner.line().baud(), now.toOffsetFromUtc(now.offsetFromUtc()), records};
}

void SnapshotDialog::readSnapshot()
{
    const auto list = addressList();
    if (!list || isBusy())
        return;
    if (snapshotFile->text().isEmpty()) {
        status->setText(fromUtf8(text::kSnapshotFileNeeded));
        return;
    }
    auto reading = std::make_unique<SnapshotReading>(*list);
    // Refers to the job itself, which stays put when the pointer moves into m_job and lives there
    // until the next run() replaces it.
    SnapshotReading &job = *reading;
    run(std::move(reading), [this, &job] {
        const Snapshot snapshot = snapshotOf(job.records());
        // Compared with itself the snapshot differs nowhere, so the table shows plain values. This
        // also sets the status line, which is why the file's message comes after it.
        showComparison(snapshot, snapshot);
        const bool saved = saveSnapshot(snapshotFile->text(), snapshot);
        const auto failed = std::ranges::count_if(job.records(),
                                                  [](const SensorRecord &r) { return !r.failure.empty(); });
        status->setText(fromUtf8(saved ? text::kFileSaved : text::kCannotWriteFile).arg(snapshotFile->text())
                        + (failed > 0 ? QLatin1Char(' ') + fromUtf8(text::kSensorsNotRead).arg(failed) : QString()));
    });
}

// With a second file named, both sides come from disk and the line is not used. Otherwise the
// sensors asked are those recorded in the snapshot, not those in the address field.
void SnapshotDialog::compare()
{
    if (isBusy())
        return;
    const std::optional<Snapshot> before = loadSnapshot(snapshotFile->text());
    if (!before) {
        status->setText(fromUtf8(text::kCannotReadSnapshot).arg(snapshotFile->text()));
        return;
    }
    if (!otherFile->text().isEmpty()) {
        const std::optional<Snapshot> after = loadSnapshot(otherFile->text());
        if (!after) {
            status->setText(fromUtf8(text::kCannotReadSnapshot).arg(otherFile->text()));
            return;
        }
        showComparison(*before, *after);
        emit finished();
        return;
    }
    std::vector<std::uint8_t> list;
    for (const SensorRecord &record : before->records)
        list.push_back(record.address);
    auto reading = std::make_unique<SnapshotReading>(list);
    SnapshotReading &job = *reading;
    // The closure takes its own copy of the snapshot, since this method can return before the
    // sensors have answered.
    run(std::move(reading), [this, &job, before = *before] { showComparison(before, snapshotOf(job.records())); });
}

// Nothing is sent until the addresses, the file, the source sensor, the values and the plan have
// passed and the question is answered with yes; a step that fails leaves its message and returns.
void SnapshotDialog::apply()
{
    const auto list = addressList();
    if (!list || isBusy())
        return;
    const std::optional<Snapshot> snapshot = loadSnapshot(snapshotFile->text());
    if (!snapshot) {
        status->setText(fromUtf8(text::kCannotReadSnapshot).arg(snapshotFile->text()));
        return;
    }
    // With 3 chosen, the record of address 3 is the source. With 0 the condition holds only if the
    // snapshot has exactly one record, so two records and no choice end in the message below.
    const auto source = std::ranges::find_if(snapshot->records, [&](const SensorRecord &record) {
        return sourceAddress->value() > 0 ? record.address == sourceAddress->value() : snapshot->records.size() == 1;
    });
    if (source == snapshot->records.end()) {
        status->setText(fromUtf8(text::kChooseSourceSensor));
        return;
    }
    std::vector<ParameterValue> values;
    QStringList shown;
    for (int row = 0; row < kParameterRows; ++row) {
        // A ticked parameter that the snapshot has no value for is left out rather than written
        // empty.
        const auto &value = source->parameters[std::size_t(row)];
        if (!parameterChecks[row]->isChecked() || !value)
            continue;
        values.push_back({row, *value});
        shown << fromUtf8(parameterName(row)) + QStringLiteral(" = ") + QString::fromStdString(*value);
    }
    if (values.empty()) {
        status->setText(fromUtf8(text::kNoParameterChosen));
        return;
    }
    auto planned = ParameterApply::plan(*list, values);
    if (const auto *refusal = std::get_if<Refusal>(&planned)) {
        status->setText(QString::fromStdString(refusal->message));
        return;
    }
    if (!m_confirm(
            fromUtf8(text::kApplyQuestion).arg(shown.join(fromUtf8(text::kRateSeparator)), addressText(*list)))) {
        status->setText(fromUtf8(text::kNothingWritten));
        return;
    }
    auto job = std::make_unique<ParameterApply>(std::get<ParameterApply>(std::move(planned)));
    ParameterApply &applying = *job;
    run(std::move(job), [this, &applying] {
        showResults(applying.results());
        status->setText(fromUtf8(applying.allApplied() ? text::kAllApplied : text::kSomeNotApplied));
    });
}

// The runner keeps only a pointer, so m_job must own the job first; callers check isBusy() before,
// or a running job would be destroyed here. m_then and the buttons are set before start() because
// a job with no requests finishes inside it and reaches jobEnded() at once.
void SnapshotDialog::run(std::unique_ptr<SensorJob> job, std::function<void()> then)
{
    m_job = std::move(job);
    m_then = std::move(then);
    setBusy(true);
    status->setText(fromUtf8(text::kReadingSensors));
    // A refused start sends no finished signal, so the end is handled by hand to free the buttons.
    if (!m_runner.start(*m_job))
        jobEnded(SensorJobRunner::Outcome::LineLost);
}

void SnapshotDialog::jobEnded(SensorJobRunner::Outcome outcome)
{
    setBusy(false);
    if (outcome == SensorJobRunner::Outcome::Done && m_then)
        m_then();
    else
        status->setText(fromUtf8(text::kLineNotOpen));
    m_then = {};
    emit finished();
}

void SnapshotDialog::setBusy(bool busy)
{
    for (QPushButton *button : {readButton, compareButton, applyButton})
        button->setEnabled(!busy);
}

// Rows are the addresses of both snapshots in rising order, without repeats: 1 and 2 before, 2 and
// 3 after give rows 1, 2 and 3.
void SnapshotDialog::showComparison(const Snapshot &before, const Snapshot &after)
{
    const std::vector<FieldDifference> differences = compareRecords(before.records, after.records);
    std::set<std::uint8_t> addressSet;
    for (const Snapshot *snapshot : {&before, &after})
        for (const SensorRecord &record : snapshot->records)
            addressSet.insert(record.address);
    QStringList headers{fromUtf8(text::kAddressColumn), fromUtf8(text::kDeviceInfoLabel)};
    for (int row = 0; row < kParameterRows; ++row)
        headers << fromUtf8(parameterName(row));
    // clear() takes away headers and cells but keeps the table's size, so the column count is set
    // before the labels.
    table->clear();
    table->setColumnCount(int(headers.size()));
    table->setHorizontalHeaderLabels(headers);
    table->setRowCount(int(addressSet.size()));
    int line = 0;
    for (const std::uint8_t address : addressSet) {
        const auto cell = [&](int column, FieldDifference field) {
            const QString old = fieldValue(before, field), now = fieldValue(after, field);
            // Looked up by address, kind and row, so only the cell that changed is highlighted and
            // shows both values; an equal one shows the current value.
            const bool differs = std::ranges::find(differences, field) != differences.end();
            auto *item = new QTableWidgetItem(differs ? fromUtf8(text::kChangedValue).arg(old, now) : now);
            if (differs)
                item->setBackground(kDifferent);
            table->setItem(line, column, item);
        };
        cell(0, {address, SnapshotField::presence, 0});
        cell(1, {address, SnapshotField::deviceText, 0});
        for (int row = 0; row < kParameterRows; ++row)
            cell(2 + row, {address, SnapshotField::parameter, row});
        ++line;
    }
    status->setText(differences.empty() ? fromUtf8(text::kNoDifferences)
                                        : fromUtf8(text::kDifferencesFound).arg(differences.size()));
}

// Only the state readBack counts as applied. In any other state the whole row is red and the last
// column gives the reason, even if the value was written.
void SnapshotDialog::showResults(const std::vector<ApplyResult> &results)
{
    table->clear();
    table->setColumnCount(6);
    table->setHorizontalHeaderLabels({fromUtf8(text::kAddressColumn), fromUtf8(text::kParameterColumn),
                                      fromUtf8(text::kValueColumn), fromUtf8(text::kWrittenColumn),
                                      fromUtf8(text::kReadBackColumn), fromUtf8(text::kResultColumn)});
    table->setRowCount(int(results.size()));
    for (int line = 0; line < int(results.size()); ++line) {
        const ApplyResult &result = results[std::size_t(line)];
        const bool ok = result.state == ApplyState::readBack;
        const QStringList cells{QString::number(result.address),
                                fromUtf8(parameterName(result.value.row)),
                                QString::fromStdString(result.value.text),
                                fromUtf8(result.written ? text::kYes : text::kNo),
                                QString::fromStdString(result.readBack),
                                ok ? fromUtf8(text::kAppliedResult) : QString::fromStdString(result.reason)};
        for (int column = 0; column < int(cells.size()); ++column) {
            auto *item = new QTableWidgetItem(cells[column]);
            item->setToolTip(cells[column]);
            if (!ok)
                item->setForeground(Qt::red);
            table->setItem(line, column, item);
        }
    }
}

} // namespace co2
