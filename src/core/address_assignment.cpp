/*
 * Moves one sensor to its target address, one exchange at a time. next() turns the current step
 * into a request and changes nothing; take() judges the exchange that came back and chooses the
 * following step. The caller alternates the two until next() returns nothing, when the outcome and
 * reason hold the result. Both ways of finding the sensor meet in found(), which prepares the
 * change request that the write step sends later.
 */
#include "core/address_assignment.h"

#include "core/address.h"
#include "core/convert.h"
#include "core/texts.h"

namespace co2 {

namespace {

std::string numberText(int value)
{
    return std::to_string(value);
}

} // namespace

AddressAssignment::AddressAssignment(AddressTarget target, std::uint8_t defaultAddress, std::set<std::uint8_t> given)
    : m_target(std::move(target)), m_defaultAddress(defaultAddress), m_given(std::move(given))
{
}

std::optional<Request> AddressAssignment::next()
{
    switch (m_step) {
    case Step::findAtDefault: return readingRequest(m_defaultAddress);
    case Step::findByAddressRead: return addressReadRequest();
    case Step::checkTarget: return readingRequest(m_target.address);
    case Step::write: return m_change;
    case Step::readBack: return readingRequest(m_target.address);
    // std::get throws on a refusal, so the target must be an address that
    // deviceInformationRequest() accepts.
    case Step::readText: return std::get<Request>(deviceInformationRequest(numberText(m_target.address)));
    case Step::finished: return std::nullopt;
    }
    return std::nullopt;
}

void AddressAssignment::take(const Exchange &exchange)
{
    const bool valid = exchange.verdict == Verdict::valid;
    switch (m_step) {
    case Step::findAtDefault:
        if (valid)
            found(m_defaultAddress);
        else
            m_step = Step::findByAddressRead;
        return;
    case Step::findByAddressRead:
        // The address sits in byte 3, so even a valid reply must have at least four bytes before
        // it is read.
        if (valid && exchange.reply.size() > 3)
            found(exchange.reply[3]);
        else
            end(AddressOutcome::refused, text::kNoSensorFound);
        return;
    case Step::checkTarget:
        // Anything at all, even a broken reply, means something is there.
        if (!exchange.reply.empty())
            end(AddressOutcome::refused, fillIn(text::kTargetAnswers, {numberText(m_target.address)}));
        else
            m_step = Step::write;
        return;
    case Step::write:
        m_written = true;
        if (valid)
            m_step = Step::readBack;
        else
            end(AddressOutcome::failed, fillIn(text::kAddressWriteFailed, {exchangeFailure(exchange)}));
        return;
    case Step::readBack:
        if (valid)
            m_step = Step::readText;
        else
            end(AddressOutcome::failed,
                fillIn(text::kAddressReadBackFailed, {numberText(m_target.address), exchangeFailure(exchange)}));
        return;
    case Step::readText:
        // A valid reply that deviceTextBytes() cannot decode ends as failed too, although the
        // address is written and read back by now.
        m_deviceText = valid ? deviceTextBytes(exchange.reply) : std::nullopt;
        if (m_deviceText)
            end(AddressOutcome::done);
        else
            end(AddressOutcome::failed, fillIn(text::kDeviceTextReadFailed, {exchangeFailure(exchange)}));
        return;
    case Step::finished: return;
    }
}

void AddressAssignment::found(int address)
{
    m_present = address;
    // Built before the tests below but kept only when they all pass, so m_change is filled
    // whenever the write step is reached.
    const RequestOrRefusal change = addressChangeRequest(numberText(address), numberText(m_target.address));
    // A sensor already at its target is refused as well: with target 12 and a sensor found at 12,
    // the run ends here without a write.
    if (address == m_target.address)
        end(AddressOutcome::refused, fillIn(text::kTargetAnswers, {numberText(address)}));
    else if (m_given.contains(static_cast<std::uint8_t>(address)))
        end(AddressOutcome::refused, fillIn(text::kSensorAlreadyGiven, {numberText(address)}));
    else if (const auto *refusal = std::get_if<Refusal>(&change))
        end(AddressOutcome::refused, refusal->message);
    else {
        m_change = std::get<Request>(change);
        m_step = Step::checkTarget;
    }
}

void AddressAssignment::end(AddressOutcome outcome, std::string reason)
{
    m_outcome = outcome;
    m_reason = std::move(reason);
    m_step = Step::finished;
}

} // namespace co2
