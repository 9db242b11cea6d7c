#include "app/tools/addressing_dialog.h"

#include "app/tools/address_log_file.h"
#include "app/tools/table_tool_layout.h"
#include "core/texts.h"

#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

namespace co2 {

namespace {

QString fromUtf8(const char *text)
{
    return QString::fromUtf8(text);
}

QSpinBox *spinBox(QWidget *parent, int minimum, int maximum, int value)
{
    auto *box = new QSpinBox(parent);
    box->setRange(minimum, maximum);
    box->setValue(value);
    return box;
}

// A file field with its "…" button, which opens the file dialog.
} // namespace

AddressingDialog::AddressingDialog(QWidget &window, RequestLine &line) : QDialog(&window), m_runner(line)
{
    setObjectName(QStringLiteral("AddressingDialog"));
    setWindowTitle(fromUtf8(text::kAddressingTitle));
    setAttribute(Qt::WA_WindowPropagation);

    startAddress = spinBox(this, kFirstTargetAddress, kLastTargetAddress, kFirstTargetAddress + 1);
    count = spinBox(this, 1, kLastTargetAddress, 10);
    defaultAddress = spinBox(this, 1, 247, 1);
    planFile = new QLineEdit(this);
    recordFile = new QLineEdit(this);
    planButton = new QPushButton(fromUtf8(text::kBrowseButton), this);
    recordButton = new QPushButton(fromUtf8(text::kBrowseButton), this);
    loadButton = new QPushButton(fromUtf8(text::kLoadPlanButton), this);
    assignButton = new QPushButton(fromUtf8(text::kAssignButton), this);
    closeButton = new QPushButton(fromUtf8(text::kCloseButton), this);
    assignButton->setEnabled(false);
    for (QPushButton *button : {planButton, recordButton, loadButton, assignButton, closeButton})
        button->setAutoDefault(false);
    status = new QLabel(this);
    status->setWordWrap(true);
    table = new QTableWidget(0, 4, this);
    table->setHorizontalHeaderLabels({fromUtf8(text::kTargetColumn), fromUtf8(text::kLabelColumn),
                                      fromUtf8(text::kResultColumn), fromUtf8(text::kDetailColumn)});
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->horizontalHeader()->setStretchLastSection(true);

    auto *range = new QHBoxLayout;
    range->addWidget(startAddress);
    range->addWidget(new QLabel(fromUtf8(text::kCountLabel), this));
    range->addWidget(count);
    range->addStretch();
    auto *form = new QFormLayout;
    form->addRow(fromUtf8(text::kStartAddressLabel), range);
    form->addRow(fromUtf8(text::kPlanFileLabel), fileRow(planFile, planButton));
    form->addRow(fromUtf8(text::kRecordFileLabel), fileRow(recordFile, recordButton));
    form->addRow(fromUtf8(text::kDefaultAddressLabel), defaultAddress);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(loadButton);
    buttons->addWidget(assignButton);
    buttons->addStretch();
    buttons->addWidget(closeButton);
    layOutTableTool(*this, form, status, table, buttons, 50);

    const auto browse = [this](QLineEdit *field, bool saving) {
        const QString path = saving
            ? QFileDialog::getSaveFileName(this, QString(), field->text(), fromUtf8(text::kCsvFilter))
            : QFileDialog::getOpenFileName(this, QString(), field->text(), fromUtf8(text::kCsvFilter));
        if (!path.isEmpty())
            field->setText(path);
    };
    connect(planButton, &QPushButton::clicked, this, [this, browse] { browse(planFile, false); });
    connect(recordButton, &QPushButton::clicked, this, [this, browse] { browse(recordFile, true); });
    connect(loadButton, &QPushButton::clicked, this, &AddressingDialog::loadPlan);
    connect(assignButton, &QPushButton::clicked, this, &AddressingDialog::assignNext);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(&m_runner, &SensorJobRunner::finished, this, &AddressingDialog::finishAssignment);
    status->setText(fromUtf8(text::kAddressingIntro));
}

AddressingDialog::~AddressingDialog()
{
    m_runner.cancel();
}

bool AddressingDialog::loadPlan()
{
    if (m_runner.isRunning())
        return false;
    if (recordFile->text().isEmpty()) {
        status->setText(fromUtf8(text::kRecordFileNeeded));
        return false;
    }
    std::variant<QString, AddressPlan> plan;
    if (planFile->text().isEmpty()) {
        auto counted = addressPlanFrom(startAddress->value(), count->value());
        plan = std::get<AddressPlan>(std::move(counted)); // the boxes' ranges keep it valid
    } else {
        plan = loadAddressPlan(planFile->text());
    }
    if (const auto *message = std::get_if<QString>(&plan)) {
        status->setText(*message);
        return false;
    }
    m_plan = std::get<AddressPlan>(std::move(plan));
    m_given = addressesDoneIn(recordFile->text());
    table->setRowCount(int(m_plan.size()));
    for (int row = 0; row < int(m_plan.size()); ++row) {
        table->setItem(row, 0, new QTableWidgetItem(QString::number(m_plan[std::size_t(row)].address)));
        table->setItem(row, 1, new QTableWidgetItem(QString::fromStdString(m_plan[std::size_t(row)].label)));
        const bool done = m_given.contains(m_plan[std::size_t(row)].address);
        showRow(row, done ? fromUtf8(text::kAddressDone) : QString(), QString());
    }
    m_row = 0;
    askForNext();
    return true;
}

void AddressingDialog::askForNext()
{
    while (m_row < int(m_plan.size()) && m_given.contains(m_plan[std::size_t(m_row)].address))
        ++m_row;
    const bool more = m_row < int(m_plan.size());
    assignButton->setEnabled(more);
    status->setText(more ? fromUtf8(text::kConnectNextSensor).arg(m_plan[std::size_t(m_row)].address)
                         : fromUtf8(text::kPlanComplete));
}

void AddressingDialog::assignNext()
{
    if (m_runner.isRunning() || m_row >= int(m_plan.size()))
        return;
    m_assignment = std::make_unique<AddressAssignment>(m_plan[std::size_t(m_row)],
                                                       static_cast<std::uint8_t>(defaultAddress->value()), m_given);
    for (QWidget *control : std::initializer_list<QWidget *>{loadButton, assignButton})
        control->setEnabled(false);
    status->setText(fromUtf8(text::kAssigningAddress).arg(m_plan[std::size_t(m_row)].address));
    if (!m_runner.start(*m_assignment))
        finishAssignment(SensorJobRunner::Outcome::LineLost);
}

void AddressingDialog::finishAssignment(SensorJobRunner::Outcome outcome)
{
    loadButton->setEnabled(true);
    if (outcome != SensorJobRunner::Outcome::Done) {
        status->setText(fromUtf8(text::kLineNotOpen));
        assignButton->setEnabled(true);
        return;
    }
    const AddressLogRow row = addressLogRowOf(*m_assignment);
    const bool logged = appendAddressLogRow(recordFile->text(), row);
    const bool done = row.outcome == AddressOutcome::done;
    const char *results[] = {text::kAddressDone, text::kAddressRefused, text::kAddressFailed};
    showRow(m_row, fromUtf8(results[int(row.outcome)]), QString::fromStdString(done ? row.deviceText : row.reason));
    if (done) {
        m_given.insert(row.target.address);
        ++m_row;
    }
    askForNext();
    if (!done)
        status->setText(QString::fromStdString(row.reason) + QLatin1Char(' ')
                        + fromUtf8(text::kConnectNextSensor).arg(row.target.address));
    if (!logged)
        status->setText(status->text() + QLatin1Char(' ') + fromUtf8(text::kCannotWriteFile).arg(recordFile->text()));
    emit assignmentFinished(row.outcome);
}

void AddressingDialog::showRow(int row, const QString &result, const QString &detail)
{
    auto *resultItem = new QTableWidgetItem(result);
    if (result == fromUtf8(text::kAddressRefused) || result == fromUtf8(text::kAddressFailed))
        resultItem->setForeground(Qt::red);
    table->setItem(row, 2, resultItem);
    auto *detailItem = new QTableWidgetItem(detail);
    detailItem->setToolTip(detail); // a long reason is cut in its cell
    table->setItem(row, 3, detailItem);
}

} // namespace co2
