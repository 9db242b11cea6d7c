/*
 * Puts a judged exchange into words and values. The kind selects a row through operationOf, which
 * names the request and decodes a valid reply, while the verdict decides whether there is anything
 * to decode. No state is kept between calls.
 */
#include "core/exchange_values.h"

#include "core/frame.h"
#include "core/request.h"
#include "core/texts.h"

namespace co2 {

std::string_view requestName(const Exchange &exchange)
{
    if (!exchange.asked())
        return {};
    return operationOf(exchange.kind).nameOf(exchange.request);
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
    case Verdict::wrongByteCount: return text::kWrongByteCountVerdict;
    case Verdict::lineBusy: return text::kLineBusyVerdict;
    case Verdict::unanswered: return text::kUnansweredVerdict;
    case Verdict::unasked: return text::kUnaskedVerdict;
    }
    return {};
}

std::optional<int> co2Reading(const Exchange &exchange)
{
    // The first register returned is register 0 only when the request's start address, bytes 2 and
    // 3, is zero.
    const bool fromRegisterZero = exchange.request[2] == 0 && exchange.request[3] == 0;
    if (exchange.kind != MeasurementQuery || exchange.verdict != Verdict::valid || !fromRegisterZero)
        return std::nullopt;
    const std::vector<int> registers = replyRegisters(exchange.request, exchange.reply);
    if (registers.empty())
        return std::nullopt;
    return registers.front();
}

DecodedValue decodedValue(const Exchange &exchange)
{
    // The exception verdict means that judgeReply found all 5 bytes, so byte 2, the code, exists.
    if (exchange.verdict == Verdict::exception)
        return text::kExceptionCode + FormatHex(exchange.reply[2]);
    if (exchange.verdict != Verdict::valid)
        return {};
    return operationOf(exchange.kind).valueOf(exchange);
}

} // namespace co2
