/*
 * Reads a process's memory, CPU time and voluntary switches out of the text files in /proc. A file
 * that cannot be read counts as 0, so a thread that ends between the listing and the read does not
 * stop the sum.
 */
#include "process_figures.h"

#include <QDir>
#include <QFile>

#include <ctime>

namespace co2::bench {

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

long residentKb(const QString &pid)
{
    for (const QByteArray &line : readAll(QStringLiteral("/proc/%1/status").arg(pid)).split('\n')) {
        // A line such as "VmRSS:    51234 kB" gives 51234.
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return 0;
}

long long cpuNs(const QString &pid)
{
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    long long total = 0;
    // Each entry is one living thread; threads that have already ended are not in the sum.
    for (const QString &task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        total
            += readAll(tasks + QLatin1Char('/') + task + QStringLiteral("/schedstat")).split(' ').first().toLongLong();
    return total;
}

long long voluntarySwitches(const QString &pid)
{
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    long long total = 0;
    for (const QString &task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        for (const QByteArray &line :
             readAll(tasks + QLatin1Char('/') + task + QStringLiteral("/status")).split('\n')) {
            // The prefix is 24 characters long, and matching at the line's start keeps the
            // nonvoluntary count out.
            if (line.startsWith("voluntary_ctxt_switches:"))
                total += line.mid(24).trimmed().toLongLong();
        }
    }
    return total;
}

long long monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

} // namespace co2::bench
