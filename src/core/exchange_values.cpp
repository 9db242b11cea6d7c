#include "core/exchange_values.h"

#include "core/request.h"
#include "core/address.h"
#include "core/frame.h"
#include "core/parameters.h"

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
    case MeasurementQuery: return "测量";
    case ParameterRead: return "读参数";
    case ParameterWrite: return "写参数";
    case AddressRequest: return exchange.request[1] == kAddressChangeFunction ? "改地址" : "读地址";
    case DeviceInformation: return "设备信息";
    default: return "请求";
    }
}

std::string_view verdictText(Verdict verdict)
{
    switch (verdict) {
    case Verdict::valid: return "有效";
    case Verdict::exception: return "异常回复";
    case Verdict::badCrc: return "CRC错误";
    case Verdict::shortReply: return "回复不全";
    case Verdict::trailing: return "多余字节";
    case Verdict::mismatch: return "地址或功能码不符";
    case Verdict::unanswered: return "无回复";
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
        return "异常码 " + FormatHex(reply[2]);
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
