#pragma once
// Judges each exchange (one request and what came back for it) for itself, from the requests the
// send sequences write, the bytes the receive events take and the bytes it finds waiting in the
// port's buffer when it looks there (watch). It never changes what the window does with a reply;
// it only watches.
//
// An exchange stays open until the next request is written, or until the line has been quiet for
// a while (settle) after its last byte, so that bytes trailing a complete reply still count
// against it, and a reply shorter than the window's receive threshold (an exception, a wrong
// byte count, half a reply) is judged without waiting for the next request. Its response time is
// taken when its reply is complete as MODBUS RTU lays it out (see expectedReplyLength). An
// exchange holds at most a bound of bytes: a line that never falls quiet closes it as lineBusy.
// Bytes that come while no request is open are gathered the same way into exchanges of their own
// without a request (unasked), and counted as late replies.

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
    valid, // length, CRC, address and function as the request asks
    exception, // a well-formed exception reply (function | 0x80)
    badCrc, // complete, but the CRC does not fit
    shortReply, // fewer bytes than the reply's layout needs
    trailing, // a good reply followed by extra bytes
    mismatch, // a good CRC, but another address or function
    wrongByteCount, // a good CRC, address and function, but not the byte count of the registers asked
    lineBusy, // more bytes than any reply holds came without the line falling quiet
    unanswered, // nothing came before the next request
    // Not a request's: bytes that came while no request was open (a late reply, another master's
    // traffic). Counted as late replies, apart from the requests' verdicts.
    unasked,
};
// The verdicts a request's exchange can have: all but unasked.
inline constexpr int kVerdictCount = 9;

// The replies that came but are no use, in the order the tools list them.
inline constexpr Verdict kBrokenVerdicts[] = {Verdict::badCrc,   Verdict::shortReply,     Verdict::trailing,
                                              Verdict::mismatch, Verdict::wrongByteCount, Verdict::lineBusy};
bool isBroken(Verdict verdict);

struct Exchange {
    std::uint64_t number = 0; // 1 for the first request written; 0 for unasked bytes
    std::int16_t kind = 0; // CmdType of the request
    Frame request{}; // all zero for unasked bytes
    MonotonicTime sentAt{}; // for unasked bytes: when the first of them was seen
    WallTime sentWall{};
    std::vector<std::uint8_t> reply; // in the order they came, at most the observer's bound
    // Request written -> the receive event or look that completed the reply; nothing when the
    // reply was not complete, or was found only when the next request discarded it.
    std::optional<std::chrono::nanoseconds> responseTime;
    Verdict verdict = Verdict::unanswered;

    bool asked() const { return verdict != Verdict::unasked; }
    // Time of the completing receive event (the request's time when there was none).
    MonotonicTime replyAt() const;
    // Wall-clock time of the completing receive event (the request's time when there was none).
    WallTime replyWall() const;
};

// Length of a complete reply to `request` as far as the first bytes of `reply` tell: 5 for an
// exception, 8 for the echo of a single or multiple write (functions 5, 6, 15, 16), else
// 5 + byte count (byte 2). Nothing while those bytes have not come.
std::optional<std::size_t> expectedReplyLength(const Frame &request, std::span<const std::uint8_t> reply);
Verdict judgeReply(const Frame &request, std::span<const std::uint8_t> reply);
// A request's exchange once it is over, judged: reply the bytes that came for it, responseTime
// when they completed a reply. Its number and times are the caller's to set.
Exchange judgedExchange(std::int16_t kind, const Frame &request, std::span<const std::uint8_t> reply,
                        std::optional<std::chrono::nanoseconds> responseTime);
// How long a line of the tools' own stays quiet after a complete reply before its exchange is
// judged, so that bytes trailing it count: the two 3.5-character silences of the rate (11 bits a
// character), 2 ms at least.
int trailingQuietMs(std::int32_t baud);
// The registers of a reply laid out as a read's: byte count in byte 2, then two bytes each, only
// those that came before the CRC. None in an exception or in the echo of a write, whose byte 2
// counts nothing.
std::vector<int> replyRegisters(const Frame &request, std::span<const std::uint8_t> reply);

class ExchangeObserver {
public:
    // The most bytes one exchange holds: the longest reply a byte count declares (5 + 255) and as
    // much again trailing it.
    static constexpr std::size_t kMaxBytes = 520;
    // While a reply is not complete, how often watch() wants to look at the port's buffer, and for
    // how long after the request while nothing has come.
    static constexpr std::chrono::milliseconds kLookInterval{10};
    static constexpr std::chrono::milliseconds kReplyWait{1000};

    // quiet: how long the line stays quiet after an exchange's last byte before it closes.
    explicit ExchangeObserver(std::chrono::milliseconds quiet = std::chrono::milliseconds(100),
                              std::size_t maxBytes = kMaxBytes);

    // Every call below returns the exchanges it closed, in the order they closed. `buffered` and
    // `unread` are the port's whole buffer as it is at the call; the observer takes in only the
    // bytes it has not seen there before.

    // A request went on the line after its send discarded `unread` (bytes that arrived without
    // raising a receive event; they count for what was open, untimed).
    std::vector<Exchange> requestWritten(std::int16_t kind, const Frame &frame, std::span<const std::uint8_t> unread,
                                         MonotonicTime at, WallTime wall);
    // A receive event took these bytes, the whole buffer.
    std::vector<Exchange> received(std::span<const std::uint8_t> bytes, MonotonicTime at, WallTime wall);
    // A look at the port's buffer, which stays as it is: new bytes came by `now`. Closes what is
    // open once it is due to settle (see nextWatch), with the new bytes found then.
    std::vector<Exchange> watch(std::span<const std::uint8_t> buffered, MonotonicTime now, WallTime wall);
    // Closes whatever is open now, with what it holds and the new bytes (the end of a session).
    std::vector<Exchange> finish(std::span<const std::uint8_t> buffered, MonotonicTime now, WallTime wall);

    // When watch() should look next: the open exchange's settle time, and every kLookInterval
    // before that while its reply is not complete (for kReplyWait while nothing has come).
    // Nothing when nothing is open or no look is due.
    std::optional<MonotonicTime> nextWatch() const;

    std::uint64_t requests() const { return m_requests; }
    // The unasked exchanges, counted as their first byte comes.
    std::uint64_t lateReplies() const { return m_lateReplies; }
    void clearCounts(); // requests and late replies; an open exchange stays open

private:
    // Bytes that came by `at` (timed: their arrival sets the times) go to the open exchange, or
    // to a new unasked one; each one that reaches the bound closes.
    void take(std::span<const std::uint8_t> bytes, MonotonicTime at, WallTime wall, bool timed,
              std::vector<Exchange> &closed);
    void close(std::vector<Exchange> &closed, bool busy = false);
    // The part of the port's buffer not seen before; from now on all of it counts as seen.
    std::span<const std::uint8_t> notSeen(std::span<const std::uint8_t> buffered);
    std::optional<MonotonicTime> settleTime() const;

    std::chrono::milliseconds m_quiet;
    std::size_t m_maxBytes;
    std::optional<Exchange> m_open;
    MonotonicTime m_lastArrival{};
    MonotonicTime m_lastLook{};
    std::size_t m_seen = 0; // leading bytes of the port's buffer already taken in
    std::uint64_t m_requests = 0;
    std::uint64_t m_numbered = 0;
    std::uint64_t m_lateReplies = 0;
};

} // namespace co2
