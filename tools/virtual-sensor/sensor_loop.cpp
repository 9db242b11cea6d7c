/*
 * A single-threaded loop plays the devices of a bus on a line. Bytes read go through a frame
 * scanner, the bus answers a completed frame at once, and the answer waits in a queue where each
 * byte has its own due time. A pass reads the line, applies control commands, checks for silence
 * and then writes what is due. The wait before it ends at the earliest of the next due byte, the
 * end of a frame silence and the next one-second tick.
 */
#include "sensor_loop.h"

#include "core/frame.h"
#include "frame_scanner.h"
#include "sensor_log.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <deque>
#include <iostream>
#include <poll.h>
#include <unistd.h>

namespace co2::sensor {

namespace {

using Clock = std::chrono::steady_clock;

volatile std::sig_atomic_t stopRequested = 0;

void onStopSignal(int)
{
    stopRequested = 1;
}

struct ScheduledByte {
    Clock::time_point at;
    std::uint8_t byte;
};

// The parts are folded into ms since midnight: 13:05:07.250 gives ((13 * 60 + 5) * 60 + 7) * 1000
// + 250 = 47107250.
std::string wallClockTime()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    return timeOfDayText(((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 1000 + static_cast<int>(millis));
}

void logLine(const std::string &text)
{
    // The flush of std::endl lets a reader on a pipe see the line at once.
    std::cout << wallClockTime() << ' ' << text << std::endl;
}

// A deadline already past gives zero, since ppoll rejects a negative timeout; 1.25 s becomes {1,
// 250000000}.
timespec untilDeadline(Clock::time_point deadline)
{
    const auto wait = std::max(Clock::duration::zero(), deadline - Clock::now());
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(wait).count();
    return {static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
}

// The bus and its line: frames in, paced bytes out.
class Exchange {
public:
    Exchange(SensorBus &bus, const LineTiming &timing) : bus_(bus), timing_(timing) { }

    // When paced, inboundEnd_ estimates when the last byte would have arrived, counting on from
    // the earlier estimate if that is still ahead. At 1 ms a character, 8 bytes read at 0 ms and 4
    // more at 2 ms end at 12 ms.
    void received(std::span<const std::uint8_t> bytes, Clock::time_point now)
    {
        // A pty delivers at once what a real line carries one character time a byte.
        inboundEnd_ = timing_.paced
            ? std::max(inboundEnd_, now) + timing_.characterTime() * static_cast<long>(bytes.size())
            : now;
        for (const Bytes &frame : scanner_.feed(bytes)) {
            logDiscarded();
            answer(frame, now);
        }
    }

    // Must run after the pending input was read: new bytes move the deadline on, and testing it
    // first could cut a frame in two.
    void checkSilence(Clock::time_point now)
    {
        if (scanner_.hasPending() && now >= silenceDeadline()) {
            scanner_.endOfSilence();
            logDiscarded();
        }
    }

    Clock::time_point nextDeadline(Clock::time_point fallback) const
    {
        Clock::time_point deadline = fallback;
        // The front is the earliest byte because answer() leaves the queue sorted; writeDue()
        // relies on the same order.
        if (!outgoing_.empty())
            deadline = std::min(deadline, outgoing_.front().at);
        if (scanner_.hasPending())
            deadline = std::min(deadline, silenceDeadline());
        return deadline;
    }

    // Writes every byte that is due; false when the line refused them for good.
    bool writeDue(int fd, Clock::time_point now)
    {
        Bytes due;
        for (auto it = outgoing_.begin(); it != outgoing_.end() && it->at <= now; ++it)
            due.push_back(it->byte);
        if (due.empty())
            return true;
        const ssize_t written = ::write(fd, due.data(), due.size());
        if (written < 0)
            return errno == EAGAIN || errno == EINTR;
        // After a partial write the rest stays in front and is still due, so the next pass tries
        // it again: of 8 bytes with 5 taken, 3 remain.
        outgoing_.erase(outgoing_.begin(), outgoing_.begin() + written);
        return true;
    }

private:
    Clock::time_point silenceDeadline() const { return inboundEnd_ + timing_.frameSilence(); }

    void logDiscarded()
    {
        const Bytes discarded = scanner_.takeDiscarded();
        if (!discarded.empty())
            logLine("ignored " + hexText(discarded));
    }

    void answer(const Bytes &request, Clock::time_point now)
    {
        const BusTransmission sent = bus_.answer(request);
        const Transmission &out = sent.transmission;
        // The echo is due immediately, without pacing, even when the reply is paced.
        for (const std::uint8_t b : out.echo)
            outgoing_.push_back({now, b});
        if (!out.reply.empty()) {
            const auto extra = std::chrono::milliseconds(out.extraDelayMs);
            const auto pause = std::chrono::milliseconds(out.splitPauseMs);
            // The request's end is seen after a frame silence; the reply follows a further
            // turnaround silence and the sensor's response delay.
            const Clock::time_point first = timing_.paced
                ? std::max(inboundEnd_ + 2 * timing_.frameSilence() + std::chrono::milliseconds(sent.responseDelayMs),
                           outboundEnd_)
                    + extra
                : now + extra;
            // With 1 ms a character, a 4 ms frame silence, a 10 ms response delay and a request
            // ending at 8 ms, first is 8 + 2 * 4 + 10 = 26 ms, unless an earlier reply ends later.
            // The bytes are then due at 27, 28, 29 ms; with splitAt 2 and a 50 ms pause, the third
            // moves to 79 ms.
            const auto step = timing_.paced ? timing_.characterTime() : std::chrono::nanoseconds::zero();
            for (std::size_t k = 0; k < out.reply.size(); ++k) {
                const bool afterSplit = out.splitAt > 0 && k >= out.splitAt;
                // A byte is on the far side once its last bit has gone out.
                outgoing_.push_back(
                    {first + step * static_cast<long>(k + 1) + (afterSplit ? pause : Clock::duration::zero()),
                     out.reply[k]});
            }
            // Taken before the sort, while the back of the queue is still this reply's last byte.
            outboundEnd_ = outgoing_.back().at;
        }
        // An echo can be due before reply bytes queued earlier. The sort has to be stable because
        // unpaced bytes share one due time and must keep their order.
        std::stable_sort(outgoing_.begin(), outgoing_.end(),
                         [](const ScheduledByte &a, const ScheduledByte &b) { return a.at < b.at; });
        // Logged when the reply is queued, so the line appears before the reply is written.
        logLine(exchangeText(request, out.reply, out.faults, sent.answeredBy));
    }

    SensorBus &bus_;
    const LineTiming &timing_;
    FrameScanner scanner_;
    std::deque<ScheduledByte> outgoing_;
    Clock::time_point inboundEnd_{};
    Clock::time_point outboundEnd_{};
};

void applyControl(ControlChannel &control, SensorBus &bus)
{
    for (const std::string &command : control.takeLines()) {
        const auto ppm = parseGasCommand(command);
        if (ppm)
            bus.setGas(*ppm);
        logLine((ppm ? "control " : "control refused ") + command);
    }
}

} // namespace

int runSensor(const SerialLine &line, SensorBus &bus, const LineTiming &timing, ControlChannel *control)
{
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP); // the terminal that started the sensor was closed
    sigset_t waitMask;
    // Stop signals are blocked except while waiting, so that a stop is never missed between checks.
    sigprocmask(SIG_BLOCK, &stopSignals, &waitMask);
    // waitMask starts as the caller's mask; removing the three signals lets them in during ppoll
    // even if the caller had them blocked.
    sigdelset(&waitMask, SIGINT);
    sigdelset(&waitMask, SIGTERM);
    sigdelset(&waitMask, SIGHUP);
    struct sigaction action { };
    action.sa_handler = onStopSignal;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);

    Exchange exchange(bus, timing);
    Clock::time_point nextSecond = Clock::now() + std::chrono::seconds(1);
    std::uint8_t buffer[256];
    while (!stopRequested) {
        pollfd fds[2] = {{line.fd(), POLLIN, 0}, {control ? control->fd() : -1, POLLIN, 0}};
        pollfd &pfd = fds[0];
        const timespec timeout = untilDeadline(exchange.nextDeadline(nextSecond));
        if (ppoll(fds, control ? 2 : 1, &timeout, &waitMask) < 0) {
            // A stop signal ends the wait here, and the loop condition then sees the flag.
            if (errno == EINTR)
                continue;
            logLine(std::string("stopped: poll failed: ") + std::strerror(errno));
            return 1;
        }
        if (pfd.revents & POLLIN) {
            // Reads until nothing is left, which needs a non-blocking descriptor; otherwise the
            // last read would hang and hold up due replies.
            for (;;) {
                const ssize_t n = ::read(line.fd(), buffer, sizeof buffer);
                if (n > 0) {
                    const std::span<const std::uint8_t> bytes(buffer, static_cast<std::size_t>(n));
                    // Sent at another speed, they would reach a real sensor garbled: it answers none.
                    if (const long lineBaud = line.baud(); lineBaud != timing.baud)
                        logLine("ignored " + hexText(bytes) + " | line at " + std::to_string(lineBaud) + " baud");
                    else
                        exchange.received(bytes, Clock::now());
                    continue;
                }
                if (n < 0 && (errno == EAGAIN || errno == EINTR))
                    break;
                // Reached on end of file as well as on a read error other than the two above.
                logLine("stopped: the line closed");
                return 1;
            }
        } else if (pfd.revents & (POLLHUP | POLLERR | POLLNVAL)) {
            logLine("stopped: the line closed");
            return 1;
        }
        if (control && (fds[1].revents & POLLIN))
            applyControl(*control, bus);
        // Taken after the reads, so that an echo queued in this pass is already due and goes out
        // now.
        const Clock::time_point now = Clock::now();
        exchange.checkSilence(now);
        if (!exchange.writeDue(line.fd(), now)) {
            logLine(std::string("stopped: write failed: ") + std::strerror(errno));
            return 1;
        }
        if (now >= nextSecond) {
            bus.advanceOneSecond();
            // Stepping from the planned time keeps the ticks from drifting. After a stall of
            // several seconds the following passes do not wait, and make up one tick each.
            nextSecond += std::chrono::seconds(1);
        }
    }
    logLine("stopped");
    return 0;
}

} // namespace co2::sensor
