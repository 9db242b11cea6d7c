#pragma once
// What /proc tells about a process: resident memory, CPU time (user + sys, every thread) and
// wake-ups.

#include <QByteArray>
#include <QString>

namespace co2::bench {

// VmRSS in kB; pid "self" for this process. 0 when unreadable.
long residentKb(const QString &pid = QStringLiteral("self"));
// Time on a CPU in ns over all threads (the first field of each task's schedstat).
long long cpuNs(const QString &pid = QStringLiteral("self"));
// Times any thread of the process gave up the CPU to wait (voluntary context switches): its
// wake-ups.
long long voluntarySwitches(const QString &pid = QStringLiteral("self"));
// CLOCK_MONOTONIC in ns, the clock the start-up probe reports in.
long long monotonicNs();

} // namespace co2::bench
