#pragma once
// A request line on a serial facility of the tool's own (the sensor finder, the bus survey, the
// command line): opened in binary with a receive event for every byte, one request on the line
// at a time, each until its reply is complete and the line quiet after it, or its time out ends.
// Closed when the tool is done with it or it is destroyed.

#include "app/link/line_exchange.h"
#include "app/link/request_line.h"

#include <deque>
#include <memory>
#include <utility>

namespace co2 {

class SerialFacility;

class OwnLine final : public RequestLine {
    Q_OBJECT
public:
    // port: set to the COMn to use.
    explicit OwnLine(std::unique_ptr<SerialFacility> port, QObject *parent = nullptr);
    ~OwnLine() override;

    // False when the port would not open. Any request waiting from before is dropped.
    bool open(std::int32_t baud);
    // The rate for the requests from now on; refused while a request is on the line.
    bool setBaud(std::int32_t baud);
    // Drops every request and closes the port.
    void close();

    bool send(const LineRequest &request, Done done) override;
    void cancel() override;
    bool isOpen() const override;
    std::int32_t baud() const override { return m_baud; }

private:
    void sendNext();
    void onComm();
    void endExchange();
    void drop();

    std::unique_ptr<SerialFacility> m_port;
    LineExchange m_onLine;
    std::deque<std::pair<LineRequest, Done>> m_waiting;
    std::int32_t m_baud = 0;
    std::uint64_t m_numbered = 0;
};

} // namespace co2
