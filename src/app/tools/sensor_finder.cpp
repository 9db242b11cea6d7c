#include "app/tools/sensor_finder.h"

#include "core/line_settings.h"
#include "core/request.h"
#include "platform/serial_facility.h"

#include <span>

namespace co2 {

SensorFinder::SensorFinder(std::unique_ptr<SerialFacility> port, QObject *parent)
    : QObject(parent), m_line(std::move(port))
{
    connect(&m_line.timeout, &QTimer::timeout, this, &SensorFinder::onTimeout);
    connect(m_line.port.get(), &SerialFacility::OnComm, this, &SensorFinder::onReceived);
}

bool SensorFinder::start(SearchPlan plan)
{
    if (isRunning() || plan.size() == 0)
        return false;
    m_baud = plan.probe(0).baud;
    if (!m_line.openAt(m_baud))
        return false;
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
    if (probe.baud != m_baud) {
        m_baud = probe.baud;
        m_line.port->setSettings(QString::fromStdString(lineSettingsFor(m_baud)));
    }
    m_line.port->setInBufferCount(0);
    m_received.clear();
    m_exchange = Exchange{};
    m_exchange.kind = probe.kind == ProbeKind::AddressRead ? AddressRequest : MeasurementQuery;
    m_exchange.request = probe.frame;
    m_exchange.sentAt = std::chrono::steady_clock::now();
    m_exchange.sentWall = std::chrono::system_clock::now();
    m_line.port->setOutput(
        QByteArray(reinterpret_cast<const char *>(probe.frame.data()), qsizetype(probe.frame.size())));
    m_line.timeout.start(probe.timeoutMs);
    emit trying(probe, int(m_index));
}

void SensorFinder::reportProbe()
{
    m_exchange.reply.assign(m_received.begin(), m_received.end());
    m_exchange.verdict = m_exchange.reply.empty() ? Verdict::unanswered
                                                  : judgeReply(m_exchange.request, m_exchange.reply);
    emit probed(m_exchange);
}

void SensorFinder::onReceived()
{
    if (!isRunning())
        return;
    switch (m_line.port->CommEvent()) {
    case ReceiveEvent: break;
    case DeviceLostEvent:
        finish(Outcome::PortLost); // the port is closed
        return;
    default: return; // a line error: replies at a rate the sensor does not use arrive garbled
    }
    m_received += m_line.port->Input();
    const auto bytes = std::span(reinterpret_cast<const std::uint8_t *>(m_received.constData()),
                                 static_cast<std::size_t>(m_received.size()));
    if (const auto finding = recogniseReply(m_plan->probe(m_index), bytes)) {
        m_exchange.responseTime = std::chrono::steady_clock::now() - m_exchange.sentAt;
        finish(Outcome::Found, *finding);
    }
}

void SensorFinder::onTimeout()
{
    if (!isRunning())
        return;
    reportProbe();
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
    if (outcome != Outcome::NotFound) // a probe still on the line: not yet reported
        reportProbe();
    m_line.timeout.stop();
    m_line.port->setPortOpen(false);
    m_plan.reset();
    emit finished(outcome, finding);
}

} // namespace co2
