#include "core/exchange_values.h"

#include "core/request.h"
#include "core/address.h"
#include "core/frame.h"
#include "core/parameters.h"
#include "core/texts.h"

namespace co2 {

namespace {

constexpr std::uint8_t kAddressChangeFunction = 0x06;

int registerAt(const std::vector<std::uint8_t> &reply, std::size_t index)
{
    return reply[index] * 256 + reply[index + 1];
}

std::string measurementValue(const Exchange &exchange)
{
    const int start = exchange.request[2] * 256 + exchange.request[3];
    const std::size_t registers = exchange.reply[2] / 2;
    if (start == 0 && registers > 0)
        return std::to_string(registerAt(exchange.reply, 3));
    std::string text;
    for (std::size_t k = 0; k < registers; ++k) {
        if (k > 0)
            text += ' ';
        text += 'R' + std::to_string(start + static_cast<int>(k)) + '=' + std::to_string(registerAt(exchange.reply, 3 + 2 * k));
    }
    return text;
}

} // namespace

std::string_view requestName(const Exchange &exchange)
{
    switch (exchange.kind) {
    case MeasurementQuery: return text::kMeasurementRequest;
    case ParameterRead: return text::kParameterReadRequest;
    case ParameterWrite: return text::kParameterWriteRequest;
    case AddressRequest:
        return exchange.request[1] == kAddressChangeFunction ? text::kAddressChangeRequest : text::kAddressReadRequest;
    case DeviceInformation: return text::kDeviceInformationRequest;
    default: return text::kOtherRequest;
    }
}

std::string_view verdictText(Verdict verdict)
{
    switch (verdict) {
    case Verdict::valid: return text::kValidVerdict;
    case Verdict::exception: return text::kExceptionVerdict;
    case Verdict::badCrc: return text::kBadCrcVerdict;
    case Verdict::shortReply: return text::kShortReplyVerdict;
    case Verdict::trailing: return text::kTrailingVerdict;
    case Verdict::mismatch: return text::kMismatchVerdict;
    case Verdict::unanswered: return text::kUnansweredVerdict;
    }
    return {};
}

std::optional<int> co2Reading(const Exchange &exchange)
{
    const bool fromRegisterZero = exchange.request[2] == 0 && exchange.request[3] == 0;
    if (exchange.kind != MeasurementQuery || exchange.verdict != Verdict::valid || !fromRegisterZero
        || exchange.reply[2] < 2)
        return std::nullopt;
    return registerAt(exchange.reply, 3);
}

DecodedValue decodedValue(const Exchange &exchange)
{
    const auto &reply = exchange.reply;
    if (exchange.verdict == Verdict::exception)
        return text::kExceptionCode + FormatHex(reply[2]);
    if (exchange.verdict != Verdict::valid)
        return {};
    switch (exchange.kind) {
    case MeasurementQuery: return measurementValue(exchange);
    case ParameterRead: return decodeParameter(reply, exchange.request[3] - 4).value_or(std::string{});
    case ParameterWrite: return std::to_string(registerAt(reply, 4));
    case AddressRequest: return decodeAddress(reply).value_or(std::string{});
    case DeviceInformation:
        if (const auto text = deviceTextBytes(reply))
            return *text;
        return {};
    default: return {};
    }
}

} // namespace co2
