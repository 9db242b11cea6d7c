#pragma once
// The two send sequences and the reply handler. They take complete requests only: an operation's
// refusal never reaches them. At most one request is outstanding; a reply is decoded by the
// decoder registered for the kind of the last request sent (CmdType). What they change on screen
// goes to a TransactionView; the state variables they keep (CmdType, ReplyLen, HiByte/LoByte,
// SendText, EventCount, CommReady) are the MainState handed in.

#include "core/frame.h"
#include "core/request.h"

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <vector>

#include <QByteArray>

namespace co2 {

class MessageBoxes;
class SerialFacility;
class TransactionListener;
class TransactionView;
struct MainState;

class Transactions {
public:
    using Decoder = std::function<void(std::span<const std::uint8_t> reply)>;

    Transactions(TransactionView &view, MainState &state, SerialFacility &port, MessageBoxes &boxes);

    // The dispatch table: which decoder a reply of this CmdType goes to.
    void setDecoder(std::int16_t kind, Decoder decoder);

    // Reports a closed port, flushes, seals the frame, programs the threshold, writes and echoes.
    // True when the frame went out.
    bool GuardedSend(const Request &request);
    // Seals, echoes and, if the port is open, writes without complaint.
    void DirectSend(const Request &request);

    // The OnComm handler.
    void onComm();

    // Told of every request written and every serial event, after the view has had them.
    void addListener(TransactionListener &listener);

private:
    Frame sealedFrame(const Request &request);
    // The bytes the send's flush is about to discard, for the listeners.
    QByteArray unreadForListeners();
    void reportWritten(std::int16_t kind, const Frame &frame, const QByteArray &unread);

    TransactionView &m_view;
    MainState &m_state;
    SerialFacility &m_port;
    MessageBoxes &m_boxes;
    std::map<std::int16_t, Decoder> m_decoders;
    std::vector<TransactionListener *> m_listeners;
};

} // namespace co2
