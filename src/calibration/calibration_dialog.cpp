/*
 * Builds the calibration window and drives one CalibrationSession at a time from it. start()
 * copies the form into a setup for a new session; the buttons then call that session, and its
 * changed signal leads back to refresh(), which sets labels, visibility and enabled states from
 * the session's phase. Adjustments and restores are put to the user through m_ask before the
 * session is told to write. Closing during a session cancels it and waits for its finished signal.
 * A finished session's record stays available for the certificate until the next start replaces
 * it.
 */
#include "calibration/calibration_dialog.h"

#include "app/link/request_line.h"
#include "calibration/calibration_certificate.h"
#include "core/convert.h"
#include "core/texts.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QDoubleValidator>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace co2 {

namespace {

QString tr8(const char *text)
{
    return QString::fromUtf8(text);
}

// Range and decimals come before the value, because the spin box clamps and rounds what it is
// given: with its default maximum of 99.99 a start value of 1000 would be lost.
QDoubleSpinBox *number(QWidget *parent, double lowest, double highest, double value, int decimals)
{
    auto *box = new QDoubleSpinBox(parent);
    box->setRange(lowest, highest);
    box->setDecimals(decimals);
    box->setValue(value);
    return box;
}

// Whole seconds, cut and not rounded, with minutes running past 59: 45900 ms gives 0:45 and 3600 s
// gives 60:00.
QString minutesAndSeconds(std::chrono::milliseconds time)
{
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(time).count();
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// Empty or unreadable text gives no value, while a typed 0 is kept as a real 0. That keeps an
// unknown temperature apart from zero degrees.
std::optional<double> optionalNumber(const QLineEdit *edit)
{
    bool ok = false;
    const double value = edit->text().trimmed().toDouble(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

// Row 0 is the scaling row, the one a span adjustment changes. A value without a text form gives
// an empty string.
QString coefficientText(int registerValue)
{
    return QString::fromStdString(parameterText(0, registerValue).value_or(std::string()));
}

// Only Yes counts as consent; closing the box with Escape is a no.
bool askWithMessageBox(QWidget *parent, const QString &question)
{
    return QMessageBox::question(parent, tr8(text::kCalibrationTitle), question) == QMessageBox::Yes;
}

} // namespace

// The limits start from a default CalibrationSetup, so changing a default there also changes what
// the form offers. The signals are connected and refresh() is called last, because refresh() reads
// and sets widgets from all over the form and needs them to exist.
CalibrationDialog::CalibrationDialog(QWidget *parent, RequestLine &line, int defaultAddress)
    : QDialog(parent), m_line(line), m_ask(askWithMessageBox)
{
    setWindowTitle(tr8(text::kCalibrationTitle));
    const CalibrationSetup defaults;

    kind = new QComboBox(this);
    // The enum value travels as item data, so setup() and refresh() do not depend on the order of
    // the list.
    for (const CalibrationKind each : {CalibrationKind::check, CalibrationKind::span, CalibrationKind::parameterChange})
        kind->addItem(calibrationKindText(each), static_cast<int>(each));

    auto *referenceBox = new QGroupBox(tr8(text::kCalibrationReferenceFrame), this);
    auto *referenceForm = new QFormLayout(referenceBox);
    referenceValue = number(referenceBox, 0, 65535, 1000, 1);
    referenceKind = new QComboBox(referenceBox);
    referenceKind->addItem(tr8(text::kCalibrationGasCylinder), static_cast<int>(ReferenceKind::gasCylinder));
    referenceKind->addItem(tr8(text::kCalibrationReferenceInstrument),
                           static_cast<int>(ReferenceKind::referenceInstrument));
    model = new QLineEdit(referenceBox);
    serialNumber = new QLineEdit(referenceBox);
    certificateNumber = new QLineEdit(referenceBox);
    uncertainty = number(referenceBox, 0, 10000, 0, 1);
    referenceForm->addRow(tr8(text::kCalibrationReferenceValue), referenceValue);
    referenceForm->addRow(tr8(text::kCalibrationReferenceKind), referenceKind);
    referenceForm->addRow(tr8(text::kCalibrationModel), model);
    referenceForm->addRow(tr8(text::kCalibrationSerialNumber), serialNumber);
    referenceForm->addRow(tr8(text::kCalibrationCertificateNumber), certificateNumber);
    referenceForm->addRow(tr8(text::kCalibrationUncertainty), uncertainty);

    auto *conditionsBox = new QGroupBox(tr8(text::kCalibrationConditionsFrame), this);
    auto *conditionsForm = new QFormLayout(conditionsBox);
    temperature = new QLineEdit(conditionsBox);
    humidity = new QLineEdit(conditionsBox);
    // Plain line edits with a placeholder, because a spin box has no empty state and an empty
    // field here means that the condition is not known.
    for (QLineEdit *edit : {temperature, humidity}) {
        edit->setPlaceholderText(tr8(text::kCalibrationUnknown));
        edit->setValidator(new QDoubleValidator(-100, 200, 1, edit));
    }
    technician = new QLineEdit(conditionsBox);
    site = new QLineEdit(conditionsBox);
    address = new QSpinBox(conditionsBox);
    address->setRange(1, 247);
    // An address outside the range falls back to 1. Without the test the spin box would clamp
    // instead and turn 248 into 247, a different device.
    address->setValue(defaultAddress >= 1 && defaultAddress <= 247 ? defaultAddress : 1);
    conditionsForm->addRow(tr8(text::kCalibrationTemperature), temperature);
    conditionsForm->addRow(tr8(text::kCalibrationHumidity), humidity);
    conditionsForm->addRow(tr8(text::kCalibrationTechnician), technician);
    conditionsForm->addRow(tr8(text::kCalibrationSite), site);
    conditionsForm->addRow(tr8(text::kCalibrationAddress), address);

    auto *rulesBox = new QGroupBox(tr8(text::kCalibrationRulesFrame), this);
    auto *rulesForm = new QFormLayout(rulesBox);
    maxSigma = number(rulesBox, 0.1, 1000, defaults.stability.maxStandardDeviation.value_or(10.0), 1);
    maxSlope = number(rulesBox, 0.1, 10000, defaults.stability.maxSlopePerMinute, 1);
    stableSeconds = new QSpinBox(rulesBox);
    stableSeconds->setRange(1, 3600);
    stableSeconds->setValue(static_cast<int>(defaults.stability.minimumTime.count()));
    toleranceAbsolute = number(rulesBox, 0, 10000, defaults.tolerance.absolutePpm, 1);
    // Shown in percent but held as a fraction: 0.05 in the setup is 5 here, and setup() divides by
    // 100 again. The largest span change below is treated the same way.
    toleranceRelative = number(rulesBox, 0, 100, defaults.tolerance.relative * 100, 1);
    maxChange = number(rulesBox, 0.1, 400, defaults.span.maxChange * 100, 1);
    rulesForm->addRow(tr8(text::kCalibrationMaxSigma), maxSigma);
    rulesForm->addRow(tr8(text::kCalibrationMaxSlope), maxSlope);
    rulesForm->addRow(tr8(text::kCalibrationStableTime), stableSeconds);
    rulesForm->addRow(tr8(text::kCalibrationToleranceAbsolute), toleranceAbsolute);
    rulesForm->addRow(tr8(text::kCalibrationToleranceRelative), toleranceRelative);
    rulesForm->addRow(tr8(text::kCalibrationMaxChange), maxChange);

    auto *liveBox = new QGroupBox(tr8(text::kCalibrationLiveFrame), this);
    auto *liveForm = new QFormLayout(liveBox);
    reading = new QLabel(liveBox);
    sigma = new QLabel(liveBox);
    slope = new QLabel(liveBox);
    stableState = new QLabel(liveBox);
    liveForm->addRow(tr8(text::kCalibrationReading), reading);
    liveForm->addRow(tr8(text::kCalibrationSigma), sigma);
    liveForm->addRow(tr8(text::kCalibrationSlope), slope);
    liveForm->addRow(tr8(text::kCalibrationStability), stableState);

    // The by-hand controls share one parent widget, so refresh() can hide them together with their
    // labels.
    m_byHand = new QWidget(this);
    parameterRow = new QComboBox(m_byHand);
    // The position in this list is the row number that writeByHand() passes on, so the order must
    // stay that of the parameter rows.
    for (const char *name : {text::kScalingRow, text::kZeroRow, text::kMinimumRow})
        parameterRow->addItem(tr8(name));
    parameterValue = new QLineEdit(m_byHand);
    writeButton = new QPushButton(tr8(text::kCalibrationWrite), m_byHand);
    auto *byHand = new QHBoxLayout(m_byHand);
    byHand->setContentsMargins(0, 0, 0, 0);
    byHand->addWidget(new QLabel(tr8(text::kCalibrationRow), m_byHand));
    byHand->addWidget(parameterRow);
    byHand->addWidget(new QLabel(tr8(text::kCalibrationNewValue), m_byHand));
    byHand->addWidget(parameterValue, 1);
    byHand->addWidget(writeButton);

    state = new QLabel(this);
    state->setWordWrap(true);
    note = new QLabel(this);
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: #c00000"));

    startButton = new QPushButton(tr8(text::kCalibrationStart), this);
    recordAsFoundButton = new QPushButton(tr8(text::kCalibrationRecordAsFound), this);
    adjustButton = new QPushButton(tr8(text::kCalibrationAdjust), this);
    recordAsLeftButton = new QPushButton(tr8(text::kCalibrationRecordAsLeft), this);
    cancelButton = new QPushButton(tr8(text::kCalibrationCancel), this);
    saveButton = new QPushButton(tr8(text::kCalibrationSaveCertificate), this);
    closeButton = new QPushButton(tr8(text::kCalibrationClose), this);
    auto *steps = new QHBoxLayout;
    for (QPushButton *button : {startButton, recordAsFoundButton, adjustButton, recordAsLeftButton, cancelButton})
        steps->addWidget(button);
    auto *ending = new QHBoxLayout;
    ending->addStretch();
    ending->addWidget(saveButton);
    ending->addWidget(closeButton);

    auto *columns = new QGridLayout;
    columns->addWidget(referenceBox, 0, 0);
    columns->addWidget(conditionsBox, 0, 1);
    columns->addWidget(rulesBox, 1, 0);
    columns->addWidget(liveBox, 1, 1);
    auto *layout = new QVBoxLayout(this);
    auto *kindRow = new QFormLayout;
    kindRow->addRow(tr8(text::kCalibrationKindLabel), kind);
    layout->addLayout(kindRow);
    layout->addLayout(columns);
    layout->addWidget(m_byHand);
    layout->addWidget(state);
    layout->addWidget(note);
    layout->addLayout(steps);
    layout->addLayout(ending);

    // The fields that refresh() locks while a session runs. A new setup field belongs in this
    // list, or the form could differ from the setup the session was given. The by-hand row and
    // value are left out because they are needed during the session.
    m_inputs
        = {kind,          referenceValue,    referenceKind,     model,    serialNumber, certificateNumber, uncertainty,
           temperature,   humidity,          technician,        site,     address,      maxSigma,          maxSlope,
           stableSeconds, toleranceAbsolute, toleranceRelative, maxChange};

    connect(startButton, &QPushButton::clicked, this, &CalibrationDialog::start);
    connect(recordAsFoundButton, &QPushButton::clicked, this, [this] {
        if (m_session)
            m_session->recordAsFound();
    });
    connect(adjustButton, &QPushButton::clicked, this, &CalibrationDialog::adjustSpan);
    connect(writeButton, &QPushButton::clicked, this, &CalibrationDialog::writeByHand);
    connect(recordAsLeftButton, &QPushButton::clicked, this, [this] {
        if (m_session)
            m_session->recordAsLeft();
    });
    connect(cancelButton, &QPushButton::clicked, this, &CalibrationDialog::cancelSession);
    // Uses m_session without a test and relies on refresh() enabling this button in the finished
    // phase only, which cannot be reached without a session. When saving fails, saveCertificate()
    // has already put the reason in the note.
    connect(saveButton, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getSaveFileName(this, tr8(text::kCalibrationSaveCertificate),
                                                          certificateFileStem(m_session->record())
                                                              + QStringLiteral(".pdf"),
                                                          tr8(text::kCalibrationCertificateFilter));
        if (!path.isEmpty() && saveCertificate(path))
            note->setText(tr8(text::kCalibrationSaved).arg(path));
    });
    // reject() ends in done(), as do Escape and the window's close button, so they all pass the
    // check for a running session there.
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(kind, &QComboBox::currentIndexChanged, this, &CalibrationDialog::refresh);
    refresh();
}

CalibrationDialog::~CalibrationDialog() = default;

// Reads the form as it stands now and turns percent back into fractions, so 5 becomes 0.05. The
// address fits the narrowing cast because its spin box stops at 247.
CalibrationSetup CalibrationDialog::setup() const
{
    CalibrationSetup setup;
    setup.kind = static_cast<CalibrationKind>(kind->currentData().toInt());
    setup.address = static_cast<std::uint8_t>(address->value());
    setup.referencePpm = referenceValue->value();
    // Filled by position, so the order here must follow the fields of the reference: kind, model,
    // serial number, certificate number, uncertainty.
    setup.reference = {static_cast<ReferenceKind>(referenceKind->currentData().toInt()), model->text(),
                       serialNumber->text(), certificateNumber->text(), uncertainty->value()};
    setup.temperatureC = optionalNumber(temperature);
    setup.humidityPercent = optionalNumber(humidity);
    setup.technician = technician->text();
    setup.site = site->text();
    setup.stability.maxStandardDeviation = maxSigma->value();
    setup.stability.maxSlopePerMinute = maxSlope->value();
    setup.stability.minimumTime = std::chrono::seconds(stableSeconds->value());
    setup.tolerance = {toleranceAbsolute->value(), toleranceRelative->value() / 100};
    setup.span.maxChange = maxChange->value() / 100;
    return setup;
}

// Assigning the new session destroys the previous one and its record with it, so a certificate for
// that one can no longer be saved afterwards.
void CalibrationDialog::start()
{
    note->clear();
    m_session = std::make_unique<CalibrationSession>(m_line, setup());
    // Connected before the session is started, so that a signal sent from within its start() is
    // not missed.
    connect(m_session.get(), &CalibrationSession::changed, this, &CalibrationDialog::refresh);
    connect(m_session.get(), &CalibrationSession::finished, this, [this] {
        // Completes a close that done() put off. The base class is called directly, which passes
        // by this class's done() and its cancelling.
        if (m_closeWhenFinished)
            QDialog::done(QDialog::Rejected);
    });
    m_session->start();
    refresh();
}

// Takes the proposal the session has worked out and either explains why it is refused or asks
// before having it written. Without a session or a proposal nothing happens.
void CalibrationDialog::adjustSpan()
{
    if (!m_session)
        return;
    // A copy, so the figures in the question stay the same while the message box lets events
    // through.
    const auto proposal = m_session->record().proposal;
    if (!proposal)
        return;
    const QString present = coefficientText(proposal->presentRegister);
    const QString proposed = coefficientText(proposal->proposedRegister);
    // The change is a fraction and shown in percent: 0.0325 becomes 3.25.
    const QString change = QString::number(proposal->change * 100, 'f', 2);
    // A refused proposal ends here with a note; the question is not asked and nothing is written.
    if (proposal->refusal) {
        switch (*proposal->refusal) {
        case SpanRefusal::noReading: note->setText(tr8(text::kCalibrationRefusedNoReading)); break;
        case SpanRefusal::outOfRange: note->setText(tr8(text::kCalibrationRefusedRange).arg(proposed)); break;
        // The limit can be read from the form because its field is locked while the session runs
        // and so still shows what the setup was given.
        case SpanRefusal::changeTooLarge:
            note->setText(tr8(text::kCalibrationRefusedChange)
                              .arg(proposed, present, change, QString::number(maxChange->value(), 'f', 1)));
            break;
        }
        return;
    }
    note->clear();
    if (m_ask(this, tr8(text::kCalibrationProposal).arg(present, proposed, change)))
        m_session->writeSpan();
}

// Checks the typed value, asks with the old and new figures side by side, and has the session
// write it on a yes. The value shown in the question is the one taken from the encoded request, so
// the user confirms what the register will get and not the text as typed.
void CalibrationDialog::writeByHand()
{
    if (!m_session)
        return;
    const int row = parameterRow->currentIndex();
    // Parsing and range checks are left to parameterWriteRequest(). The request serves to validate
    // and encode the value; it is not sent from here.
    const RequestOrRefusal built = parameterWriteRequest(std::to_string(address->value()), row,
                                                         parameterValue->text().toStdString());
    if (const auto *refusal = std::get_if<Refusal>(&built)) {
        note->setText(QString::fromStdString(refusal->message));
        return;
    }
    const Request &request = std::get<Request>(built);
    // The register value sits in bytes 4 and 5, high byte first: 0x03 and 0xE8 give 768 + 232 =
    // 1000.
    const int value = request.bytes[4] << 8 | request.bytes[5];
    note->clear();
    // The old figure comes from the registers the record holds from before the change, and is the
    // no-reading mark if that row has none.
    const QString question = tr8(text::kCalibrationWriteQuestion)
                                 .arg(parameterRow->currentText(),
                                      registerText(row,
                                                   m_session->record().registersBefore[static_cast<std::size_t>(row)]),
                                      registerText(row, value));
    if (m_ask(this, question))
        m_session->writeRegister(row, value);
}

// Does nothing without a session or after its end. Otherwise the session is told to cancel and
// whether to restore; its end is reported by the finished signal.
void CalibrationDialog::cancelSession()
{
    if (!m_session || m_session->phase() == CalibrationSession::Phase::finished)
        return;
    // The question is asked only while a change is unconfirmed. In other cases restore is false
    // without troubling the user.
    const bool restore = m_session->changeUnconfirmed() && m_ask(this, tr8(text::kCalibrationRestoreQuestion));
    m_session->cancel(restore);
}

void CalibrationDialog::done(int result)
{
    // Closing is cancelling: a change that is to be restored is written back before the window goes.
    if (m_session && m_session->phase() != CalibrationSession::Phase::finished) {
        // Set before cancelling, so the window also closes if the session finishes inside
        // cancel(). The result passed in is dropped, and the later close reports Rejected.
        m_closeWhenFinished = true;
        cancelSession();
        return;
    }
    QDialog::done(result);
}

// Needs a finished session and otherwise returns false without a note. A failure to write puts the
// writer's reason in the note.
bool CalibrationDialog::saveCertificate(const QString &path)
{
    if (!m_session || m_session->phase() != CalibrationSession::Phase::finished)
        return false;
    const ReportDocument document = calibrationCertificate(m_session->record());
    QString error;
    // Only the ending decides the format, in upper or lower case: "a.HTML" is written as HTML, and
    // a name with another ending or none as PDF.
    const bool written = path.endsWith(QStringLiteral(".html"), Qt::CaseInsensitive)
        ? writeReportHtml(document, path, &error)
        : writeReportPdf(document, path, &error);
    if (!written)
        note->setText(error);
    return written;
}

// One line for the phase, empty before the first start. A finished session leaves the switch and
// is told apart below by its verdict and the state of the line.
QString CalibrationDialog::stateText() const
{
    if (!m_session)
        return {};
    switch (m_session->phase()) {
    case CalibrationSession::Phase::idle:
    case CalibrationSession::Phase::starting: return tr8(text::kCalibrationStateStarting);
    case CalibrationSession::Phase::asFound: return tr8(text::kCalibrationStateAsFound);
    case CalibrationSession::Phase::adjusting: return tr8(text::kCalibrationStateAdjusting);
    case CalibrationSession::Phase::writing: return tr8(text::kCalibrationStateWriting);
    case CalibrationSession::Phase::asLeft: return tr8(text::kCalibrationStateAsLeft);
    case CalibrationSession::Phase::finishing: return tr8(text::kCalibrationStateFinishing);
    case CalibrationSession::Phase::finished: break;
    }
    const auto &verdict = m_session->record().verdict;
    if (verdict)
        return tr8(text::kCalibrationStateDone).arg(verdictText(verdict));
    // Ended without a verdict: an open line means the session was cancelled, a closed one that the
    // line was lost.
    return tr8(m_line.isOpen() ? text::kCalibrationStateCancelled : text::kCalibrationLineLost);
}

// Sets everything that depends on the session in one place. It runs after a start, on each changed
// signal and when another kind is chosen, and derives all states afresh, so calling it once more
// does no harm.
void CalibrationDialog::refresh()
{
    using Phase = CalibrationSession::Phase;
    const Phase phase = m_session ? m_session->phase() : Phase::idle;
    const bool running = phase != Phase::idle && phase != Phase::finished;
    // With a session its own kind decides which controls show; the combo box decides only before
    // the first start.
    const auto kindNow = m_session ? m_session->record().setup.kind
                                   : static_cast<CalibrationKind>(kind->currentData().toInt());
    for (QWidget *input : m_inputs)
        input->setEnabled(!running);
    // A finished session allows a new start, provided the line is open.
    startButton->setEnabled(!running && m_line.isOpen());
    recordAsFoundButton->setEnabled(m_session && m_session->canRecordAsFound());
    adjustButton->setVisible(kindNow == CalibrationKind::span);
    // Both conditions are needed, as a parameter change goes through the adjusting phase too but
    // is written with the by-hand button.
    adjustButton->setEnabled(phase == Phase::adjusting && kindNow == CalibrationKind::span);
    m_byHand->setVisible(kindNow == CalibrationKind::parameterChange);
    writeButton->setEnabled(phase == Phase::adjusting && kindNow == CalibrationKind::parameterChange);
    recordAsLeftButton->setVisible(kindNow != CalibrationKind::check);
    recordAsLeftButton->setEnabled(m_session && m_session->canRecordAsLeft());
    cancelButton->setEnabled(running);
    saveButton->setEnabled(phase == Phase::finished);
    state->setText(stateText());

    const QString none = tr8(text::kCalibrationNoReading);
    const auto last = m_session ? m_session->lastReading() : std::nullopt;
    // Shown without decimals, so 1012.4 reads as 1012; the spread and slope below keep theirs.
    reading->setText(last ? QStringLiteral("%1 %2").arg(*last, 0, 'f', 0).arg(tr8(text::kPpmUnit)) : none);
    // Without readings there is nothing to judge, so the marks are set and stability() is not
    // asked.
    if (!m_session || !m_session->hasReadings()) {
        sigma->setText(none);
        slope->setText(none);
        stableState->setText(none);
        return;
    }
    const Stability now = m_session->stability();
    sigma->setText(QStringLiteral("%1 ppm").arg(now.standardDeviation, 0, 'f', 1));
    slope->setText(QStringLiteral("%1 ppm/min").arg(now.slopePerMinute, 0, 'f', 2));
    // When not yet stable, the time reached stands next to the time required, for instance 0:45
    // and 2:00 for a minimum of 120 s. The minimum comes from the session's own setup.
    stableState->setText(now.stable ? tr8(text::kCalibrationStableFor).arg(minutesAndSeconds(now.within))
                                    : tr8(text::kCalibrationNotStable)
                                          .arg(minutesAndSeconds(now.within),
                                               minutesAndSeconds(m_session->record().setup.stability.minimumTime)));
}

} // namespace co2
