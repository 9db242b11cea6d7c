// The yardstick for the CPU of a Qt program that polls: the least such a program does. A 50 ms
// QTimer writes the tool's measurement query, a QSocketNotifier reads the reply, and one QLabel
// (offscreen) shows each reading and is repainted for it. The exchange is timed from the request
// written to the label's new text. It counts for SECONDS after a second of polling; under callgrind
// the instructions of that time are dumped at its end.
//
//   minimal_poller DEVICE BAUD SECONDS
//
// Output, one "key value" a line: exchanges, errors, median_us, p99_us, cpu_us (every thread),
// wall_us.

#include "percentile.h"
#include "process_figures.h"

#include <QApplication>
#include <QLabel>
#include <QSocketNotifier>
#include <QTimer>

#include <valgrind/callgrind.h>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kIntervalMs = 50;
constexpr unsigned char kRequest[] = {0x01, 0x03, 0x00, 0x00, 0x00, 0x02, 0xC4, 0x0B};
constexpr int kReplyLength = 9;

speed_t speedOf(int baud)
{
    switch (baud) {
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    default: return B0;
    }
}

int openRaw(const char *device, int baud)
{
    const int fd = ::open(device, O_RDWR | O_NOCTTY | O_NONBLOCK);
    termios settings{};
    if (fd < 0 || tcgetattr(fd, &settings) != 0)
        return -1;
    cfmakeraw(&settings);
    settings.c_cflag |= CLOCAL | CREAD;
    cfsetispeed(&settings, speedOf(baud));
    cfsetospeed(&settings, speedOf(baud));
    return tcsetattr(fd, TCSANOW, &settings) == 0 ? fd : -1;
}

std::uint16_t crc16(const unsigned char *data, int size)
{
    std::uint16_t crc = 0xFFFF;
    for (int i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
    }
    return crc;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s DEVICE BAUD SECONDS\n", argv[0]);
        return 1;
    }
    const int fd = openRaw(argv[1], std::atoi(argv[2]));
    if (fd < 0) {
        std::perror(argv[1]);
        return 1;
    }
    QLabel reading(QStringLiteral("0"));
    reading.resize(200, 60);
    reading.show();

    std::vector<double> exchangeUs;
    long errors = 0;
    bool counting = false;
    unsigned char reply[64];
    int received = 0;
    Clock::time_point sent{};
    bool open = false;
    QSocketNotifier readable(fd, QSocketNotifier::Read);
    QObject::connect(&readable, &QSocketNotifier::activated, [&] {
        const ssize_t n = ::read(fd, reply + received, sizeof reply - std::size_t(received));
        if (n <= 0)
            return;
        received += int(n);
        if (received < kReplyLength)
            return;
        if (open && received == kReplyLength && crc16(reply, kReplyLength) == 0) {
            reading.setText(QString::number(reply[3] << 8 | reply[4]));
            if (counting)
                exchangeUs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - sent).count());
        } else if (counting) {
            ++errors;
        }
        open = false;
        received = 0;
    });
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (open && counting)
            ++errors; // no whole reply within the interval
        received = 0;
        sent = Clock::now();
        open = ::write(fd, kRequest, sizeof kRequest) == sizeof kRequest;
    });

    long long cpuStart = 0, wallStart = 0;
    const int seconds = std::atoi(argv[3]);
    poll.start(kIntervalMs);
    QTimer::singleShot(1000, [&] {
        CALLGRIND_ZERO_STATS;
        cpuStart = co2::bench::cpuNs();
        wallStart = co2::bench::monotonicNs();
        counting = true;
        QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
    });
    app.exec();
    CALLGRIND_DUMP_STATS_AT("counted");
    const long long cpuUs = (co2::bench::cpuNs() - cpuStart) / 1000;
    const long long wallUs = (co2::bench::monotonicNs() - wallStart) / 1000;
    ::close(fd);
    std::printf("exchanges %zu\nerrors %ld\nmedian_us %.1f\np99_us %.1f\ncpu_us %lld\nwall_us %lld\n",
                exchangeUs.size(), errors, co2::bench::percentile(exchangeUs, 0.5),
                co2::bench::percentile(exchangeUs, 0.99), cpuUs, wallUs);
    return 0;
}
