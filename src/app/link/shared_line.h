#pragma once
// The request line on the main window's own port, shared in turns with the window (SharedPort):
// a tool's request takes the line only when the window's exchange is over, the window's next
// request goes before the tools' waiting ones, and what comes in a tool's turn reaches that tool
// alone, never the window, its boxes, counters or listeners. The line is lost when the window
// closes its port, changes its rate, or closes.

#include "app/link/line_exchange.h"
#include "app/link/request_line.h"

#include <deque>
#include <utility>

namespace co2 {

class SharedPort;

class SharedLine final : public RequestLine {
    Q_OBJECT
public:
    explicit SharedLine(SharedPort &port, QObject *parent = nullptr);

    // The line is lost when this window closes.
    void closeWith(QObject &window);

    bool send(const LineRequest &request, Done done) override;
    void cancel() override;
    bool isOpen() const override;
    std::int32_t baud() const override;

signals:
    // Every tool's exchange on the line once judged, a cancelled one's too, before its tool is
    // told: for the session log.
    void exchanged(const co2::Exchange &exchange);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void beginTurn();
    void endExchange();
    void drop();

    SharedPort &m_port;
    LineExchange m_onLine;
    std::deque<std::pair<LineRequest, Done>> m_waiting;
    std::uint64_t m_numbered = 0;
};

} // namespace co2
