/*
 * Runs a chain in which each reply sends the next request: sendNext() queues one request, its done
 * callback reaches sent(), and that either moves to the next address or closes the pass. The first
 * pass asks for device texts, the later ones for measurements, with m_nextRound spacing the
 * rounds. Every end of a run goes through finish(), and m_generation tells the callbacks of one
 * run from those of another.
 */
#include "bus/bus_poller.h"

namespace co2 {

BusPoller::BusPoller(RequestLine &line, QObject *parent) : QObject(parent), m_line(line)
{
    m_nextRound.setSingleShot(true);
    m_nextRound.setTimerType(Qt::PreciseTimer);
    connect(&m_nextRound, &QTimer::timeout, this, &BusPoller::sendNext);
    connect(&m_line, &RequestLine::lost, this, [this] {
        if (m_running)
            finish(Stop::lineLost);
    });
}

BusPoller::~BusPoller()
{
    stop();
}

bool BusPoller::start(std::vector<std::uint8_t> addresses, const QueryFields &query, std::chrono::milliseconds period)
{
    if (m_running || addresses.empty() || !m_line.isOpen())
        return false;
    // Every request is built before any member changes, so a refused query leaves the poller as it
    // was.
    std::vector<BusRequest> measurements;
    for (const std::uint8_t address : addresses) {
        auto request = busMeasurementRequest(address, query, m_line.baud());
        if (std::holds_alternative<Refusal>(request))
            return false;
        measurements.push_back(std::get<BusRequest>(request));
    }
    m_addresses = std::move(addresses);
    m_measurements = std::move(measurements);
    m_period = period;
    m_running = true;
    m_deviceTexts = true;
    m_next = 0;
    m_round = 0;
    ++m_generation;
    m_roundStarted.start();
    sendNext();
    return true;
}

void BusPoller::stop()
{
    if (m_running)
        finish(Stop::asked);
}

void BusPoller::finish(Stop why)
{
    m_running = false;
    m_nextRound.stop();
    // From here a done still on its way carries an old generation and is dropped, also if cancel()
    // itself should call it.
    ++m_generation;
    m_line.cancel();
    emit stopped(why);
}

void BusPoller::sendNext()
{
    if (!m_running)
        return;
    if (m_next == 0 && !m_deviceTexts)
        m_roundStarted.start();
    const std::uint8_t address = m_addresses[m_next];
    const BusRequest request = m_deviceTexts ? busDeviceTextRequest(address, m_line.baud()) : m_measurements[m_next];
    const std::uint64_t generation = m_generation;
    const QPointer<BusPoller> self(this);
    const bool queued = m_line.send({request.kind, request.frame, request.timeoutMs},
                                    [self, generation, address](const Exchange &e) {
                                        if (self && self->m_generation == generation)
                                            self->sent(address, e);
                                    });
    if (!queued)
        finish(Stop::refused);
}

void BusPoller::sent(std::uint8_t address, const Exchange &exchange)
{
    emit exchanged(address, exchange);
    if (!m_running)
        return; // stopped by a receiver
    if (++m_next < m_addresses.size()) {
        sendNext();
        return;
    }
    m_next = 0;
    if (m_deviceTexts) {
        m_deviceTexts = false;
        sendNext();
        return;
    }
    const auto took = std::chrono::milliseconds(m_roundStarted.elapsed());
    emit roundFinished(++m_round, took);
    if (!m_running)
        return;
    // The wait counts from the round's start: with a period of 1000 ms, a round of 300 ms waits
    // 700 and one of 1400 ms waits 0. Even 0 goes through the timer, so the event loop runs
    // between rounds.
    m_nextRound.start(int(std::max<std::int64_t>(0, (m_period - took).count())));
}

} // namespace co2
