#pragma once
// Runs a search plan on a serial facility of its own: one probe at a time, each waiting its time
// out for the sensor's reply, until a reply is recognised, the plan is done or it is cancelled.
// The facility is open only while the search runs.

#include "app/tools/probe_line.h"
#include "core/exchange_observer.h"
#include "core/sensor_search.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>

#include <memory>
#include <optional>

namespace co2 {

class SerialFacility;

class SensorFinder : public QObject {
    Q_OBJECT
public:
    enum class Outcome { Found, NotFound, Cancelled, PortLost };

    // port: a facility of the finder's own, set to the COMn to search.
    explicit SensorFinder(std::unique_ptr<SerialFacility> port, QObject *parent = nullptr);

    // Opens the port and sends the first probe; false when the port cannot be opened.
    bool start(SearchPlan plan);
    // Stops at once: the probe under way gets no more time.
    void cancel();
    bool isRunning() const { return m_plan.has_value(); }

signals:
    // A probe went on the line: the probeNumber-th (from 0) of the plan.
    void trying(const co2::Probe &probe, int probeNumber);
    void progressed(int probesDone, int probesTotal);
    // A probe ended (answered, timed out or cancelled) with what came for it, judged as the
    // window's exchanges are: for the session log.
    void probed(const co2::Exchange &exchange);
    void finished(co2::SensorFinder::Outcome outcome, co2::SensorFinding finding);

private:
    void sendProbe();
    void onReceived();
    void onTimeout();
    void finish(Outcome outcome, SensorFinding finding = {});
    // The probe on the line, with what came for it, as an exchange.
    void reportProbe();

    ProbeLine m_line;
    std::optional<SearchPlan> m_plan;
    std::size_t m_index = 0;
    std::int32_t m_baud = 0;
    QByteArray m_received;
    Exchange m_exchange; // the probe on the line
};

} // namespace co2
