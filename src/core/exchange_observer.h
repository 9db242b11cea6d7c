#pragma once
// Judges each exchange (one request and what came back for it) for itself, from the requests the
// send sequences write and the bytes the receive events take. It never changes what the window
// does with a reply; it only watches.
//
// An exchange stays open until the next request is written, or until its reply is complete and
// the line has been quiet for a while (settle), so that bytes trailing a complete reply still
// count against it. Bytes that come while no exchange is open are counted as late replies.

#include "core/frame.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace co2 {

using MonotonicTime = std::chrono::steady_clock::time_point;
using WallTime = std::chrono::system_clock::time_point;

enum class Verdict {
    valid,          // length, CRC, address and function as the request asks
    exception,      // a well-formed exception reply (function | 0x80)
    badCrc,         // complete, but the CRC does not fit
    shortReply,     // fewer bytes than the reply's layout needs
    trailing,       // a good reply followed by extra bytes
    mismatch,       // a good CRC, but another address or function
    wrongByteCount, // a good CRC, address and function, but not the byte count of the registers asked
    unanswered,     // nothing came before the next request
};
inline constexpr int kVerdictCount = 8;

// The replies that came but are no use, in the order the tools list them.
inline constexpr Verdict kBrokenVerdicts[] = {Verdict::badCrc, Verdict::shortReply, Verdict::trailing,
                                              Verdict::mismatch, Verdict::wrongByteCount};
bool isBroken(Verdict verdict);

struct Exchange {
    std::uint64_t number = 0; // 1 for the first request written
    std::int16_t kind = 0;    // CmdType of the request
    Frame request{};
    MonotonicTime sentAt{};
    WallTime sentWall{};
    std::vector<std::uint8_t> reply; // bytes taken by receive events, then those left unread
    // Request written -> the receive event that completed the reply; nothing when no event did.
    std::optional<std::chrono::nanoseconds> responseTime;
    Verdict verdict = Verdict::unanswered;

    // Time of the completing receive event (the request's time when there was none).
    MonotonicTime replyAt() const;
    WallTime replyWall() const;
};

// Length of a complete reply to `request` as far as the first bytes of `reply` tell: 5 for an
// exception, 8 for the echo of a single or multiple write (functions 5, 6, 15, 16), else
// 5 + byte count (byte 2). Nothing while those bytes have not come.
std::optional<std::size_t> expectedReplyLength(const Frame &request, std::span<const std::uint8_t> reply);
Verdict judgeReply(const Frame &request, std::span<const std::uint8_t> reply);
// The registers of a reply laid out as a read's: byte count in byte 2, then two bytes each, only
// those that came before the CRC. None in an exception or in the echo of a write, whose byte 2
// counts nothing.
std::vector<int> replyRegisters(const Frame &request, std::span<const std::uint8_t> reply);

class ExchangeObserver {
public:
    // quiet: how long after the completing bytes more may still trail the reply.
    explicit ExchangeObserver(std::chrono::milliseconds quiet = std::chrono::milliseconds(100));

    // A request went on the line after its send discarded `unread` (bytes that arrived for the
    // previous one without raising an event). Returns the exchange this closed, if one was open.
    std::optional<Exchange> requestWritten(std::int16_t kind, const Frame &frame,
                                           std::span<const std::uint8_t> unread, MonotonicTime at, WallTime wall);
    // A receive event took these bytes.
    void received(std::span<const std::uint8_t> bytes, MonotonicTime at);
    // When the open exchange's reply is complete: the time from which settle() may close it.
    std::optional<MonotonicTime> settleTime() const;
    // Closes the open exchange if its reply is complete and quiet since settleTime(). unread: the
    // bytes still waiting in the port's buffer; they stay there and are not counted again.
    std::optional<Exchange> settle(std::span<const std::uint8_t> unread, MonotonicTime now);

    std::uint64_t requests() const { return m_requests; }
    // Receive events and discarded bytes that came while no exchange was open.
    std::uint64_t lateReplies() const { return m_lateReplies; }
    void clearCounts(); // requests and late replies; an open exchange stays open

private:
    Exchange close(std::span<const std::uint8_t> unread);
    // The part of bytes from the port's buffer that no exchange has been judged with yet.
    std::span<const std::uint8_t> notYetJudged(std::span<const std::uint8_t> bytes);

    std::chrono::milliseconds m_quiet;
    std::optional<Exchange> m_open;
    MonotonicTime m_lastArrival{};
    std::size_t m_judgedUnread = 0; // leading buffered bytes a settled exchange already holds
    std::uint64_t m_requests = 0;
    std::uint64_t m_numbered = 0;
    std::uint64_t m_lateReplies = 0;
};

} // namespace co2
