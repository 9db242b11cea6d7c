#pragma once
// The two send sequences and the reply handler. They take complete requests only: an operation's
// refusal never reaches them. At most one request is outstanding; a reply is decoded by the
// decoder registered for the kind of the last request sent (CmdType).

#include "core/frame.h"
#include "core/request.h"

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <vector>

#include <QByteArray>

namespace co2 {

class frmMain;
class MessageBoxes;
class SerialFacility;
class TransactionListener;

class Transactions {
public:
    using Decoder = std::function<void(std::span<const std::uint8_t> reply)>;

    Transactions(frmMain &window, SerialFacility &port, MessageBoxes &boxes);

    // The dispatch table: which decoder a reply of this CmdType goes to.
    void setDecoder(std::int16_t kind, Decoder decoder);

    // Reports a closed port, flushes, seals the frame, programs the threshold, writes and echoes.
    // True when the frame went out.
    bool GuardedSend(const Request &request);
    // Seals, echoes and, if the port is open, writes without complaint.
    void DirectSend(const Request &request);

    // The OnComm handler.
    void onComm();

    // Told of every request written and every serial event, after the window has had them.
    void addListener(TransactionListener &listener);

private:
    Frame sealedFrame(const Request &request);
    // The bytes the send's flush is about to discard, for the listeners.
    QByteArray unreadForListeners();
    void reportWritten(std::int16_t kind, const Frame &frame, const QByteArray &unread);

    frmMain &m_window;
    SerialFacility &m_port;
    MessageBoxes &m_boxes;
    std::map<std::int16_t, Decoder> m_decoders;
    std::vector<TransactionListener *> m_listeners;
};

} // namespace co2
