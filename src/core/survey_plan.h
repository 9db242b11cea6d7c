#pragma once
// The bus survey's plan: each address of a range gets the same read K times in a row, every probe
// waiting a time out from the rate; the addresses that answered but not cleanly get a second pass
// of kSecondPassProbes probes with twice the time out, for an error rate. The survey only reads.

#include "core/frame.h"
#include "core/request.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace co2 {

inline constexpr int kFirstSurveyAddress = 1; // 0 is the broadcast, which no sensor answers
inline constexpr int kLastSurveyAddress = 247;
inline constexpr int kDefaultProbesPerAddress = 3;
inline constexpr int kSecondPassProbes = 20;
// What a probe takes beyond its time out at most: judging its reply, sending the next one and the
// time out's own lateness, which a busy machine stretches to 2 ms.
inline constexpr int kProbeTurnaroundMs = 5;

enum class SurveyRead { Measurement, Address, DeviceText };

// The measurement query's fields of "MODBUS设置" but the device address, which the survey sets.
struct QueryFields {
    std::string function = "3", start = "0", count = "1";
};

struct SurveySettings {
    std::int32_t baud = 19200;
    int firstAddress = kFirstSurveyAddress, lastAddress = kLastSurveyAddress;
    int probesPerAddress = kDefaultProbesPerAddress;
    SurveyRead read = SurveyRead::Measurement;
    QueryFields query;
};

struct SurveyProbe {
    std::uint8_t address = 0;
    std::int16_t kind = NoRequest; // CmdType of the request
    Frame frame{};
    int timeoutMs = 0;
};

class SurveyPlan {
public:
    // request: its bytes 1..5 go to every address, byte 0 is each probe's address.
    SurveyPlan(std::int32_t baud, Request request, std::vector<std::uint8_t> addresses, int probesPerAddress,
               int timeoutMs);

    std::int32_t baud() const { return m_baud; }
    const std::vector<std::uint8_t> &addresses() const { return m_addresses; }
    int probesPerAddress() const { return m_probesPerAddress; }
    int timeoutMs() const { return m_timeoutMs; }
    std::size_t size() const;
    // Address by address, the probes of one address one after the other.
    SurveyProbe probe(std::size_t index) const;
    // Every probe waiting its full time out and its turnaround: nothing on the bus answers.
    std::int64_t worstCaseMs() const;
    // The second pass over these addresses: kSecondPassProbes each, twice the time out.
    SurveyPlan secondPass(std::vector<std::uint8_t> addresses) const;

private:
    std::int32_t m_baud;
    Request m_request;
    std::vector<std::uint8_t> m_addresses;
    int m_probesPerAddress;
    int m_timeoutMs;
};

// The range clipped to 1..247; a measurement query the fields refuse refuses the plan with its
// message. The time out is the sensor finder's rule for the request's reply length.
std::variant<Refusal, SurveyPlan> surveyPlan(const SurveySettings &settings);

} // namespace co2
