// A libmodbus RTU client that polls the sensor back to back with the tool's measurement query
// (address 1, function 3, registers 0 and 1) and prints each exchange's duration summary.
// With INTERVAL_MS it starts a request every INTERVAL_MS instead, as the tool's cyclic run does.
//
//   modbus_peer DEVICE BAUD SECONDS [INTERVAL_MS]
//
// Output, one "key value" a line: exchanges, errors, median_us, p99_us, cpu_us (user + sys).

#include "percentile.h"

#include <modbus.h>

#include <sys/resource.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

long cpuMicroseconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1'000'000L + usage.ru_utime.tv_usec
        + usage.ru_stime.tv_usec;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: %s DEVICE BAUD SECONDS [INTERVAL_MS]\n", argv[0]);
        return 1;
    }
    modbus_t *ctx = modbus_new_rtu(argv[1], std::atoi(argv[2]), 'N', 8, 1);
    if (!ctx || modbus_set_slave(ctx, 1) != 0 || modbus_connect(ctx) != 0) {
        std::fprintf(stderr, "cannot open %s: %s\n", argv[1], modbus_strerror(errno));
        return 1;
    }
    const auto end = Clock::now() + std::chrono::seconds(std::atoi(argv[3]));
    std::vector<double> exchangeUs;
    long errors = 0;
    const auto interval = std::chrono::milliseconds(argc == 5 ? std::atoi(argv[4]) : 0);
    Clock::time_point next = Clock::now();
    const long cpuStart = cpuMicroseconds();
    while (Clock::now() < end) {
        if (interval.count() > 0) {
            std::this_thread::sleep_until(next);
            next += interval;
        }
        std::uint16_t registers[2];
        const Clock::time_point sent = Clock::now();
        if (modbus_read_registers(ctx, 0, 2, registers) == 2)
            exchangeUs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - sent).count());
        else
            ++errors;
    }
    const long cpu = cpuMicroseconds() - cpuStart;
    modbus_close(ctx);
    modbus_free(ctx);
    std::printf("exchanges %zu\nerrors %ld\nmedian_us %.1f\np99_us %.1f\ncpu_us %ld\n", exchangeUs.size(), errors,
                co2::bench::percentile(exchangeUs, 0.5), co2::bench::percentile(exchangeUs, 0.99), cpu);
    return 0;
}
