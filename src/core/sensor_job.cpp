/*
 * Gives the sensor jobs a common reply length, failure text and ready-made CO2 query.
 */
#include "core/sensor_job.h"

#include "core/exchange_values.h"
#include "core/measurement.h"

#include <algorithm>

namespace co2 {

namespace {

constexpr int kWriteEchoBytes = 8;

} // namespace

int expectedReplyBytes(const Request &request)
{
    // A threshold of 7 still gives 8, one of 20 stays 20.
    return std::max<int>(request.threshold, kWriteEchoBytes);
}

std::string exchangeFailure(const Exchange &exchange)
{
    std::string reason(verdictText(exchange.verdict));
    if (exchange.verdict == Verdict::exception)
        reason += ' ' + std::get<std::string>(decodedValue(exchange));
    return reason;
}

Request readingRequest(int address)
{
    // std::get throws std::bad_variant_access should the check refuse the address.
    return std::get<Request>(measurementRequest(std::to_string(address), "3", "0", "1"));
}

} // namespace co2
