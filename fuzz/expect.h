#pragma once
// What a fuzz target asserts: a failed expectation prints what failed and for which input, then
// aborts, so that libFuzzer keeps the input as a finding.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace co2::fuzz {

[[noreturn]] inline void fail(const char *target, const char *what, std::string_view input)
{
    std::fprintf(stderr, "%s fuzzer: %s for '%.*s'\n", target, what,
                 static_cast<int>(std::min<std::size_t>(input.size(), 200)), input.data());
    std::abort();
}

} // namespace co2::fuzz

#define CO2_FUZZ_EXPECT(target, condition, input)                                                                      \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            ::co2::fuzz::fail(target, #condition, input);                                                              \
    } while (false)
