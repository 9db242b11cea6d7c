/*
 * Probes a plan's addresses one at a time and turns the exchanges into one row per address. start
 * opens the line and sends the first probe; each exchange that ends then reaches takeProbe, which
 * files it and sends the next, so one request is out at a time. After the first pass, the
 * addresses that need it are probed again under a second plan. A survey that is done, cancelled or
 * cut off ends in finish, which builds the rows and then tells the listeners.
 */
#include "app/tools/bus_survey.h"

#include "platform/serial_facility.h"

#include <algorithm>

namespace co2 {

BusSurvey::BusSurvey(std::unique_ptr<SerialFacility> port, QObject *parent) : QObject(parent), m_line(std::move(port))
{
    connect(&m_line, &RequestLine::lost, this, [this] {
        if (isRunning())
            finish(Outcome::PortLost);
    });
}

bool BusSurvey::start(SurveyPlan plan)
{
    if (isRunning() || plan.size() == 0)
        return false;
    if (!m_line.open(plan.baud()))
        return false;
    // Cleared only once the port is open, so a start that fails leaves the last survey's rows to
    // read.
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
    emit progressed(m_done, m_total, probe.address);
    m_line.send({probe.kind, probe.frame, probe.timeoutMs}, [this](const Exchange &exchange) { takeProbe(exchange); });
}

void BusSurvey::takeProbe(const Exchange &exchange)
{
    // Probes run address by address: with 3 to each address, index 7 belongs to position 2.
    const auto position = static_cast<std::size_t>(m_index / std::size_t(m_pass->probesPerAddress()));
    (m_secondPass ? m_secondPassProbes : m_firstPass)[position].push_back(exchange);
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
    m_line.close();
    // Copied before the plan is dropped; dropping it makes isRunning false by the time finished is
    // emitted.
    const std::vector<std::uint8_t> secondAddresses = m_secondPass ? m_pass->addresses() : std::vector<std::uint8_t>{};
    m_pass.reset();
    m_rows.clear();
    // Positions fill in order, so the first one without an exchange ends the part a stopped survey
    // reached.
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
