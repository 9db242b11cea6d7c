#pragma once
// Polls the addresses of the bus table in turn on a request line: first each one's device text
// (once, at the start), then rounds of the measurement query, one request on the line at a time,
// each with the time out its rate gives. A round follows the last one at once (as fast as the line
// allows) or a set period after the last one began.

#include "app/link/request_line.h"
#include "core/bus_requests.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <vector>

namespace co2 {

class BusPoller : public QObject {
    Q_OBJECT
public:
    enum class Stop { asked, lineLost, refused };
    Q_ENUM(Stop)

    explicit BusPoller(RequestLine &line, QObject *parent = nullptr);
    ~BusPoller() override;

    // False (nothing sent) when the addresses are none, the query is refused or the line is not open.
    bool start(std::vector<std::uint8_t> addresses, const QueryFields &query, std::chrono::milliseconds period);
    void stop();
    bool isRunning() const { return m_running; }
    int rounds() const { return m_round; } // measurement rounds completed
    RequestLine &line() { return m_line; }

signals:
    // One judged exchange of the request sent to address (its kind says which request).
    void exchanged(std::uint8_t address, const co2::Exchange &exchange);
    void roundFinished(int round, std::chrono::milliseconds took);
    void stopped(co2::BusPoller::Stop why);

private:
    void sendNext();
    void sent(std::uint8_t address, const Exchange &exchange);
    void finish(Stop why);

    RequestLine &m_line;
    std::vector<std::uint8_t> m_addresses;
    std::vector<BusRequest> m_measurements;
    std::chrono::milliseconds m_period{0};
    bool m_running = false;
    bool m_deviceTexts = false; // the first pass, reading each device text
    std::size_t m_next = 0;
    int m_round = 0;
    std::uint64_t m_generation = 0; // a done of an earlier start is not this run's
    QElapsedTimer m_roundStarted;
    QTimer m_nextRound;
};

} // namespace co2
