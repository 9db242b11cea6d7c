#pragma once
// A listener of the send sequences and the reply handler that writes what it is told to a log
// shared with a recording view and the logging serial facility. Entries:
// "written kind=1 unread=55 AA" and "event=2 bytes=01 03 02 00 07 ...".

#include "app/link/transaction_listener.h"
#include "wire_bytes.h"

#include <QStringList>

namespace co2::test {

class RecordingListener final : public TransactionListener {
public:
    explicit RecordingListener(QStringList &log) : m_log(log) { }

    void requestWritten(std::int16_t kind, const Frame &, std::span<const std::uint8_t> unread, MonotonicTime) override
    {
        m_log << QStringLiteral("written kind=%1 unread=%2").arg(kind).arg(hexOf(unread));
    }
    void serialEvent(int commEvent, std::span<const std::uint8_t> bytes, MonotonicTime) override
    {
        m_log << QStringLiteral("event=%1 bytes=%2").arg(commEvent).arg(hexOf(bytes));
    }

private:
    QStringList &m_log;
};

} // namespace co2::test
