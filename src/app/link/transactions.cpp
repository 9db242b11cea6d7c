/*
 * Carries a request from an operation to the serial port and hands the reply to a decoder. Both
 * send sequences empty the port's input, switch it to binary, seal the frame, set the receive
 * threshold and write; onComm later takes what arrived. CmdType in the shared state is all that
 * ties a reply to its request, so a send made before the reply has come directs that reply to the
 * newer kind's decoder. Listeners are told of a write or an event only after the view.
 */
#include "app/link/transactions.h"

#include "app/link/state.h"
#include "app/link/transaction_listener.h"
#include "app/link/transaction_view.h"
#include "core/line_settings.h"
#include "core/texts.h"
#include "platform/message_box.h"
#include "platform/serial_facility.h"

#include <algorithm>
#include <limits>

namespace co2 {

namespace {

QByteArray wireBytes(const Frame &frame)
{
    return QByteArray(reinterpret_cast<const char *>(frame.data()), static_cast<qsizetype>(frame.size()));
}

// The span views the array's own memory without a copy, so the array must outlive it and stay
// unchanged meanwhile.
std::span<const std::uint8_t> bytesOf(const QByteArray &bytes)
{
    return {reinterpret_cast<const std::uint8_t *>(bytes.constData()), static_cast<std::size_t>(bytes.size())};
}

// No reply can come sooner than the line takes for the request and the reply (10 bits a byte).
std::chrono::microseconds earliestReply(const SerialFacility &port, const Frame &frame, int replyBytes)
{
    const auto baud = parseLineSettings(port.Settings().toStdString());
    // Without a readable positive baud rate or an expected reply there is nothing to calculate,
    // and the maximum stands for "no estimate".
    if (!baud || *baud <= 0 || replyBytes <= 0)
        return std::chrono::microseconds::max();
    // For 15 bytes in all this is 150 bits, and at 9600 baud 150,000,000 / 9600 gives 15,625
    // microseconds. The product is formed in 64 bits because 32 would overflow at such sizes.
    const auto bits = std::int64_t(frame.size() + std::size_t(replyBytes)) * 10;
    return std::chrono::microseconds(bits * 1'000'000 / *baud);
}

} // namespace

Transactions::Transactions(TransactionView &view, MainState &state, SerialFacility &port, MessageBoxes &boxes)
    : m_view(view), m_state(state), m_port(port), m_boxes(boxes)
{
}

void Transactions::setDecoder(std::int16_t kind, Decoder decoder)
{
    // Registering a kind a second time replaces its earlier decoder.
    m_decoders[kind] = std::move(decoder);
}

Frame Transactions::sealedFrame(const Request &request)
{
    Frame frame{};
    std::ranges::copy(request.bytes, frame.begin());
    // The CRC needs the request bytes in place, so the copy comes first; its two bytes also stay
    // in the shared state after the send.
    const CrcBytes crc = Crc16(frame, 5);
    m_state.HiByte = crc.HiByte;
    m_state.LoByte = crc.LoByte;
    frame[6] = static_cast<std::uint8_t>(m_state.HiByte);
    frame[7] = m_state.LoByte;
    return frame;
}

bool Transactions::GuardedSend(const Request &request)
{
    m_state.SendText.clear();
    m_view.setReceiveText({});

    if (!m_port.PortOpen()) {
        // A user outside the device's group needs more than "in use?" to mend it.
        QString message = QString::fromUtf8(text::kPortNotOpen);
        if (const QString hint = m_port.openRefusalHint(); !hint.isEmpty())
            message += QLatin1Char('\n') + hint;
        m_boxes.show(message);
        m_view.showLamp(TransactionView::Lamp::NotConnected);
        m_state.CommReady = false;
        // Nothing has been programmed yet on this path: CmdType and ReplyLen still describe the
        // previous request.
        return false;
    }
    m_view.showLamp(TransactionView::Lamp::Sending);
    // Has to come before the flush below, which discards these bytes.
    const QByteArray unread = unreadForListeners();
    // From the port check on, a failing step is skipped: the return values are not needed.
    m_port.setInBufferCount(0);
    m_port.setInputLen(0);
    m_port.setInputMode(InputMode::Binary);
    m_port.setRThreshold(0); // no receive event while the frame is built

    const Frame frame = sealedFrame(request);
    m_state.ReplyLen = request.threshold;
    // The threshold is armed before the write, so that a quick reply cannot arrive while receive
    // events are still off.
    m_port.setRThreshold(m_state.ReplyLen);
    // Set before the write, since onComm picks the decoder by it as soon as the reply event comes.
    m_state.CmdType = request.kind;
    const bool sent = m_port.setOutput(wireBytes(frame));
    m_state.SendText = QString::fromStdString(echoText(frame));
    m_view.setSendText(m_state.SendText);
    if (sent) {
        m_view.awaitReply(earliestReply(m_port, frame, m_state.ReplyLen));
        reportWritten(request.kind, frame, unread);
    }
    // A failed write returns false although the echo, CmdType and ReplyLen already belong to this
    // request; a caller that keeps state for the reply must check the result.
    return sent;
}

// Unlike GuardedSend, this prepares the state, the port and the echo before it looks whether the
// port is open. A closed port changes just the lamp, with no message box, CommReady stays as it
// was, and the caller is not told the outcome.
void Transactions::DirectSend(const Request &request)
{
    m_state.CmdType = request.kind;
    m_state.SendText.clear();
    m_view.setReceiveText({});
    const QByteArray unread = unreadForListeners();
    m_port.setInBufferCount(0);
    m_port.setInputLen(0);
    m_port.setInputMode(InputMode::Binary);
    m_port.setRThreshold(0);

    const Frame frame = sealedFrame(request);
    m_state.ReplyLen = request.threshold;
    m_state.SendText = QString::fromStdString(echoText(frame));
    m_port.setRThreshold(request.threshold);
    m_view.setSendText(m_state.SendText);

    if (m_port.PortOpen()) {
        m_view.showLamp(TransactionView::Lamp::Connected);
        if (m_port.setOutput(wireBytes(frame))) {
            m_view.awaitReply(earliestReply(m_port, frame, m_state.ReplyLen));
            reportWritten(request.kind, frame, unread);
        }
    } else {
        m_view.showLamp(TransactionView::Lamp::NotConnected);
    }
}

void Transactions::onComm()
{
    // Taken before the view and the decoder do their work, so that their running time does not
    // shift the moment listeners are given.
    const MonotonicTime at = std::chrono::steady_clock::now();
    // At the 32-bit maximum the increase would overflow: it is skipped and the count stays.
    if (m_state.EventCount < std::numeric_limits<std::int32_t>::max())
        ++m_state.EventCount;
    m_view.setEventCount(m_state.EventCount);

    const int event = m_port.CommEvent();
    // Other events are counted and reported, but leave the input, the receive box and the lamp
    // alone.
    if (event != ReceiveEvent) {
        m_view.replyShown();
        for (TransactionListener *listener : m_listeners)
            listener->serialEvent(event, {}, at);
        return;
    }

    const QByteArray input = m_port.Input();
    m_port.setInBufferCount(0);
    // The view stays valid for the decoder and the listeners because input lives until the handler
    // returns.
    const std::span<const std::uint8_t> reply = bytesOf(input);
    m_view.setReceiveText(QString::fromStdString(receiveText(reply)));

    // A reply of a kind without a decoder is still dumped on screen and reported to listeners.
    const auto decoder = m_decoders.find(m_state.CmdType);
    if (decoder != m_decoders.end() && decoder->second)
        decoder->second(reply);

    m_view.showLamp(TransactionView::Lamp::Connected);
    m_view.replyShown();
    for (TransactionListener *listener : m_listeners)
        listener->serialEvent(event, reply, at);
}

void Transactions::addListener(TransactionListener &listener)
{
    // Only the address is kept, so a listener must outlive this object; one added twice is called
    // twice.
    m_listeners.push_back(&listener);
}

QByteArray Transactions::unreadForListeners()
{
    return m_listeners.empty() ? QByteArray() : m_port.bufferedInput();
}

void Transactions::reportWritten(std::int16_t kind, const Frame &frame, const QByteArray &unread)
{
    const MonotonicTime at = std::chrono::steady_clock::now();
    // All listeners get the same time, and a view of the unread bytes that they must copy if they
    // need it after the call.
    for (TransactionListener *listener : m_listeners)
        listener->requestWritten(kind, frame, bytesOf(unread), at);
}

} // namespace co2
