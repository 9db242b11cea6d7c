/*
 * Runs one calibration of a sensor as a state machine, driven by replies, a poll timer and the
 * caller's record, write and cancel calls. Requests pass through send, and their handlers fill
 * m_record and move m_phase on. Once start has the registers, polling feeds m_phaseStore, from
 * which recordAsFound and recordAsLeft take a stable stretch. A check ends after as-found; the
 * other kinds need a write and its read-back before as-left. finish reads the registers again
 * before it emits finished, provided the line is open.
 */
#include "calibration/calibration_session.h"

#include "app/link/request_line.h"
#include "core/device_info.h"
#include "core/exchange_observer.h"
#include "core/measurement.h"
#include "core/sensor_search.h"
#include "platform/code_page.h"

#include <cmath>
#include <limits>

namespace co2 {

namespace {

// Address, function, byte count, one two-byte register and a two-byte CRC make 7. The reply
// lengths here only size the timeout in send.
constexpr int kRegisterReplyBytes = 7;
constexpr int kWriteReplyBytes = 8;
constexpr int kDeviceTextReplyBytes = 16;
constexpr std::uint8_t kReadFunction = 3;

std::string stationText(std::uint8_t address)
{
    return std::to_string(address);
}

// The request an operation's builder makes for a valid address; nothing when it refuses.
std::optional<Request> requestOf(const RequestOrRefusal &built)
{
    if (const auto *request = std::get_if<Request>(&built))
        return *request;
    return std::nullopt;
}

std::optional<int> firstRegister(const Exchange &exchange)
{
    if (exchange.verdict != Verdict::valid)
        return std::nullopt;
    const std::vector<int> registers = replyRegisters(exchange.request, exchange.reply);
    if (registers.empty())
        return std::nullopt;
    return registers.front();
}

} // namespace

CalibrationSession::CalibrationSession(RequestLine &line, CalibrationSetup setup, QObject *parent)
    : QObject(parent), m_line(&line)
{
    m_record.setup = std::move(setup);
    m_pollTimer.setInterval(static_cast<int>(m_record.setup.pollInterval.count()));
    connect(&m_pollTimer, &QTimer::timeout, this, &CalibrationSession::poll);
    // Losing the line ends a running session without a verdict; before start and after the end
    // there is nothing to finish.
    connect(&line, &RequestLine::lost, this, [this] {
        if (m_phase != Phase::finished && m_phase != Phase::idle)
            finish(std::nullopt);
    });
}

CalibrationSession::~CalibrationSession()
{
    *m_alive = false;
    // The flag is lowered first, so a handler called from here on does not touch a session being
    // destroyed.
    if (m_line && m_phase != Phase::finished && m_phase != Phase::idle)
        m_line->cancel();
}

void CalibrationSession::start()
{
    if (m_phase != Phase::idle)
        return;
    m_clock.start();
    m_record.startedAt = QDateTime::currentDateTime();
    setPhase(Phase::starting);
    const auto request = requestOf(deviceInformationRequest(stationText(m_record.setup.address)));
    if (request)
        send(request->kind, request->bytes, kDeviceTextReplyBytes, [this](const Exchange &exchange) {
            if (exchange.verdict == Verdict::valid)
                if (const auto bytes = deviceTextBytes(exchange.reply))
                    m_record.deviceText = decodeDeviceText(*bytes).trimmed();
        });
    // By the time these replies are in, a cancel or a lost line may have moved the phase on; the
    // check in the callback keeps polling from starting then.
    readAllRegisters(&m_record.registersBefore, [this] {
        if (m_phase != Phase::starting)
            return;
        setPhase(Phase::asFound);
        // The first reading is asked for at once instead of one poll interval later.
        poll();
        m_pollTimer.start();
    });
}

Stability CalibrationSession::stability() const
{
    return co2::stability(m_phaseStore, m_record.setup.stability);
}

void CalibrationSession::send(std::int16_t kind, const std::array<std::uint8_t, 6> &head, int replyBytes,
                              Handler handler)
{
    // With the line gone the handler is never called, so whatever waits for this reply does not go
    // on.
    if (!m_line)
        return;
    const LineRequest request{kind, frameWithCrc(head), probeTimeoutMs(m_line->baud(), replyBytes)};
    m_line->send(request,
                 [alive = std::weak_ptr<bool>(m_alive), handler = std::move(handler)](const Exchange &exchange) {
                     if (const auto living = alive.lock(); living && *living)
                         handler(exchange);
                 });
}

void CalibrationSession::readRegister(int row, std::function<void(std::optional<int>)> done)
{
    const auto request = requestOf(
        parameterReadRequest(stationText(m_record.setup.address), std::to_string(kReadFunction), row));
    send(request->kind, request->bytes, kRegisterReplyBytes,
         [done = std::move(done)](const Exchange &exchange) { done(firstRegister(exchange)); });
}

// Calls done on the reply for the last row, so it relies on replies coming in the order sent. A
// row without a valid reply stores nothing and does not stop the others. The target must outlive
// the replies; both callers pass a member of m_record.
void CalibrationSession::readAllRegisters(CalibrationRegisterValues *into, std::function<void()> done)
{
    for (int row = 0; row < kParameterRows; ++row)
        readRegister(row, [into, row, done](std::optional<int> value) {
            (*into)[static_cast<std::size_t>(row)] = value;
            if (row == kParameterRows - 1)
                done();
        });
}

void CalibrationSession::poll()
{
    // One poll is open at a time: a timer tick during a slow reply is skipped, so polls do not
    // pile up on the line. Ticks during a write are skipped too.
    if (m_pollOpen || (m_phase != Phase::asFound && m_phase != Phase::adjusting && m_phase != Phase::asLeft))
        return;
    const auto request = requestOf(
        measurementRequest(stationText(m_record.setup.address), std::to_string(kReadFunction), "0", "1"));
    m_pollOpen = true;
    send(request->kind, request->bytes, kRegisterReplyBytes, [this](const Exchange &exchange) {
        m_pollOpen = false;
        tookReading(exchange);
    });
}

void CalibrationSession::tookReading(const Exchange &exchange)
{
    const std::optional<int> value = firstRegister(exchange);
    m_lastReading = value ? std::optional<double>(*value) : std::nullopt;
    m_record.trend.emplace_back(secondsNow(), value ? *value : std::numeric_limits<double>::quiet_NaN());
    // A poll sent before a write may be answered during it. That reading goes into the trend but
    // not into the store that stability is judged from.
    if (value && m_phase != Phase::writing)
        m_phaseStore.add(msNow(), QDateTime::currentMSecsSinceEpoch(), *value);
    emit changed();
}

std::optional<RecordedReading> CalibrationSession::recordStable()
{
    const Stability state = stability();
    if (!state.stable)
        return std::nullopt;
    // The stretch ends at the newest reading and reaches back by the time the rule has held. With
    // an offset of 4 s, a newest reading at 200 s in the store and 180 s stable, it runs from 24 s
    // to 204 s of the session.
    const double to = m_phaseStore.secondsOf(m_phaseStore.recent().back().ms);
    // The store's time axis starts at its first reading; the record's at the session's start.
    const double offset = secondsNow() - m_phaseStore.secondsOf(msNow());
    return RecordedReading{state.mean,
                           state.standardDeviation,
                           state.slopePerMinute,
                           state.within,
                           to - std::chrono::duration<double>(state.within).count() + offset,
                           to + offset};
}

bool CalibrationSession::recordAsFound()
{
    if (m_phase != Phase::asFound)
        return false;
    // When the readings are not stable this leaves as-found empty and the phase unchanged, so the
    // caller can try again later.
    m_record.asFound = recordStable();
    if (!m_record.asFound)
        return false;
    if (m_record.setup.kind == CalibrationKind::check) {
        finish(judgeReading(m_record.asFound->mean, m_record.setup.referencePpm, m_record.setup.tolerance));
        return true;
    }
    // A missing or refused proposal does not end the session: adjusting is entered all the same,
    // and writeRegister still accepts row 0 by hand.
    if (m_record.setup.kind == CalibrationKind::span)
        m_record.proposal = spanProposal();
    setPhase(Phase::adjusting);
    return true;
}

bool CalibrationSession::recordAsLeft()
{
    if (m_phase != Phase::asLeft)
        return false;
    m_record.asLeft = recordStable();
    if (!m_record.asLeft)
        return false;
    finish(judgeReading(m_record.asLeft->mean, m_record.setup.referencePpm, m_record.setup.tolerance));
    return true;
}

std::optional<SpanProposal> CalibrationSession::spanProposal() const
{
    // Row 0 is the register a span adjustment changes. If it could not be read at the start there
    // is nothing to scale from, hence no proposal.
    const std::optional<int> present = m_record.registersBefore[0];
    if (!m_record.asFound || !present)
        return std::nullopt;
    return proposeSpan(*present, m_record.setup.referencePpm, m_record.asFound->mean, m_record.setup.span);
}

bool CalibrationSession::writeSpan()
{
    if (m_record.setup.kind != CalibrationKind::span || !m_record.proposal || m_record.proposal->refusal)
        return false;
    return writeRegister(0, m_record.proposal->proposedRegister);
}

bool CalibrationSession::writeRegister(int row, int value)
{
    if (m_phase != Phase::adjusting || row < 0 || row >= kParameterRows
        || (m_record.setup.kind == CalibrationKind::span && row != 0))
        return false;
    const auto text = parameterText(row, value);
    // Text and request are both tried here because write uses them without a check of its own.
    if (!text || !requestOf(parameterWriteRequest(stationText(m_record.setup.address), row, *text)))
        return false;
    write(row, value, false, [this](bool confirmed) {
        if (!confirmed) {
            finish(CalibrationVerdict::writeFailed);
            return;
        }
        // Cleared before setPhase, whose changed signal lets listeners ask for the stability at
        // once; they must not see the old readings.
        m_phaseStore.clear(); // as-left is of the readings after the change
        setPhase(Phase::asLeft);
    });
    return true;
}

void CalibrationSession::write(int row, int value, bool restore, std::function<void(bool confirmed)> done)
{
    // The phase is put back before done runs, so done decides the next step from there: asLeft
    // after a confirmed change, finish otherwise.
    const Phase resumed = m_phase;
    setPhase(Phase::writing);
    const auto request = requestOf(
        parameterWriteRequest(stationText(m_record.setup.address), row, *parameterText(row, value)));
    // -1 marks a register that was not read at the start; cancel does not restore such a value.
    const int before = m_record.registersBefore[static_cast<std::size_t>(row)].value_or(-1);
    // An index is kept, not a reference, since a later push_back may move the vector's elements.
    const auto changeAt = m_record.changes.size();
    m_record.changes.push_back({row, before, value, std::nullopt, restore});
    auto echoed = std::make_shared<bool>(false);
    send(request->kind, request->bytes, kWriteReplyBytes,
         [echoed](const Exchange &exchange) { *echoed = exchange.verdict == Verdict::valid; });
    // Read back whatever the echo said: what the register holds decides.
    readRegister(row, [this, changeAt, echoed, resumed, done = std::move(done)](std::optional<int> readBack) {
        RegisterChange &change = m_record.changes[changeAt];
        change.readBack = readBack;
        m_phase = resumed;
        // Confirmed takes both a valid reply to the write and a read-back equal to the value
        // written; with 100 written, a read-back of 99 or none fails.
        done(*echoed && change.confirmed());
    });
}

void CalibrationSession::cancel(bool restore)
{
    if (m_phase == Phase::finished || m_phase == Phase::idle)
        return;
    m_pollTimer.stop();
    const auto last = std::find_if(m_record.changes.rbegin(), m_record.changes.rend(),
                                   [](const RegisterChange &change) { return !change.restore; });
    // Only a confirmed change with a known old value is written back. The session then ends
    // without a verdict however that write goes; its read-back stays in the changes.
    if (restore && m_phase == Phase::asLeft && last != m_record.changes.rend() && last->before >= 0) {
        write(last->row, last->before, true, [this](bool) { finish(std::nullopt); });
        return;
    }
    // Comes before finish, which queues its closing reads on this same line.
    if (m_line)
        m_line->cancel();
    finish(std::nullopt);
}

void CalibrationSession::finish(std::optional<CalibrationVerdict> verdict)
{
    m_pollTimer.stop();
    m_record.verdict = verdict;
    const bool lineOpen = m_line && m_line->isOpen();
    // Without an open line the registers cannot be read again, and a second call during the
    // closing reads ends the session at once instead of queueing them anew.
    if (!lineOpen || m_phase == Phase::finishing) {
        m_record.endedAt = QDateTime::currentDateTime();
        setPhase(Phase::finished);
        emit finished();
        return;
    }
    setPhase(Phase::finishing);
    readAllRegisters(&m_record.registersAfter, [this] {
        m_record.endedAt = QDateTime::currentDateTime();
        setPhase(Phase::finished);
        emit finished();
    });
}

void CalibrationSession::setPhase(Phase phase)
{
    m_phase = phase;
    emit changed();
}

double CalibrationSession::secondsNow() const
{
    return static_cast<double>(m_clock.elapsed()) / 1000.0;
}

std::int64_t CalibrationSession::msNow() const
{
    return m_clock.elapsed();
}

} // namespace co2
