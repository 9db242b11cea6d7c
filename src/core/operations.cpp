/*
 * Keeps one table row per request kind, binding its names, its register rule and the function that
 * decodes its reply. operationOf picks the row by kind, and the decoder is handed that row, so it
 * can turn the request's register number back into a parameter row before it reads the reply.
 */
#include "core/operations.h"

#include "core/address.h"
#include "core/parameters.h"
#include "core/request.h"
#include "core/texts.h"

#include <algorithm>

namespace co2 {

namespace {

constexpr std::uint8_t kWriteFunction = 0x06;

std::uint16_t requestRegister(const Frame &request)
{
    return static_cast<std::uint16_t>(request[2] * 256 + request[3]);
}

// An empty optional becomes the variant's empty state, so the decoders share one way to say that
// there is no value.
template<typename Value>
DecodedValue valueOrNothing(const std::optional<Value> &value)
{
    if (value)
        return *value;
    return {};
}

// The ppm alone for a read from register 0, else every register by its number: "R2=20 R3=30".
DecodedValue registersValue(const Operation &, const Exchange &exchange)
{
    const int start = requestRegister(exchange.request);
    const std::vector<int> registers = replyRegisters(exchange.request, exchange.reply);
    if (start == 0 && !registers.empty())
        return std::to_string(registers.front());
    // With no registers in the reply the text stays empty, which is still a string and not the
    // variant's empty state.
    std::string text;
    for (std::size_t k = 0; k < registers.size(); ++k) {
        if (k > 0)
            text += ' ';
        text += 'R' + std::to_string(start + static_cast<int>(k)) + '=' + std::to_string(registers[k]);
    }
    return text;
}

// rows is read without a test, so this decoder and writtenValue may stand only in table rows that
// have a register rule.
DecodedValue parameterReadValue(const Operation &operation, const Exchange &exchange)
{
    const auto row = operation.rows->rowOf(requestRegister(exchange.request));
    return row ? valueOrNothing(decodeParameter(exchange.reply, *row)) : DecodedValue{};
}

// The value the echo of the write repeats (bytes 4 and 5), in the form a read of its row shows.
DecodedValue writtenValue(const Operation &operation, const Exchange &exchange)
{
    const auto row = operation.rows->rowOf(requestRegister(exchange.request));
    if (!row || exchange.reply.size() < 6)
        return {};
    return valueOrNothing(parameterText(*row, exchange.reply[4] * 256 + exchange.reply[5]));
}

DecodedValue addressValue(const Operation &, const Exchange &exchange)
{
    return valueOrNothing(decodeAddress(exchange.reply));
}

DecodedValue deviceTextValue(const Operation &, const Exchange &exchange)
{
    return valueOrNothing(deviceTextBytes(exchange.reply));
}

// valueOf calls the pointer untested, so a kind without a decoder needs this one instead of null.
DecodedValue noValue(const Operation &, const Exchange &)
{
    return {};
}

// Parameter reads go to register 0x0000 + row + 4, writes to 0x0A00 + row + 4.
constexpr Operation kOperations[] = {
    {MeasurementQuery, text::kMeasurementRequest, {}, std::nullopt, registersValue},
    {ParameterRead, text::kParameterReadRequest, {}, RowRegisters{0x0004, kParameterRows}, parameterReadValue},
    {ParameterWrite, text::kParameterWriteRequest, {}, RowRegisters{0x0A04, kParameterRows}, writtenValue},
    {AddressRequest, text::kAddressReadRequest, text::kAddressChangeRequest, std::nullopt, addressValue},
    {DeviceInformation, text::kDeviceInformationRequest, {}, std::nullopt, deviceTextValue},
};
constexpr Operation kOtherRequest{NoRequest, text::kOtherRequest, {}, std::nullopt, noValue};

} // namespace

std::optional<int> RowRegisters::rowOf(std::uint16_t number) const
{
    // Both tests are needed: a number below the table gives a negative difference, which would
    // pass the second. For first 0x0A04 and 3 rows, 0x0A06 gives row 2 and 0x0A07 nothing.
    if (number < first || number - first >= rows)
        return std::nullopt;
    return number - first;
}

std::string_view Operation::nameOf(const Frame &request) const
{
    return !changeName.empty() && request[1] == kWriteFunction ? changeName : name;
}

// The reference points to a constant that lasts as long as the program, so callers may keep it.
const Operation &operationOf(std::int16_t kind)
{
    const auto row = std::ranges::find(kOperations, kind, &Operation::kind);
    return row != std::end(kOperations) ? *row : kOtherRequest;
}

} // namespace co2
