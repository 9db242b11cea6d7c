#pragma once
// A line the tools send their requests on: one request on the line at a time, the others waiting
// in the order they were sent, and every reply judged (address, function, CRC, byte count) before
// the tool is told of it. Two kinds: a port of the tool's own (the command line, the survey), and
// the main window's port, shared in turns with the window's own requests, whose replies never
// reach a tool.

#include "core/exchange_observer.h"
#include "core/frame.h"

#include <QObject>

#include <cstdint>
#include <functional>

namespace co2 {

struct LineRequest {
    std::int16_t kind = 0; // CmdType of the request, for the session log and the decoders
    Frame frame{}; // complete, CRC included
    int timeoutMs = 0; // from the request written to the end of its reply
};

class RequestLine : public QObject {
    Q_OBJECT
public:
    // Runs on the GUI thread once the exchange is judged: its reply complete and the line quiet
    // after it, or its time out ended. Not run for a request dropped by cancel() or lost().
    using Done = std::function<void(const Exchange &exchange)>;

    using QObject::QObject;
    ~RequestLine() override = default;

    // Queues the request behind those already waiting. Refused (false, done never runs) while
    // the line is not open.
    virtual bool send(const LineRequest &request, Done done) = 0;
    // Drops every waiting request and the one on the line, at once; their done never runs. The one
    // on the line still keeps it until its exchange is over, so that its reply is never taken for
    // the next request's.
    virtual void cancel() = 0;
    virtual bool isOpen() const = 0;
    // The rate the line runs at now, for time outs and line times.
    virtual std::int32_t baud() const = 0;

signals:
    // The port closed or its device vanished: every request was dropped, as by cancel().
    void lost();
};

} // namespace co2
