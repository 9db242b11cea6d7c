// A session log read back from any bytes, as 打开记录… reads a file a user picks: never a crash,
// and what is read holds together: every row is a request's or unasked bytes, the link's judged
// exchanges are the requests, the readings are at most the valid replies, each reading's time is
// in the store's order; a refusal names a line of the file (none when no line is the header).

#include "expect.h"

#include "core/session_log_reader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

using namespace co2;

#define EXPECT(condition) CO2_FUZZ_EXPECT("session log reader", condition, content)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view content(reinterpret_cast<const char *>(data), size);
    const auto read = readSessionLog(content);
    if (const auto *error = std::get_if<SessionLogError>(&read)) {
        EXPECT(!error->reason.empty());
        const auto lines = static_cast<std::size_t>(std::count(content.begin(), content.end(), '\n')) + 1;
        EXPECT(error->line <= lines);
        return 0;
    }
    const auto &history = std::get<SessionLogHistory>(read);
    EXPECT(history.requests + history.lateReplies == history.rows);
    EXPECT(history.quality.judged() == history.requests);
    EXPECT(history.trend.added() <= history.quality.count(Verdict::valid));
    const auto &samples = history.trend.recent();
    EXPECT(std::is_sorted(samples.begin(), samples.end(),
                          [](const TrendSample &a, const TrendSample &b) { return a.ms < b.ms; }));
    return 0;
}
