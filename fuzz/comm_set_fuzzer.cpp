// Reading comm.set: any content gives either nothing or two 16-bit values that agree with the file
// read a second way (first two fields, each ending at a comma or a line end, each numeric text
// rounded within 16 bits). And any two values written are read back as they were.

#include "expect.h"
#include "numeric_text_oracle.h"

#include "core/comm_set.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace co2;

namespace {

#define EXPECT(condition, input) CO2_FUZZ_EXPECT("comm.set", condition, input)

std::optional<std::int16_t> oracleField(std::string_view field)
{
    if (field.size() > fuzz::kOracleTextLimit)
        return std::nullopt; // not reached: the caller keeps such contents away
    const auto number = fuzz::oracleNumber(field);
    if (!number)
        return std::nullopt;
    const double value = std::nearbyint(*number);
    if (!(value >= -32768 && value <= 32767))
        return std::nullopt;
    return static_cast<std::int16_t>(value);
}

std::optional<CommSetting> oracleCommSet(std::string_view content)
{
    std::size_t end = 0;
    while (end < content.size() && content[end] != ',' && content[end] != '\r' && content[end] != '\n')
        ++end;
    if (end == content.size())
        return std::nullopt;
    const std::string_view first = content.substr(0, end);
    std::size_t begin = end + 1;
    if (content[end] == '\r' && begin < content.size() && content[begin] == '\n')
        ++begin;
    std::size_t secondEnd = begin;
    while (secondEnd < content.size() && content[secondEnd] != ',' && content[secondEnd] != '\r'
           && content[secondEnd] != '\n')
        ++secondEnd;
    const auto port = oracleField(first);
    const auto rate = oracleField(content.substr(begin, secondEnd - begin));
    if (!port || !rate)
        return std::nullopt;
    return CommSetting{*port, *rate};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view content(reinterpret_cast<const char *>(data), size);
    const std::optional<CommSetting> read = parseCommSet(content);
    if (size <= fuzz::kOracleTextLimit) {
        const std::optional<CommSetting> expected = oracleCommSet(content);
        EXPECT(read.has_value() == expected.has_value(), content);
        if (read)
            EXPECT(read->port == expected->port && read->rate == expected->rate, content);
    }

    if (size >= 4) {
        std::int16_t port, rate;
        std::memcpy(&port, data, 2);
        std::memcpy(&rate, data + 2, 2);
        const std::string written = formatCommSet(port, rate);
        EXPECT(written.size() >= 5 && written.ends_with("\r\n") && written.find(' ') == std::string::npos, written);
        const auto back = parseCommSet(written);
        EXPECT(back && back->port == port && back->rate == rate, written);
    }
    return 0;
}
