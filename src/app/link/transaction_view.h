#pragma once
// What the send sequences and the reply handler change on screen, called in the order the
// sequence runs: the status lamp, the send and receive boxes, the event counter, and the pacing
// of the paint around an exchange. The main window is one such view; a tool that drives the same
// engine without the window brings its own.

#include <QString>

#include <chrono>
#include <cstdint>

namespace co2 {

class TransactionView {
public:
    // The status indicator: red, yellow and green lamp on the window.
    enum class Lamp { NotConnected, Sending, Connected };

    virtual ~TransactionView() = default;

    virtual void showLamp(Lamp lamp) = 0;
    // The hex echo of the request being sent.
    virtual void setSendText(const QString &echo) = 0;
    // The hex dump of the reply; a send empties it.
    virtual void setReceiveText(const QString &dump) = 0;
    // The serial events seen so far.
    virtual void setEventCount(std::int32_t count) = 0;
    // A request is on the line and its reply can come no sooner than earliest.
    virtual void awaitReply(std::chrono::microseconds earliest) = 0;
    // An event has been handled and its outcome is on screen.
    virtual void replyShown() = 0;
};

} // namespace co2
