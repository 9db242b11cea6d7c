#pragma once
// A tool's request on the line, from its write until it is due to be judged: its reply complete
// and the line quiet after it (bytes trailing it count), or its time out ended. The line it is on
// (a port of the tool's own, or the window's in a tool's turn) hands in what the port receives.

#include "app/link/request_line.h"

#include <QTimer>

#include <optional>
#include <utility>
#include <vector>

namespace co2 {

class SerialFacility;

class LineExchange : public QObject {
    Q_OBJECT
public:
    explicit LineExchange(QObject *parent = nullptr);

    // Flushes the port's input and writes the request; false when the write was refused.
    bool begin(SerialFacility &port, const LineRequest &request, RequestLine::Done done, std::int32_t baud);
    // Bytes the port received while it is on the line.
    void take(const QByteArray &bytes);
    // Cancelled: it keeps the line until it is over, but no one is told of it.
    void forget();
    // Stops at once; nothing is judged.
    void abandon();
    bool isActive() const { return m_onLine.has_value(); }
    // The exchange judged (its number is the line's to set), and whom to tell (none once
    // forgotten); nothing is on the line after it.
    std::pair<Exchange, RequestLine::Done> end();

signals:
    // Its reply is complete and the line quiet, or its time out ended: end() it now.
    void due();

private:
    struct OnLine {
        LineRequest request;
        RequestLine::Done done; // none once forgotten
        std::int32_t baud = 0;
        std::vector<std::uint8_t> reply;
        std::optional<std::chrono::nanoseconds> responseTime; // when the bytes came that completed it
        MonotonicTime sentAt;
        WallTime sentWall;
    };

    QTimer m_timer; // its time out, then the quiet after its reply
    std::optional<OnLine> m_onLine;
};

} // namespace co2
