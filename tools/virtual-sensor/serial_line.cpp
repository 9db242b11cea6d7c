/*
 * Opens the sensor's end of the line, either as the master of a new pseudo-terminal or as a serial
 * device, and sets it to raw mode at a given speed. The resulting object owns its descriptors and
 * the link, and gives them up in its destructor. For a pseudo-terminal the link is made last, so
 * whoever opens it finds the device already set up.
 */
#include "serial_line.h"

#include "line_speed.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;

namespace co2::sensor {

namespace {

// Reads errno, so it has to be called before anything else can change it, such as the close on an
// error path.
std::string systemError(const std::string &what)
{
    return what + ": " + std::strerror(errno);
}

// Raw 8N1 at the given speed.
void makeRaw(int fd, long baud)
{
    termios tio{};
    if (tcgetattr(fd, &tio) != 0)
        throw LineError(systemError("tcgetattr"));
    cfmakeraw(&tio);
    tio.c_cflag |= CLOCAL | CREAD;
    tio.c_cflag &= ~(PARENB | CSTOPB | CSIZE);
    tio.c_cflag |= CS8;
    // A read waits for at least one byte, or fails with EAGAIN on a non-blocking descriptor;
    // runSensor() would take a result of 0 for a closed line.
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    if (tcsetattr(fd, TCSANOW, &tio) != 0)
        throw LineError(systemError("tcsetattr"));
    // Comes after tcsetattr, which writes back the old speed held in tio.
    if (!setLineSpeed(fd, baud))
        throw LineError(systemError("set the line speed to " + std::to_string(baud)));
}

// Frees the link path for a new link, or refuses when it belongs to somebody else.
void clearStaleLink(const fs::path &link)
{
    std::error_code error;
    // Looks at the link itself, while fs::exists below follows it: a link whose target is gone is
    // found here but does not exist there.
    const fs::file_status status = fs::symlink_status(link, error);
    if (status.type() == fs::file_type::not_found)
        return;
    if (status.type() != fs::file_type::symlink)
        throw LinkRefused(link.string() + " exists and is not a link; not replacing it");
    if (fs::exists(link, error))
        throw LinkRefused(link.string() + " links to the live device " + fs::read_symlink(link, error).string()
                          + "; not replacing it");
    fs::remove(link, error);
    if (error)
        throw LineError("cannot remove the stale link " + link.string() + ": " + error.message());
}

} // namespace

SerialLine::SerialLine(int fd, int heldDeviceFd, std::string deviceName, fs::path link)
    : fd_(fd), heldDeviceFd_(heldDeviceFd), deviceName_(std::move(deviceName)), link_(std::move(link))
{
}

// The source keeps no descriptor and an empty link, so its destructor does nothing.
SerialLine::SerialLine(SerialLine &&other) noexcept
    : fd_(std::exchange(other.fd_, -1)), heldDeviceFd_(std::exchange(other.heldDeviceFd_, -1)),
      deviceName_(std::move(other.deviceName_)), link_(std::exchange(other.link_, {}))
{
}

SerialLine::~SerialLine()
{
    if (!link_.empty()) {
        std::error_code error;
        if (fs::read_symlink(link_, error) == fs::path(deviceName_))
            fs::remove(link_, error);
    }
    if (heldDeviceFd_ >= 0)
        ::close(heldDeviceFd_);
    if (fd_ >= 0)
        ::close(fd_);
}

SerialLine SerialLine::pseudoTerminal(const fs::path &link, long baud)
{
    std::error_code error;
    if (link.has_parent_path())
        fs::create_directories(link.parent_path(), error);
    if (error)
        throw LineError("cannot create " + link.parent_path().string() + ": " + error.message());
    clearStaleLink(link);

    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (master < 0)
        throw LineError(systemError("posix_openpt"));
    if (grantpt(master) != 0 || unlockpt(master) != 0) {
        const std::string message = systemError("grantpt/unlockpt");
        ::close(master);
        throw LineError(message);
    }
    const std::string slaveName = ptsname(master);
    // Without this open descriptor, reads on the master could fail once the tool closes the
    // device, and runSensor() would stop.
    const int slave = ::open(slaveName.c_str(), O_RDWR | O_NOCTTY);
    if (slave < 0) {
        const std::string message = systemError("open " + slaveName);
        ::close(master);
        throw LineError(message);
    }
    // From here on a throw closes both descriptors. The link stays empty until it has been
    // created, so a failure removes nobody else's.
    SerialLine line(master, slave, slaveName, {});
    makeRaw(slave, baud);
    fs::create_symlink(slaveName, link, error);
    if (error)
        throw LineError("cannot link " + link.string() + ": " + error.message());
    line.link_ = link;
    return line;
}

long SerialLine::baud() const
{
    // The speed is read on the device side of a pseudo-terminal; a real device has no held
    // descriptor and uses fd_.
    return lineSpeed(heldDeviceFd_ >= 0 ? heldDeviceFd_ : fd_);
}

SerialLine SerialLine::device(const std::string &path, long baud)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        throw LineError(systemError("open " + path));
    SerialLine line(fd, -1, path, {});
    makeRaw(fd, baud);
    // Drops bytes queued before the settings applied.
    tcflush(fd, TCIOFLUSH);
    return line;
}

} // namespace co2::sensor
