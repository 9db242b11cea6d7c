/*
 * Lets the user search for the sensor on the main window's port and carry the result back into
 * that window. The dialog borrows the port from the link when it is built and returns it in
 * done(), so the finder can have the line in between. The options become a SearchPlan, which
 * describePlan() explains and startSearch() hands to the finder; the finder's signals move the bar
 * and end in showOutcome(). A finding is kept in m_finding, from where apply() enters it in the
 * main window and save() also has it saved.
 */
#include "app/tools/sensor_finder_dialog.h"

#include "app/operations/serial_link.h"
#include "app/window/frm_main.h"
#include "core/convert.h"
#include "core/port_map.h"
#include "core/texts.h"
#include "platform/port_names.h"
#include "platform/serial_devices.h"
#include "platform/serial_facility.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>
#include <limits>

namespace co2 {

namespace {

// Limits of both address boxes and also their starting values, so that an untouched dialog covers
// 247 addresses.
constexpr int kLowestAddress = 1;
constexpr int kHighestAddress = 247;

QString rateListText(const std::vector<std::int32_t> &rates)
{
    QStringList texts;
    for (const std::int32_t rate : rates)
        texts << QString::number(rate);
    return texts.join(QString::fromUtf8(text::kRateSeparator));
}

// CommRate, like the rate in comm.set, is a 16-bit signed integer.
bool fitsCommRate(std::int32_t baud)
{
    // 19200 fits; 38400 is above 32767 and does not.
    return baud <= std::numeric_limits<std::int16_t>::max();
}

// The real serial layer on the main window's COMn, for the finder alone.
std::unique_ptr<SerialFacility> facilityFor(std::int16_t port, const QString &programDir)
{
    auto facility = createSerialFacility(programDir);
    facility->setCommPort(port);
    return facility;
}

QSpinBox *addressBox(QWidget *parent, int value)
{
    auto *box = new QSpinBox(parent);
    box->setRange(kLowestAddress, kHighestAddress);
    box->setValue(value);
    return box;
}

} // namespace

SensorFinderDialog::SensorFinderDialog(frmMain &window, SerialLink &link, std::int16_t portNumber, bool runWasStopped,
                                       const QString &programDir)
    : QDialog(&window), m_window(window), m_link(link), m_programDir(programDir), m_portNumber(portNumber),
      m_finder(facilityFor(portNumber, programDir))
{
    setObjectName(QStringLiteral("SensorFinderDialog"));
    setWindowTitle(QString::fromUtf8(text::kSensorFinderTitle));
    setAttribute(Qt::WA_WindowPropagation); // the main window's font
    setWindowModality(Qt::ApplicationModal);

    const auto links = portLinks(programDir);
    port = new QLabel(QString::fromUtf8(text::kFinderPort)
                          .arg(m_portNumber)
                          .arg(QString::fromStdString(
                              portToolTip(m_portNumber, links, builtInSerialDevice(m_portNumber).toStdString()))),
                      this);
    // These rates are label text only. The search takes its rates from searchRates(), so a change
    // there has to be repeated here.
    otherRates
        = new QCheckBox(QString::fromUtf8(text::kOtherRates).arg(rateListText({1200, 2400, 38400, 57600, 115200})),
                        this);
    runStopped = new QLabel(QString::fromUtf8(text::kFinderRunStopped), this);
    runStopped->setWordWrap(true);
    resumeRun = new QCheckBox(QString::fromUtf8(text::kResumeRunOnClose), this);
    // done() reads this box even when it is hidden, so it has to be unticked when no run was
    // stopped.
    resumeRun->setChecked(runWasStopped);
    firstAddress = addressBox(this, kLowestAddress);
    lastAddress = addressBox(this, kHighestAddress);
    note = new QLabel(this);
    note->setWordWrap(true);
    progress = new QProgressBar(this);
    progress->setFormat(QStringLiteral("%v / %m"));
    progress->setValue(0);
    result = new QLabel(this);
    result->setWordWrap(true);
    result->setTextInteractionFlags(Qt::TextSelectableByMouse);
    startButton = new QPushButton(QString::fromUtf8(text::kStartSearchButton), this);
    cancelButton = new QPushButton(QString::fromUtf8(text::kCancelSearchButton), this);
    applyButton = new QPushButton(QString::fromUtf8(text::kApplyButton), this);
    saveButton = new QPushButton(QString::fromUtf8(text::kSaveButton), this);
    closeButton = new QPushButton(QString::fromUtf8(text::kCloseButton), this);
    // Cancelling needs a running search, applying and saving need a finding; there is neither yet.
    for (QPushButton *button : {cancelButton, applyButton, saveButton})
        button->setEnabled(false);
    for (QPushButton *button : {startButton, cancelButton, applyButton, saveButton, closeButton})
        button->setAutoDefault(false);
    applyButton->setToolTip(QString::fromUtf8(text::kApplyTip));
    saveButton->setToolTip(QString::fromUtf8(text::kSaveTip));

    auto *range = new QHBoxLayout;
    range->addWidget(new QLabel(QString::fromUtf8(text::kAddressRangeLabel), this));
    range->addWidget(firstAddress);
    range->addWidget(new QLabel(QString::fromUtf8(text::kAddressRangeTo), this));
    range->addWidget(lastAddress);
    range->addStretch();
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {startButton, cancelButton, applyButton, saveButton})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(port);
    layout->addWidget(runStopped);
    layout->addWidget(resumeRun);
    runStopped->setVisible(runWasStopped);
    resumeRun->setVisible(runWasStopped);
    layout->addWidget(otherRates);
    layout->addLayout(range);
    layout->addWidget(note);
    layout->addWidget(progress);
    layout->addWidget(result);
    layout->addLayout(buttons);
    setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('M')) * 48);

    connect(otherRates, &QCheckBox::toggled, this, &SensorFinderDialog::describePlan);
    // Raising the first address pushes the last one up where needed: with 1 to 10, a first address
    // of 20 gives 20 to 20. The plan is described here as well, because the last address often
    // stays as it is and then sends no signal.
    connect(firstAddress, &QSpinBox::valueChanged, this, [this](int first) {
        lastAddress->setMinimum(first);
        describePlan();
    });
    connect(lastAddress, &QSpinBox::valueChanged, this, &SensorFinderDialog::describePlan);
    connect(startButton, &QPushButton::clicked, this, &SensorFinderDialog::startSearch);
    connect(cancelButton, &QPushButton::clicked, &m_finder, &SensorFinder::cancel);
    connect(applyButton, &QPushButton::clicked, this, &SensorFinderDialog::apply);
    connect(saveButton, &QPushButton::clicked, this, &SensorFinderDialog::save);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(&m_finder, &SensorFinder::trying, this, &SensorFinderDialog::showTry);
    connect(&m_finder, &SensorFinder::progressed, progress, [this](int done, int) { progress->setValue(done); });
    connect(&m_finder, &SensorFinder::finished, this, &SensorFinderDialog::showOutcome);
    // Gives the note its text and the bar its range before the first search.
    describePlan();

    // The finder opens its line only in start(), so the main window has let go of the port by
    // then. The answer is kept for takeBackPort().
    m_reopenMainPort = m_link.lendPort();
}

SensorFinderDialog::~SensorFinderDialog() = default;

void SensorFinderDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // A new width wraps the labels differently, so the height they need is worked out again.
    keepTextsWhole();
}

void SensorFinderDialog::keepTextsWhole()
{
    setMinimumHeight(heightForWidth(width())); // grows the window when it is lower
}

void SensorFinderDialog::showResult(const QString &text)
{
    result->setText(text);
    keepTextsWhole();
}

void SensorFinderDialog::done(int resultCode)
{
    // Comes first because the finder has to close its line before the main window takes the port
    // back.
    m_finder.cancel();
    // Keeps a second call from returning the port and starting the run twice.
    if (!m_portGivenBack) {
        m_portGivenBack = true;
        // The port goes back before the click below, which starts the run again through the main
        // window's own button.
        m_link.takeBackPort(m_reopenMainPort);
        if (resumeRun->isChecked()) // ticked only when a run was stopped
            m_window.cmdOneM->click();
    }
    QDialog::done(resultCode);
}

SearchPlan SensorFinderDialog::plan() const
{
    return SearchPlan(searchRates(otherRates->isChecked()), firstAddress->value(), lastAddress->value());
}

void SensorFinderDialog::describePlan()
{
    const auto rates = searchRates(otherRates->isChecked());
    // The note shows the time-outs at the two ends of the rates, that of the highest rate first.
    // Both iterators are dereferenced, so the list must not be empty.
    const auto [lowest, highest] = std::minmax_element(rates.begin(), rates.end());
    const SearchPlan search = plan();
    note->setText(QString::fromUtf8(text::kFinderPlan)
                      .arg(rateListText(rates))
                      .arg(firstAddress->value())
                      .arg(lastAddress->value())
                      .arg(probeTimeoutMs(*highest))
                      .arg(probeTimeoutMs(*lowest))
                      .arg(search.size())
                      .arg(QString::number(double(search.worstCaseMs()) / 1000.0, 'f', 1)));
    // One step for each probe, the same total that the finder's progressed() counts up to.
    progress->setRange(0, int(search.size()));
    keepTextsWhole();
}

void SensorFinderDialog::startSearch()
{
    // An earlier finding is dropped first, so that apply() enters nothing old if this search
    // cannot start or finds nothing.
    m_finding.reset();
    progress->setValue(0);
    if (!m_finder.start(plan())) {
        // The message names the device behind the COMn. A permission hint for it, if there is one,
        // takes the place of the general hint.
        const QString device = serialDeviceFor(m_portNumber, m_programDir);
        const QString hint = permissionHintFor(device);
        showResult(QString::fromUtf8(text::kFinderCannotOpen).arg(m_portNumber).arg(device)
                   + (hint.isEmpty() ? QString::fromUtf8(text::kFinderPortHint) : hint));
        return;
    }
    showResult(QString::fromUtf8(text::kSearching));
    applyButton->setEnabled(false);
    saveButton->setEnabled(false);
    setSearching(true);
}

void SensorFinderDialog::showTry(const Probe &probe, int probeNumber)
{
    progress->setValue(probeNumber);
    const QString what = probe.kind == ProbeKind::AddressRead
        ? QString::fromUtf8(text::kTryingAddressRead)
        : QString::fromUtf8(text::kTryingAddress).arg(probe.address);
    progress->setFormat(QString::fromUtf8(text::kFinderTrying).arg(probe.baud).arg(what));
}

void SensorFinderDialog::setSearching(bool searching)
{
    // showTry() writes the current probe into the bar's format; the plain count comes back when
    // the search ends.
    if (!searching)
        progress->setFormat(QStringLiteral("%v / %m"));
    // The finder works on a plan made at the start. Locking the options keeps the note and the
    // bar's range in step with that plan, since a change would run describePlan().
    for (QWidget *option : std::initializer_list<QWidget *>{otherRates, firstAddress, lastAddress, startButton})
        option->setEnabled(!searching);
    cancelButton->setEnabled(searching);
}

void SensorFinderDialog::showOutcome(SensorFinder::Outcome outcome, SensorFinding finding)
{
    setSearching(false);
    switch (outcome) {
    case SensorFinder::Outcome::Found:
        m_finding = finding;
        showResult(QString::fromUtf8(text::kSensorFound).arg(finding.baud).arg(finding.address));
        applyButton->setEnabled(true);
        // Saving needs a rate that the main window's list offers; applying does not.
        saveButton->setEnabled(rateListPosition(finding.baud) >= 0);
        // Only one remark is added. For a rate of 57600 that is also missing from the list, the
        // link's limit is the one told.
        if (!fitsCommRate(finding.baud))
            showResult(result->text() + QString::fromUtf8(text::kRateAboveLink));
        else if (!saveButton->isEnabled())
            showResult(result->text() + QString::fromUtf8(text::kRateNotListed));
        // The finder ends on a hit without emitting progressed(), so the probe that found the
        // sensor is counted here.
        progress->setValue(progress->value() + 1);
        break;
    case SensorFinder::Outcome::NotFound:
        showResult(QString::fromUtf8(text::kSensorNotFound) + QString::fromUtf8(text::kSensorNotFoundHint));
        break;
    case SensorFinder::Outcome::Cancelled: showResult(QString::fromUtf8(text::kSearchCancelled)); break;
    case SensorFinder::Outcome::PortLost: showResult(QString::fromUtf8(text::kSearchPortLost)); break;
    }
}

int SensorFinderDialog::rateListPosition(std::int32_t baud) const
{
    const QComboBox &rates = *m_window.Combo2;
    for (int position = 0; position < rates.count(); ++position) {
        // Entries are compared as numbers and not as text; one that cannot be read as a number is
        // passed over.
        const auto number = readNumber(rates.itemText(position).toStdString());
        if (number && *number == baud)
            return position;
    }
    return -1;
}

void SensorFinderDialog::apply()
{
    if (!m_finding)
        return;
    // A rate that is not in the list leaves the list's selection as it was.
    if (const int position = rateListPosition(m_finding->baud); position >= 0)
        m_window.Combo2->setCurrentIndex(position);
    m_window.txtStationID->setText(QString::number(m_finding->address));
    // A rate such as 38400 would not survive the cast to 16 bits below, so CommRate is left alone
    // and the message names the address only.
    if (!fitsCommRate(m_finding->baud)) {
        showResult(QString::fromUtf8(text::kAddressApplied).arg(m_finding->address));
        return;
    }
    m_window.state.CommRate = static_cast<std::int16_t>(m_finding->baud); // the link runs at it from now on
    showResult(QString::fromUtf8(text::kFindingApplied).arg(m_finding->baud).arg(m_finding->address));
}

void SensorFinderDialog::save()
{
    // saveSettings() is not handed the finding, so it has to be in the main window before that
    // call.
    apply();
    // The same steps as "保存设置", which reopen the port: it is lent again at once, so that the
    // finder keeps the line for another search, and closing gives it back as the save left it.
    m_link.saveSettings();
    m_reopenMainPort = m_link.lendPort();
}

} // namespace co2
