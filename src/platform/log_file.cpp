#include "platform/log_file.h"

#include "core/texts.h"
#include "platform/system_error_text.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace co2 {

std::variant<LogFileKind, QString> openForAppending(QFile &file, const QString &path)
{
#ifdef Q_OS_WIN
    const QFileInfo existing(path);
    if (existing.exists() && !existing.isFile())
        return QString::fromUtf8(text::kLogNotAFile);
    file.setFileName(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return fileErrorText(file);
    return LogFileKind::regular;
#else
    // Without O_NONBLOCK a FIFO without a reader would hold open() until one comes.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        return errno == ENXIO ? QString::fromUtf8(text::kLogPipeWithoutReader) : systemErrorText(errno);
    }
    struct stat info { };
    LogFileKind kind{};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        kind = LogFileKind::regular;
    } else if (::isatty(fd)) {
        kind = LogFileKind::terminal;
    } else if (S_ISFIFO(info.st_mode)) {
        kind = LogFileKind::pipe;
    } else {
        ::close(fd);
        return QString::fromUtf8(text::kLogNotAFile);
    }
    if (kind != LogFileKind::pipe) // a pipe stays non-blocking, see LogFileKind::pipe
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // O_APPEND puts every write at the end; Qt's Append would also seek, which a pipe cannot.
    if (!file.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fileErrorText(file);
    }
    return kind;
#endif
}

QString syncToDisk(QFile &file)
{
#ifdef Q_OS_WIN
    const bool synced = FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()))) != 0;
    return synced ? QString() : qt_error_string(); // the system's last error, in its own words
#else
    return ::fsync(file.handle()) == 0 ? QString() : systemErrorText(errno);
#endif
}

} // namespace co2
