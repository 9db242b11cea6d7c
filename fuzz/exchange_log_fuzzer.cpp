// The path of the line's bytes through the tools that watch the exchanges, in pure core code:
// requests and bytes in any split and at any time into the exchange observer, as the window's
// receive events, the sends' discards and the monitor's looks at the port's buffer hand them in;
// each closed exchange into the link quality, its session log row and the trend store. What must
// hold: every byte that came is in exactly one closed exchange, in the order it came; every
// request is closed exactly once, in order; an exchange holds at most the bound and has the
// verdict its bytes give; the late replies are the unasked exchanges; every row has the header's
// field count; the store stays within its limits.
//
// Input: [bound selector] then steps, each [op] [operands...] (see the switch below); the input
// ends with finish().

#include "expect.h"

#include "core/exchange_observer.h"
#include "core/exchange_values.h"
#include "core/link_quality.h"
#include "core/request.h"
#include "core/session_log_format.h"
#include "core/trend_statistics.h"
#include "core/trend_store.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

using namespace co2;

namespace {

#define EXPECT(condition) CO2_FUZZ_EXPECT("exchange log", condition, input)

constexpr std::int16_t kKinds[] = {NoRequest,      MeasurementQuery, ParameterRead,
                                   ParameterWrite, AddressRequest,   DeviceInformation};

class Input {
public:
    Input(const std::uint8_t *data, std::size_t size) : m_data(data), m_size(size) { }
    bool empty() const { return m_at >= m_size; }
    std::uint8_t next() { return m_at < m_size ? m_data[m_at++] : 0; }
    std::span<const std::uint8_t> take(std::size_t count)
    {
        const std::size_t n = std::min(count, m_size - std::min(m_at, m_size));
        const std::span<const std::uint8_t> bytes(m_data + m_at, n);
        m_at += n;
        return bytes;
    }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

// The fields of a CSV row as RFC 4180 reads them; nothing when its quoting is broken or a line
// end stands outside quotes.
std::optional<std::vector<std::string>> csvFields(std::string_view row)
{
    if (row.size() < 2 || row.substr(row.size() - 2) != "\r\n")
        return std::nullopt;
    row.remove_suffix(2);
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < row.size(); ++i) {
        const char c = row[i];
        if (quoted) {
            if (c != '"')
                fields.back() += c;
            else if (i + 1 < row.size() && row[i + 1] == '"')
                fields.back() += row[++i];
            else
                quoted = false;
        } else if (c == '"' && fields.back().empty()) {
            quoted = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else if (c == '\r' || c == '\n' || c == '"') {
            return std::nullopt;
        } else {
            fields.back() += c;
        }
    }
    if (quoted)
        return std::nullopt;
    return fields;
}

std::string valueText(const Exchange &exchange)
{
    const DecodedValue value = decodedValue(exchange);
    if (const auto *text = std::get_if<std::string>(&value))
        return *text;
    if (const auto *bytes = std::get_if<DeviceTextBytes>(&value))
        return std::string(bytes->begin(), bytes->end()); // any bytes, quotes and line ends too
    return {};
}

struct Run {
    std::string_view input;
    std::size_t bound;
    ExchangeObserver observer;
    LinkQuality quality;
    // Small limits, so that runs reach the reduction to buckets and their merging.
    TrendStore store{TrendStore::Limits{std::chrono::milliseconds(2000), 16, std::chrono::milliseconds(200), 8}};
    std::vector<std::uint8_t> buffer; // the port's buffer
    std::vector<std::uint8_t> arrived; // every byte that came, in order
    std::vector<std::uint8_t> judged; // the bytes of the closed exchanges, in the order they closed
    std::vector<Frame> requests;
    std::uint64_t closedRequests = 0, unasked = 0;
    MonotonicTime now{};
    std::size_t headerFields = csvFields(sessionLogHeader())->size();

    Run(std::string_view data, std::size_t maxBytes)
        : input(data), bound(maxBytes), observer(std::chrono::milliseconds(100), maxBytes)
    {
    }

    WallTime wall() const { return WallTime(std::chrono::duration_cast<WallTime::duration>(now.time_since_epoch())); }

    void check(const std::vector<Exchange> &closed)
    {
        for (const Exchange &exchange : closed) {
            EXPECT(exchange.reply.size() <= bound);
            judged.insert(judged.end(), exchange.reply.begin(), exchange.reply.end());
            if (exchange.asked()) {
                ++closedRequests;
                EXPECT(exchange.number == closedRequests);
                EXPECT(exchange.request == requests.at(exchange.number - 1));
                if (exchange.verdict == Verdict::lineBusy)
                    EXPECT(exchange.reply.size() == bound);
                else
                    EXPECT(exchange.verdict == judgeReply(exchange.request, exchange.reply));
                if (exchange.responseTime) {
                    EXPECT(exchange.responseTime->count() >= 0);
                    const auto length = expectedReplyLength(exchange.request, exchange.reply);
                    EXPECT(length && *length <= exchange.reply.size());
                }
            } else {
                ++unasked;
                EXPECT(exchange.number == 0 && !exchange.responseTime && !exchange.reply.empty());
            }
            quality.add(exchange);

            const std::string row = sessionLogRow(exchange, {}, -5, valueText(exchange));
            const auto fields = csvFields(row);
            EXPECT(fields && fields->size() == headerFields);
            EXPECT(fields->at(5) == verdictText(exchange.verdict));
            EXPECT(exchange.asked() || (fields->at(2).empty() && fields->at(3).empty()));

            if (const auto ppm = co2Reading(exchange)) {
                EXPECT(*ppm >= 0 && *ppm <= 65535);
                store.add(millisecondsOf(exchange.replyAt()), millisecondsOf(exchange.replyWall()), *ppm);
            }
        }
        EXPECT(observer.lateReplies() >= unasked);
    }

    void arrive(std::span<const std::uint8_t> bytes)
    {
        buffer.insert(buffer.end(), bytes.begin(), bytes.end());
        arrived.insert(arrived.end(), bytes.begin(), bytes.end());
    }

    // A reply laid out for the last request (or for none), its CRC appended: a read's with
    // `count` data bytes, an exception or a write's echo.
    void arriveReply(std::uint8_t shape, std::uint8_t count)
    {
        const Frame request = requests.empty() ? Frame{1, 3} : requests.back();
        std::vector<std::uint8_t> reply{request[0], request[1]};
        if (shape % 3 == 0) {
            reply.push_back(count);
            for (std::uint8_t k = 0; k < count; ++k)
                reply.push_back(static_cast<std::uint8_t>(k * 37));
        } else if (shape % 3 == 1) {
            reply[1] |= 0x80;
            reply.push_back(count);
        } else {
            reply.assign(request.begin(), request.begin() + 6);
        }
        const std::uint16_t crc = crc16Modbus(reply);
        reply.push_back(static_cast<std::uint8_t>(crc & 0xFF));
        reply.push_back(static_cast<std::uint8_t>(crc >> 8));
        arrive(reply);
    }

    void checkStore() const
    {
        EXPECT(store.recent().size() <= 16 && store.older().size() <= 8);
        EXPECT(std::ranges::is_sorted(store.recent(), {}, &TrendSample::ms));
        if (const auto statistics = spanStatistics(store, std::numeric_limits<std::int64_t>::min())) {
            EXPECT(statistics->min <= statistics->max);
            EXPECT(statistics->mean >= statistics->min - 1e-6 && statistics->mean <= statistics->max + 1e-6);
            EXPECT(statistics->standardDeviation >= 0);
        }
    }

    void checkQuality() const
    {
        EXPECT(quality.judged() == closedRequests);
        std::uint64_t counted = 0;
        for (int verdict = 0; verdict < kVerdictCount; ++verdict)
            counted += quality.count(static_cast<Verdict>(verdict));
        EXPECT(counted == closedRequests);
        if (const auto times = quality.responseTimes())
            EXPECT(times->min <= times->median && times->median <= times->p99 && times->p99 <= times->max);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    Input in(data, size);
    const std::uint8_t boundSelector = in.next();
    Run run(input, boundSelector == 0 ? ExchangeObserver::kMaxBytes : boundSelector);

    while (!in.empty()) {
        const std::uint8_t op = in.next();
        switch (op % 7) {
        case 0: { // a request of a kind, its six bytes, sealed with its CRC; the buffer discarded
            const std::int16_t kind = kKinds[in.next() % std::size(kKinds)];
            Frame frame{};
            const auto bytes = in.take(6);
            std::ranges::copy(bytes, frame.begin());
            const std::uint16_t crc = crc16Modbus(std::span(frame).first(6));
            frame[6] = static_cast<std::uint8_t>(crc & 0xFF);
            frame[7] = static_cast<std::uint8_t>(crc >> 8);
            run.requests.push_back(frame);
            run.check(run.observer.requestWritten(kind, frame, run.buffer, run.now, run.wall()));
            run.buffer.clear();
            break;
        }
        case 1: // bytes arrive in the buffer
            run.arrive(in.take(in.next()));
            break;
        case 2: // a well-formed reply arrives
        {
            const std::uint8_t shape = in.next();
            run.arriveReply(shape, in.next());
            break;
        }
        case 3: // a receive event takes the buffer
            run.check(run.observer.received(run.buffer, run.now, run.wall()));
            run.buffer.clear();
            break;
        case 4: // a look at the buffer now
            run.check(run.observer.watch(run.buffer, run.now, run.wall()));
            break;
        case 5: // the monitor's timer: a look when the observer asks for one, which closes
                // something or asks for the next one later (the timer never spins)
            if (const auto next = run.observer.nextWatch()) {
                run.now = std::max(run.now, *next);
                const std::vector<Exchange> closed = run.observer.watch(run.buffer, run.now, run.wall());
                run.check(closed);
                const auto again = run.observer.nextWatch();
                EXPECT(!closed.empty() || !again || *again > *next);
            }
            break;
        default: // time passes, up to 7.9 s at once
            run.now += std::chrono::milliseconds(in.next()) * (1 + op / 7 % 4 * 10);
            break;
        }
        run.checkStore();
    }
    run.check(run.observer.finish(run.buffer, run.now, run.wall()));
    EXPECT(run.observer.nextWatch() == std::nullopt);
    EXPECT(run.closedRequests == run.requests.size());
    EXPECT(run.judged == run.arrived);
    EXPECT(run.observer.lateReplies() == run.unasked);
    run.checkQuality();
    run.checkStore();
    return 0;
}
