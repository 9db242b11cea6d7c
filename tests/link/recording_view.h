#pragma once
// A view of the send sequences and the reply handler that writes each call to a log, which it
// can share with the logging serial facility: the log then holds what changed on screen and
// what happened on the port in one order. Entries: "lamp=Sending", "send=01 03 ... ",
// "receive= 01 03 ...", "events=1", "awaitReply=8854us", "replyShown".

#include "app/link/transaction_view.h"

#include <QStringList>

namespace co2::test {

class RecordingView final : public TransactionView {
public:
    explicit RecordingView(QStringList &log) : m_log(log) { }

    void showLamp(Lamp lamp) override
    {
        static const QString names[] = {QStringLiteral("NotConnected"), QStringLiteral("Sending"),
                                        QStringLiteral("Connected")};
        m_log << QStringLiteral("lamp=") + names[static_cast<int>(lamp)];
    }
    void setSendText(const QString &echo) override { m_log << QStringLiteral("send=") + echo; }
    void setReceiveText(const QString &dump) override { m_log << QStringLiteral("receive=") + dump; }
    void setEventCount(std::int32_t count) override { m_log << QStringLiteral("events=%1").arg(count); }
    void awaitReply(std::chrono::microseconds earliest) override
    {
        m_log << QStringLiteral("awaitReply=%1us").arg(earliest.count());
    }
    void replyShown() override { m_log << QStringLiteral("replyShown"); }

private:
    QStringList &m_log;
};

} // namespace co2::test
