/*
 * Wraps the requests for one bus address into frames ready to send, each with its CRC and time
 * out, and parses the typed address list. The builders for measurement, device text and parameters
 * get their bytes elsewhere and share formed() for the rest.
 */
#include "core/bus_requests.h"

#include "core/device_info.h"
#include "core/measurement.h"
#include "core/parameters.h"
#include "core/sensor_search.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace co2 {

namespace {

BusRequest formed(const Request &request, std::int32_t baud)
{
    // The time out is worked out from both the baud rate and the reply threshold the request
    // carries.
    return {request.kind, frameWithCrc(request.bytes), probeTimeoutMs(baud, request.threshold)};
}

std::optional<int> addressNumber(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up, so "12a" fails, as does an empty part, which from_chars
    // rejects.
    if (error != std::errc() || end != text.data() + text.size() || value < kFirstSurveyAddress
        || value > kLastSurveyAddress)
        return std::nullopt;
    return value;
}

} // namespace

std::variant<Refusal, BusRequest> busMeasurementRequest(std::uint8_t address, const QueryFields &query,
                                                        std::int32_t baud)
{
    const RequestOrRefusal request = measurementRequest(std::to_string(address), query.function, query.start,
                                                        query.count);
    if (const auto *refusal = std::get_if<Refusal>(&request))
        return *refusal;
    return formed(std::get<Request>(request), baud);
}

BusRequest busDeviceTextRequest(std::uint8_t address, std::int32_t baud)
{
    return formed(std::get<Request>(deviceInformationRequest(std::to_string(address))), baud);
}

BusRequest busParameterRequest(std::uint8_t address, int row, std::int32_t baud)
{
    // std::get throws if the request was refused, so callers must keep row within 0..2.
    return formed(std::get<Request>(parameterReadRequest(std::to_string(address), "3", row)), baud);
}

std::optional<std::vector<std::uint8_t>> parseBusAddresses(std::string_view text)
{
    std::vector<std::uint8_t> addresses;
    std::size_t at = 0;
    while (at < text.size()) {
        // Blanks separate just as commas do, so a range takes none inside: "12 - 14" splits into
        // three parts and the lone dash fails the list.
        const std::size_t end = std::min(text.find_first_of(", ", at), text.size());
        const std::string_view part = text.substr(at, end - at);
        at = end + 1;
        // Separators in a row, as in "3, 7", leave empty parts that are no error; empty text gives
        // an empty list, not nothing.
        if (part.empty())
            continue;
        const std::size_t dash = part.find('-');
        const auto first = addressNumber(part.substr(0, dash));
        const auto last = dash == std::string_view::npos ? first : addressNumber(part.substr(dash + 1));
        if (!first || !last || *last < *first)
            return std::nullopt;
        for (int address = *first; address <= *last; ++address)
            if (std::ranges::find(addresses, address) == addresses.end())
                addresses.push_back(static_cast<std::uint8_t>(address));
    }
    return addresses;
}

} // namespace co2
