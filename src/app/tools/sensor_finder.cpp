/*
 * Works through a search plan probe by probe. start() opens the line and sends the first probe;
 * each finished exchange comes back to takeReply(), which ends the search or sends the next. Each
 * ending of a started search goes through finish(). A stored plan is what marks a search as
 * running.
 */
#include "app/tools/sensor_finder.h"

#include "core/request.h"
#include "platform/serial_facility.h"

namespace co2 {

SensorFinder::SensorFinder(std::unique_ptr<SerialFacility> port, QObject *parent)
    : QObject(parent), m_line(std::move(port))
{
    connect(&m_line, &RequestLine::lost, this, [this] {
        if (isRunning())
            finish(Outcome::PortLost);
    });
}

bool SensorFinder::start(SearchPlan plan)
{
    if (isRunning() || plan.size() == 0)
        return false;
    if (!m_line.open(plan.probe(0).baud))
        return false;
    // Stored only after the line has opened, so that a failed start leaves isRunning() false.
    m_plan = std::move(plan);
    m_index = 0;
    sendProbe();
    return true;
}

void SensorFinder::cancel()
{
    if (isRunning())
        finish(Outcome::Cancelled);
}

void SensorFinder::sendProbe()
{
    const Probe probe = m_plan->probe(m_index);
    // The rate is set again only where the plan moves to another one.
    if (probe.baud != m_line.baud())
        m_line.setBaud(probe.baud);
    const std::int16_t kind = probe.kind == ProbeKind::AddressRead ? AddressRequest : MeasurementQuery;
    m_line.send({kind, probe.frame, probe.timeoutMs}, [this](const Exchange &exchange) { takeReply(exchange); });
}

void SensorFinder::takeReply(const Exchange &exchange)
{
    // Replies at a rate the sensor does not use arrive garbled: anything may come before the answer.
    if (const auto finding = recogniseReply(m_plan->probe(m_index), exchange.reply)) {
        finish(Outcome::Found, *finding);
        return;
    }
    ++m_index;
    emit progressed(int(m_index), int(m_plan->size()));
    if (m_index == m_plan->size()) {
        finish(Outcome::NotFound);
        return;
    }
    sendProbe();
}

void SensorFinder::finish(Outcome outcome, SensorFinding finding)
{
    m_line.close();
    // Cleared before the signal, so that a slot of finished() sees the search as over.
    m_plan.reset();
    emit finished(outcome, finding);
}

} // namespace co2
