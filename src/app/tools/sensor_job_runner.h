#pragma once
// Runs a SensorJob on a request line: each request the job gives is sent, waits its time out (the
// rate's rule for its reply's length) and is handed back judged, until the job has no more.

#include "app/link/request_line.h"
#include "core/sensor_job.h"

#include <QObject>

namespace co2 {

class SensorJobRunner : public QObject {
    Q_OBJECT
public:
    enum class Outcome { Done, Cancelled, LineLost };

    explicit SensorJobRunner(RequestLine &line, QObject *parent = nullptr);

    // False when a job is running or the line refuses the first request (it is not open).
    bool start(SensorJob &job);
    // Stops at once: the request on the line is dropped and the job gets no more.
    void cancel();
    bool isRunning() const { return m_job != nullptr; }
    RequestLine &line() const { return m_line; }

signals:
    // Each judged exchange, after the job has taken it.
    void exchanged(const co2::Exchange &exchange);
    void finished(co2::SensorJobRunner::Outcome outcome);

private:
    bool sendNext();
    void finish(Outcome outcome);

    RequestLine &m_line;
    SensorJob *m_job = nullptr;
};

} // namespace co2
