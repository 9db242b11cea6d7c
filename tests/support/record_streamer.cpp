// The far end of a line that never pauses, for the Windows build's tests under Wine: makes a
// pseudo-terminal, links its slave end to the given path, prints "ready" and from then on writes
// one record every 250 µs until it is stopped. A record is "R", the wall-clock time in
// microseconds since 1970 as 16 digits, and "\n", so that the reader can tell how old a record is
// by its own clock. A record the line cannot take at once is dropped rather than sent late.
//
//   record-streamer LINK

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

long long wallClockMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec * 1000000LL + now.tv_nsec / 1000;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: record-streamer LINK\n");
        return 2;
    }
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        std::perror("posix_openpt");
        return 1;
    }
    const char *slavePath = ptsname(master);
    // Held open so that the master never sees a hang-up while the reader has the slave closed.
    const int slave = open(slavePath, O_RDWR | O_NOCTTY | O_NONBLOCK);
    termios raw{};
    if (slave < 0 || tcgetattr(slave, &raw) != 0) {
        std::perror("slave");
        return 1;
    }
    cfmakeraw(&raw);
    tcsetattr(slave, TCSANOW, &raw);
    unlink(argv[1]);
    if (symlink(slavePath, argv[1]) != 0) {
        std::perror("symlink");
        return 1;
    }
    std::puts("ready");
    std::fflush(stdout);

    timespec next{};
    clock_gettime(CLOCK_MONOTONIC, &next);
    char drain[4096];
    for (;;) {
        next.tv_nsec += 250000;
        if (next.tv_nsec >= 1000000000L) {
            next.tv_nsec -= 1000000000L;
            ++next.tv_sec;
        }
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
        // What the reader sends is not looked at.
        while (read(master, drain, sizeof drain) > 0) { }
        char record[32];
        const int size = std::snprintf(record, sizeof record, "R%016lld\n", wallClockMicroseconds());
        if (write(master, record, size_t(size)) < 0 && errno != EAGAIN) {
            std::perror("write");
            return 1;
        }
    }
}
