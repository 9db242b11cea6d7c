/*
 * Feeds a job's requests to the line one at a time: the callback for one request hands the
 * exchange to the job and then asks the job for the next. m_job doubles as the running flag.
 */
#include "app/tools/sensor_job_runner.h"

#include "core/sensor_search.h"

namespace co2 {

SensorJobRunner::SensorJobRunner(RequestLine &line, QObject *parent) : QObject(parent), m_line(line)
{
    connect(&m_line, &RequestLine::lost, this, [this] {
        if (isRunning())
            finish(Outcome::LineLost);
    });
}

bool SensorJobRunner::start(SensorJob &job)
{
    if (isRunning())
        return false;
    m_job = &job;
    if (sendNext())
        return true;
    m_job = nullptr;
    return false;
}

void SensorJobRunner::cancel()
{
    if (!isRunning())
        return;
    m_line.cancel();
    finish(Outcome::Cancelled);
}

// A job without requests ends as Done inside start(), which then still returns true.
bool SensorJobRunner::sendNext()
{
    const std::optional<Request> request = m_job->next();
    if (!request) {
        finish(Outcome::Done);
        return true;
    }
    const LineRequest onLine{request->kind, frameWithCrc(request->bytes),
                             probeTimeoutMs(m_line.baud(), expectedReplyBytes(*request))};
    return m_line.send(onLine, [this](const Exchange &exchange) {
        m_job->take(exchange);
        emit exchanged(exchange);
        // A slot of exchanged() may have cancelled, leaving m_job null.
        if (isRunning() && !sendNext())
            finish(Outcome::LineLost);
    });
}

void SensorJobRunner::finish(Outcome outcome)
{
    m_job = nullptr;
    emit finished(outcome);
}

} // namespace co2
