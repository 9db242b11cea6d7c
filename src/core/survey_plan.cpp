/*
 * Turns the survey's settings into a plan whose probes are built on demand. surveyPlan() forms one
 * request, and the plan keeps it once beside the addresses; probe() then makes each frame from its
 * index. secondPass() derives a plan for the addresses the caller picks, with the same request and
 * rate.
 */
#include "core/survey_plan.h"

#include "core/address.h"
#include "core/convert.h"
#include "core/device_info.h"
#include "core/measurement.h"
#include "core/sensor_search.h"

#include <algorithm>

namespace co2 {

namespace {

RequestOrRefusal requestAt(const SurveySettings &settings, int address)
{
    const std::string station = plainInteger(address);
    switch (settings.read) {
    case SurveyRead::Measurement:
        return measurementRequest(station, settings.query.function, settings.query.start, settings.query.count);
    case SurveyRead::DeviceText: return deviceInformationRequest(station);
    case SurveyRead::Address: break;
    }
    // The window sends it to 250, which every sensor on the bus would answer at once; each sensor
    // answers it at its own address too.
    Request request = addressReadRequest();
    // Changing the address byte is enough here, because probe() writes the address again and
    // computes the CRC over the result.
    request.bytes[0] = static_cast<std::uint8_t>(address);
    return request;
}

} // namespace

// The count is raised to at least 1, since probe() divides by it: a setting of 0 gives one probe
// per address.
SurveyPlan::SurveyPlan(std::int32_t baud, Request request, std::vector<std::uint8_t> addresses, int probesPerAddress,
                       int timeoutMs)
    : m_baud(baud), m_request(request), m_addresses(std::move(addresses)),
      m_probesPerAddress(std::max(probesPerAddress, 1)), m_timeoutMs(timeoutMs)
{
}

std::size_t SurveyPlan::size() const
{
    return m_addresses.size() * static_cast<std::size_t>(m_probesPerAddress);
}

SurveyProbe SurveyPlan::probe(std::size_t index) const
{
    // With 3 probes per address, indexes 0 to 2 give the first address and 3 to 5 the second; an
    // index of size() or more makes at() throw.
    const std::uint8_t address = m_addresses.at(index / static_cast<std::size_t>(m_probesPerAddress));
    std::array<std::uint8_t, 6> head = m_request.bytes;
    head[0] = address;
    return {address, m_request.kind, frameWithCrc(head), m_timeoutMs};
}

std::int64_t SurveyPlan::worstCaseMs() const
{
    // 10 addresses with 3 probes and a time out of 100 ms give 30 * 105 = 3150 ms.
    return static_cast<std::int64_t>(size()) * (m_timeoutMs + kProbeTurnaroundMs);
}

SurveyPlan SurveyPlan::secondPass(std::vector<std::uint8_t> addresses) const
{
    // Doubles this plan's own time out, so calling it on a second pass would double it again.
    return {m_baud, m_request, std::move(addresses), kSecondPassProbes, 2 * m_timeoutMs};
}

std::variant<Refusal, SurveyPlan> surveyPlan(const SurveySettings &settings)
{
    const int first = std::max(settings.firstAddress, kFirstSurveyAddress);
    const int last = std::min(settings.lastAddress, kLastSurveyAddress);
    const RequestOrRefusal request = requestAt(settings, first);
    if (const auto *refusal = std::get_if<Refusal>(&request))
        return *refusal;
    std::vector<std::uint8_t> addresses;
    // A range that is empty after clipping gives a plan without addresses, whose size() is 0,
    // rather than a refusal.
    for (int address = first; address <= last; ++address)
        addresses.push_back(static_cast<std::uint8_t>(address));
    const Request &formed = std::get<Request>(request);
    // The threshold is the length of the reply the request expects.
    return SurveyPlan(settings.baud, formed, std::move(addresses), settings.probesPerAddress,
                      probeTimeoutMs(settings.baud, formed.threshold));
}

} // namespace co2
