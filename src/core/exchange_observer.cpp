#include "core/exchange_observer.h"

#include <algorithm>

namespace co2 {

namespace {

constexpr std::uint8_t kExceptionFlag = 0x80;
constexpr std::size_t kExceptionLength = 5;
constexpr std::size_t kWriteEchoLength = 8;

bool answersWithEcho(std::uint8_t function)
{
    return function == 5 || function == 6 || function == 15 || function == 16;
}

bool readsRegisters(std::uint8_t function)
{
    return function == 3 || function == 4;
}

} // namespace

bool isBroken(Verdict verdict)
{
    return std::ranges::find(kBrokenVerdicts, verdict) != std::end(kBrokenVerdicts);
}

MonotonicTime Exchange::replyAt() const
{
    return sentAt + std::chrono::duration_cast<MonotonicTime::duration>(responseTime.value_or(std::chrono::nanoseconds(0)));
}

WallTime Exchange::replyWall() const
{
    return sentWall + std::chrono::duration_cast<WallTime::duration>(responseTime.value_or(std::chrono::nanoseconds(0)));
}

std::optional<std::size_t> expectedReplyLength(const Frame &request, std::span<const std::uint8_t> reply)
{
    if (reply.size() < 2)
        return std::nullopt;
    if (reply[1] == (request[1] | kExceptionFlag))
        return kExceptionLength;
    if (answersWithEcho(request[1]))
        return kWriteEchoLength;
    if (reply.size() < 3)
        return std::nullopt;
    return 5 + std::size_t{reply[2]};
}

Verdict judgeReply(const Frame &request, std::span<const std::uint8_t> reply)
{
    if (reply.empty())
        return Verdict::unanswered;
    const auto length = expectedReplyLength(request, reply);
    if (!length || reply.size() < *length)
        return Verdict::shortReply;
    const auto frame = reply.first(*length);
    if (!hasValidCrc(frame))
        return Verdict::badCrc;
    const bool exception = frame[1] == (request[1] | kExceptionFlag);
    if (frame[0] != request[0] || (!exception && frame[1] != request[1]))
        return Verdict::mismatch;
    if (!exception && readsRegisters(request[1]) && frame[2] != 2 * request[5])
        return Verdict::wrongByteCount;
    if (reply.size() > *length)
        return Verdict::trailing;
    return exception ? Verdict::exception : Verdict::valid;
}

std::vector<int> replyRegisters(const Frame &request, std::span<const std::uint8_t> reply)
{
    constexpr std::size_t kFramingBytes = 5; // address, function, byte count; the CRC
    if (reply.size() < kFramingBytes || reply[1] != request[1] || answersWithEcho(request[1]))
        return {};
    const std::size_t count = std::min<std::size_t>(reply[2], reply.size() - kFramingBytes) / 2;
    std::vector<int> registers;
    for (std::size_t k = 0; k < count; ++k)
        registers.push_back(reply[3 + 2 * k] * 256 + reply[4 + 2 * k]);
    return registers;
}

ExchangeObserver::ExchangeObserver(std::chrono::milliseconds quiet) : m_quiet(quiet) {}

std::optional<Exchange> ExchangeObserver::requestWritten(std::int16_t kind, const Frame &frame,
                                                         std::span<const std::uint8_t> unread, MonotonicTime at,
                                                         WallTime wall)
{
    std::optional<Exchange> closed;
    if (m_open)
        closed = close(unread);
    else if (!notYetJudged(unread).empty())
        ++m_lateReplies;
    m_judgedUnread = 0;

    ++m_requests;
    m_open = Exchange{++m_numbered, kind, frame, at, wall, {}, std::nullopt, Verdict::unanswered};
    return closed;
}

void ExchangeObserver::received(std::span<const std::uint8_t> bytes, MonotonicTime at)
{
    const auto fresh = notYetJudged(bytes);
    m_judgedUnread = 0;
    if (fresh.empty())
        return;
    if (!m_open) {
        ++m_lateReplies;
        return;
    }
    Exchange &exchange = *m_open;
    exchange.reply.insert(exchange.reply.end(), fresh.begin(), fresh.end());
    m_lastArrival = at;
    if (!exchange.responseTime) {
        const auto length = expectedReplyLength(exchange.request, exchange.reply);
        if (length && exchange.reply.size() >= *length)
            exchange.responseTime = at - exchange.sentAt;
    }
}

std::optional<MonotonicTime> ExchangeObserver::settleTime() const
{
    if (!m_open || !m_open->responseTime)
        return std::nullopt;
    return m_lastArrival + m_quiet;
}

std::optional<Exchange> ExchangeObserver::settle(std::span<const std::uint8_t> unread, MonotonicTime now)
{
    const auto time = settleTime();
    if (!time || now < *time)
        return std::nullopt;
    Exchange closed = close(unread);
    m_judgedUnread = unread.size();
    return closed;
}

void ExchangeObserver::clearCounts()
{
    m_requests = m_open ? 1 : 0;
    m_lateReplies = 0;
}

Exchange ExchangeObserver::close(std::span<const std::uint8_t> unread)
{
    Exchange exchange = std::move(*m_open);
    m_open.reset();
    exchange.reply.insert(exchange.reply.end(), unread.begin(), unread.end());
    exchange.verdict = judgeReply(exchange.request, exchange.reply);
    return exchange;
}

std::span<const std::uint8_t> ExchangeObserver::notYetJudged(std::span<const std::uint8_t> bytes)
{
    return bytes.subspan(std::min(m_judgedUnread, bytes.size()));
}

} // namespace co2
