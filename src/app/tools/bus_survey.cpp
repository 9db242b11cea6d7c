#include "app/tools/bus_survey.h"

#include "core/line_settings.h"
#include "platform/serial_facility.h"

#include <algorithm>
#include <cmath>

namespace co2 {

namespace {

// How long the line stays quiet after a complete reply before it is judged, so that bytes
// trailing it count: the two 3.5-character silences of the rate (11 bits a character), 2 ms at least.
int trailingQuietMs(std::int32_t baud)
{
    return std::max(2, int(std::ceil(7.0 * 11.0 * 1000.0 / double(baud))));
}

} // namespace

BusSurvey::BusSurvey(std::unique_ptr<SerialFacility> port, QObject *parent) : QObject(parent), m_line(std::move(port))
{
    connect(&m_line.timeout, &QTimer::timeout, this, &BusSurvey::endProbe);
    connect(m_line.port.get(), &SerialFacility::OnComm, this, &BusSurvey::onReceived);
}

bool BusSurvey::start(SurveyPlan plan)
{
    if (isRunning() || plan.size() == 0)
        return false;
    if (!m_line.openAt(plan.baud()))
        return false;
    m_rows.clear();
    m_firstAddresses = plan.addresses();
    m_firstPass.assign(m_firstAddresses.size(), {});
    m_secondPassProbes.clear();
    m_firstPassTimeoutMs = plan.timeoutMs();
    m_secondPass = false;
    m_index = 0;
    m_done = 0;
    m_total = int(plan.size());
    m_pass = std::move(plan);
    sendProbe();
    return true;
}

void BusSurvey::cancel()
{
    if (isRunning())
        finish(Outcome::Cancelled);
}

void BusSurvey::sendProbe()
{
    const SurveyProbe probe = m_pass->probe(m_index);
    m_line.port->setInBufferCount(0);
    m_received.clear();
    m_responseTime.reset();
    m_line.port->setOutput(
        QByteArray(reinterpret_cast<const char *>(probe.frame.data()), qsizetype(probe.frame.size())));
    m_sentAt.start();
    m_line.timeout.start(probe.timeoutMs);
    // Told once the probe is on its way: a window that repaints what it shows (a progress bar does
    // at once) spends the probe's wait, not time between probes.
    emit progressed(m_done, m_total, probe.address);
}

void BusSurvey::onReceived()
{
    if (!isRunning())
        return;
    switch (m_line.port->CommEvent()) {
    case ReceiveEvent: break;
    case DeviceLostEvent: finish(Outcome::PortLost); return;
    default: return; // a line error: what came is judged with the reply
    }
    const QByteArray bytes = m_line.port->Input();
    m_received.insert(m_received.end(), bytes.begin(), bytes.end());
    if (m_responseTime) { // more after a complete reply: it trails, and the line must go quiet again
        if (m_sentAt.elapsed() >= m_pass->timeoutMs())
            endProbe(); // a line that never goes quiet gets no more than the time out
        else
            m_line.timeout.start(trailingQuietMs(m_pass->baud()));
        return;
    }
    const auto expected = expectedReplyLength(m_pass->probe(m_index).frame, m_received);
    if (expected && m_received.size() >= *expected) {
        m_responseTime = std::chrono::nanoseconds(m_sentAt.nsecsElapsed());
        m_line.timeout.start(trailingQuietMs(m_pass->baud()));
    }
}

void BusSurvey::endProbe()
{
    if (!isRunning())
        return;
    m_line.timeout.stop();
    const SurveyProbe probe = m_pass->probe(m_index);
    const auto position = static_cast<std::size_t>(m_index / std::size_t(m_pass->probesPerAddress()));
    (m_secondPass ? m_secondPassProbes : m_firstPass)[position].push_back(
        judgedProbe(probe, m_received, m_responseTime));
    ++m_index;
    ++m_done;
    if (m_index < m_pass->size())
        sendProbe();
    else if (!m_secondPass)
        startSecondPass();
    else
        finish(Outcome::Done);
}

void BusSurvey::startSecondPass()
{
    std::vector<std::uint8_t> again;
    for (std::size_t position = 0; position < m_firstAddresses.size(); ++position)
        if (needsSecondPass(addressState(m_firstPass[position])))
            again.push_back(m_firstAddresses[position]);
    if (again.empty()) {
        finish(Outcome::Done);
        return;
    }
    m_pass = m_pass->secondPass(std::move(again));
    m_secondPassProbes.assign(m_pass->addresses().size(), {});
    m_secondPass = true;
    m_index = 0;
    m_total += int(m_pass->size());
    sendProbe();
}

void BusSurvey::finish(Outcome outcome)
{
    m_line.timeout.stop();
    m_line.port->setPortOpen(false);
    const std::vector<std::uint8_t> secondAddresses = m_secondPass ? m_pass->addresses() : std::vector<std::uint8_t>{};
    m_pass.reset();
    m_rows.clear();
    for (std::size_t position = 0; position < m_firstAddresses.size() && !m_firstPass[position].empty(); ++position) {
        const std::uint8_t address = m_firstAddresses[position];
        const auto again = std::ranges::find(secondAddresses, address);
        const std::span<const Exchange> second = again == secondAddresses.end()
            ? std::span<const Exchange>{}
            : std::span<const Exchange>(m_secondPassProbes[std::size_t(again - secondAddresses.begin())]);
        m_rows.push_back(surveyRow(address, m_firstPass[position], second));
    }
    emit finished(outcome);
}

} // namespace co2
