/*
 * Follows one open exchange at a time and hands back those that close. Bytes from sends, receive
 * events and looks first pass notSeen, which drops what an earlier look took in; take then adds
 * them to m_open, opening an unasked exchange when there is none, and close judges a request's
 * exchange and moves it out. The judging functions need no observer: expectedReplyLength finds
 * where a reply ends, and judgeReply checks it. Times come from the caller, so nothing closes by
 * itself: watch has to be called when nextWatch says.
 */
#include "core/exchange_observer.h"

#include <algorithm>
#include <cmath>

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
    return sentAt
        + std::chrono::duration_cast<MonotonicTime::duration>(responseTime.value_or(std::chrono::nanoseconds(0)));
}

WallTime Exchange::replyWall() const
{
    return sentWall
        + std::chrono::duration_cast<WallTime::duration>(responseTime.value_or(std::chrono::nanoseconds(0)));
}

std::optional<std::size_t> expectedReplyLength(const Frame &request, std::span<const std::uint8_t> reply)
{
    if (reply.size() < 2)
        return std::nullopt;
    // The exception test comes before the echo test, since a refused write answers with 5 bytes,
    // not 8: function 6 comes back as 0x86.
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
    // The CRC is checked before any field is compared, so a damaged address byte counts as badCrc,
    // not mismatch. Bytes past the expected length stay out of it.
    if (!hasValidCrc(frame))
        return Verdict::badCrc;
    const bool exception = frame[1] == (request[1] | kExceptionFlag);
    if (frame[0] != request[0] || (!exception && frame[1] != request[1]))
        return Verdict::mismatch;
    if (!exception && readsRegisters(request[1]) && frame[2] != 2 * request[5])
        return Verdict::wrongByteCount;
    // Tested last, so extra bytes do not hide a fault in the reply itself; an exception with extra
    // bytes is trailing too.
    if (reply.size() > *length)
        return Verdict::trailing;
    return exception ? Verdict::exception : Verdict::valid;
}

Exchange judgedExchange(std::int16_t kind, const Frame &request, std::span<const std::uint8_t> reply,
                        std::optional<std::chrono::nanoseconds> responseTime)
{
    Exchange exchange;
    exchange.kind = kind;
    exchange.request = request;
    exchange.reply.assign(reply.begin(), reply.end());
    exchange.responseTime = responseTime;
    exchange.verdict = judgeReply(request, reply);
    return exchange;
}

int trailingQuietMs(std::int32_t baud)
{
    // At 9600 baud 77000 / 9600 is 8.02, so 9 ms; at 115200 it is 0.67, rounded up to 1 and raised
    // to 2.
    return std::max(2, int(std::ceil(7.0 * 11.0 * 1000.0 / double(baud))));
}

std::vector<int> replyRegisters(const Frame &request, std::span<const std::uint8_t> reply)
{
    constexpr std::size_t kFramingBytes = 5; // address, function, byte count; the CRC
    if (reply.size() < kFramingBytes || reply[1] != request[1] || answersWithEcho(request[1]))
        return {};
    // A cut reply gives its whole registers only: byte count 4 in a reply of 8 bytes leaves min(4,
    // 3) / 2 = 1.
    const std::size_t count = std::min<std::size_t>(reply[2], reply.size() - kFramingBytes) / 2;
    std::vector<int> registers;
    for (std::size_t k = 0; k < count; ++k)
        registers.push_back(reply[3 + 2 * k] * 256 + reply[4 + 2 * k]);
    return registers;
}

// A bound of 0 would leave take no room, so its loop would never use up the bytes; hence at least
// 1.
ExchangeObserver::ExchangeObserver(std::chrono::milliseconds quiet, std::size_t maxBytes)
    : m_quiet(quiet), m_maxBytes(std::max<std::size_t>(maxBytes, 1))
{
}

std::vector<Exchange> ExchangeObserver::requestWritten(std::int16_t kind, const Frame &frame,
                                                       std::span<const std::uint8_t> unread, MonotonicTime at,
                                                       WallTime wall)
{
    std::vector<Exchange> closed;
    // Leftover bytes belong to what was open before, so they are taken in before the new request
    // replaces it.
    take(notSeen(unread), at, wall, false, closed);
    m_seen = 0; // the send discarded the buffer
    if (m_open)
        close(closed);

    ++m_requests;
    m_open = Exchange{++m_numbered, kind, frame, at, wall, {}, std::nullopt, Verdict::unanswered};
    m_lastLook = at;
    return closed;
}

std::vector<Exchange> ExchangeObserver::received(std::span<const std::uint8_t> bytes, MonotonicTime at, WallTime wall)
{
    std::vector<Exchange> closed;
    take(notSeen(bytes), at, wall, true, closed);
    m_seen = 0; // the event took the buffer
    return closed;
}

std::vector<Exchange> ExchangeObserver::watch(std::span<const std::uint8_t> buffered, MonotonicTime now, WallTime wall)
{
    std::vector<Exchange> closed;
    const auto settle = settleTime();
    // Decided before take, because new bytes move m_lastArrival and would put the settling off.
    const bool due = settle && now >= *settle;
    take(notSeen(buffered), now, wall, true, closed);
    m_lastLook = now;
    // Unless the bound closed it already, what was due settles with the bytes found now.
    if (due && closed.empty())
        close(closed);
    return closed;
}

std::vector<Exchange> ExchangeObserver::finish(std::span<const std::uint8_t> buffered, MonotonicTime now, WallTime wall)
{
    std::vector<Exchange> closed;
    take(notSeen(buffered), now, wall, true, closed);
    if (m_open)
        close(closed);
    return closed;
}

std::optional<MonotonicTime> ExchangeObserver::nextWatch() const
{
    if (!m_open)
        return std::nullopt;
    const auto settle = settleTime();
    if (!m_open->asked() || m_open->responseTime)
        return settle;
    const MonotonicTime look = m_lastLook + kLookInterval;
    if (settle)
        return std::min(*settle, look);
    // With no byte yet, looks stop 1000 ms after the request; the exchange stays open for a later
    // event or request.
    if (look > m_open->sentAt + kReplyWait)
        return std::nullopt;
    return look;
}

void ExchangeObserver::clearCounts()
{
    // A request still open keeps counting, so its exchange does not close against a count of 0.
    m_requests = m_open && m_open->asked() ? 1 : 0;
    m_lateReplies = 0;
}

void ExchangeObserver::take(std::span<const std::uint8_t> bytes, MonotonicTime at, WallTime wall, bool timed,
                            std::vector<Exchange> &closed)
{
    while (!bytes.empty()) {
        if (!m_open) {
            ++m_lateReplies;
            m_open = Exchange{0, 0, {}, at, wall, {}, std::nullopt, Verdict::unasked};
        }
        Exchange &exchange = *m_open;
        // At least 1 here, because an exchange that reaches the bound is closed at once below.
        const std::size_t room = m_maxBytes - exchange.reply.size();
        const auto part = bytes.first(std::min(room, bytes.size()));
        bytes = bytes.subspan(part.size());
        exchange.reply.insert(exchange.reply.end(), part.begin(), part.end());
        m_lastArrival = at;
        if (timed && exchange.asked() && !exchange.responseTime) {
            const auto length = expectedReplyLength(exchange.request, exchange.reply);
            if (length && exchange.reply.size() >= *length)
                exchange.responseTime = at - exchange.sentAt;
        }
        // Bytes left over go round again into a new unasked exchange, which raises m_lateReplies.
        if (exchange.reply.size() == m_maxBytes)
            close(closed, true);
    }
}

void ExchangeObserver::close(std::vector<Exchange> &closed, bool busy)
{
    Exchange exchange = std::move(*m_open);
    m_open.reset();
    // asked() reads the verdict, so an unasked exchange keeps its own, even at the bound.
    if (exchange.asked())
        exchange.verdict = busy ? Verdict::lineBusy : judgeReply(exchange.request, exchange.reply);
    closed.push_back(std::move(exchange));
}

std::span<const std::uint8_t> ExchangeObserver::notSeen(std::span<const std::uint8_t> buffered)
{
    // A buffer shorter than what was seen of it has been emptied since (the port reopened).
    const std::size_t seen = m_seen <= buffered.size() ? m_seen : 0;
    m_seen = buffered.size();
    return buffered.subspan(seen);
}

std::optional<MonotonicTime> ExchangeObserver::settleTime() const
{
    // An open request with no bytes has no settle time: silence alone does not close it.
    if (!m_open || m_open->reply.empty())
        return std::nullopt;
    return m_lastArrival + m_quiet;
}

} // namespace co2
