#pragma once
// Runs a search plan on a line of its own: one probe at a time, each until its reply is complete
// and the line quiet after it, or its time out ends, until a reply is recognised, the plan is done
// or it is cancelled. The line is open only while the search runs.

#include "app/link/own_line.h"
#include "core/sensor_search.h"

#include <QObject>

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
    void progressed(int probesDone, int probesTotal);
    void finished(co2::SensorFinder::Outcome outcome, co2::SensorFinding finding);

private:
    void sendProbe();
    void takeReply(const Exchange &exchange);
    void finish(Outcome outcome, SensorFinding finding = {});

    OwnLine m_line;
    std::optional<SearchPlan> m_plan;
    std::size_t m_index = 0;
};

} // namespace co2
