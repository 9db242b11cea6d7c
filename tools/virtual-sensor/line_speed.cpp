#include "line_speed.h"

// termios2 carries any speed as a number; it cannot share a translation unit with <termios.h>.
#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace co2::sensor {

long lineSpeed(int fd)
{
    termios2 tio{};
    if (::ioctl(fd, TCGETS2, &tio) != 0)
        return 0;
    return static_cast<long>(tio.c_ospeed);
}

namespace {

// A standard speed keeps its own code, which programs that know only those (Wine) can read.
tcflag_t speedCode(long baud)
{
    switch (baud) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    default: return BOTHER;
    }
}

} // namespace

bool setLineSpeed(int fd, long baud)
{
    termios2 tio{};
    if (::ioctl(fd, TCGETS2, &tio) != 0)
        return false;
    tio.c_cflag &= ~tcflag_t(CBAUD | CIBAUD); // input speed follows the output speed
    tio.c_cflag |= speedCode(baud);
    tio.c_ispeed = tio.c_ospeed = static_cast<speed_t>(baud);
    return ::ioctl(fd, TCSETS2, &tio) == 0;
}

} // namespace co2::sensor
