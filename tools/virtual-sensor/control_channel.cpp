/*
 * Makes or takes over a FIFO, holds both of its ends open for the object's life and hands out the
 * whole lines written to it. Reads do not block, and an unfinished line waits in pending_ for a
 * later call.
 */
#include "control_channel.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace co2::sensor {

ControlChannel::ControlChannel(std::filesystem::path path) : path_(std::move(path))
{
    struct stat existing { };
    if (::lstat(path_.c_str(), &existing) == 0) {
        // lstat does not follow symbolic links, so a link that points to a FIFO is refused too.
        if (!S_ISFIFO(existing.st_mode))
            throw LineError("the control path " + path_.string() + " is taken by another file");
    } else if (::mkfifo(path_.c_str(), 0600) != 0) {
        throw LineError("cannot make the control FIFO " + path_.string() + ": " + std::strerror(errno));
    }
    readFd_ = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // The read end must be open first: a non-blocking open for writing fails while a FIFO has no
    // reader.
    keepAliveFd_ = readFd_ < 0 ? -1 : ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (readFd_ < 0 || keepAliveFd_ < 0) {
        // Saved before close and unlink can change errno. The destructor does not run after a
        // throwing constructor, hence the cleanup here.
        const std::string reason = std::strerror(errno);
        if (readFd_ >= 0)
            ::close(readFd_);
        ::unlink(path_.c_str());
        throw LineError("cannot open the control FIFO " + path_.string() + ": " + reason);
    }
}

ControlChannel::~ControlChannel()
{
    ::close(keepAliveFd_);
    ::close(readFd_);
    ::unlink(path_.c_str());
}

std::vector<std::string> ControlChannel::takeLines()
{
    char buffer[256];
    for (;;) {
        const ssize_t n = ::read(readFd_, buffer, sizeof buffer);
        if (n <= 0)
            break;
        pending_.append(buffer, static_cast<std::size_t>(n));
    }
    std::vector<std::string> lines;
    for (auto end = pending_.find('\n'); end != std::string::npos; end = pending_.find('\n')) {
        lines.push_back(pending_.substr(0, end));
        pending_.erase(0, end + 1);
    }
    return lines;
}

} // namespace co2::sensor
