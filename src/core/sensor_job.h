#pragma once
// A job a tool runs on one sensor line: the requests one after the other, each chosen from the
// replies before it. The job only decides; whoever runs it sends each request, waits for its
// exchange to be judged and hands it back.

#include "core/exchange_observer.h"
#include "core/request.h"

#include <optional>
#include <string>

namespace co2 {

class SensorJob {
public:
    virtual ~SensorJob() = default;
    // The next request, or nothing when the job is done.
    virtual std::optional<Request> next() = 0;
    // The judged exchange of the request next() gave last.
    virtual void take(const Exchange &exchange) = 0;
};

// The reply's length as the time out counts it: the receive threshold, at least a write's echo.
int expectedReplyBytes(const Request &request);

// Why an exchange is no use: its verdict ("无回复", "CRC错误"…), an exception reply with its
// code ("异常回复 异常码 04").
std::string exchangeFailure(const Exchange &exchange);

// The measurement query for the CO2 reading (function 3, register 0, one register) at an address.
Request readingRequest(int address);

} // namespace co2
