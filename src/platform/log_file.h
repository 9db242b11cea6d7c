#pragma once
// Opening a file that a log adds rows to, and putting what was written onto the disk. Opening never
// waits: a FIFO without a reader is refused at once rather than holding the caller until one comes.

#include <QString>

#include <variant>

class QFile;

namespace co2 {

enum class LogFileKind {
    regular, // a file on a disk: it can be read back, locked, cut off and synced
    terminal, // a console
    pipe, // a pipe or FIFO with a reader, written without waiting: a reader that stops reading
          // makes the write fail rather than hold the tool
};

// Opens path in file for appending, creating it when missing; unbuffered, so that each row goes to
// the system in one write and a failed one can be cut off again. Anything but a regular file, a
// terminal or a pipe with a reader is refused; the text says why.
std::variant<LogFileKind, QString> openForAppending(QFile &file, const QString &path);

// Puts what was written to the open regular file onto the disk; the reason when the system refuses.
QString syncToDisk(QFile &file);

} // namespace co2
