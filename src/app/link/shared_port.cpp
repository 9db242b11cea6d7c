/*
 * Stands between the window and the real port, so that tools can borrow the port without the
 * window noticing. Outside a tool's turn calls pass straight through, and each window write starts
 * a tracked exchange that keeps tools off until it is over. During a turn the window reads a saved
 * copy of its input, its changes and writes are held, and received bytes go to toolReceived().
 * endToolTurn() restores the window's setup and then runs the held calls in order.
 */
#include "app/link/shared_port.h"

#include "core/line_settings.h"
#include "core/request.h"

#include <algorithm>

namespace co2 {

namespace {

// A view, not a copy: it is valid only as long as the byte array it was made from.
std::span<const std::uint8_t> bytesOf(const QByteArray &bytes)
{
    return {reinterpret_cast<const std::uint8_t *>(bytes.constData()), static_cast<std::size_t>(bytes.size())};
}

} // namespace

SharedPort::SharedPort(SerialFacility &port, QObject *parent) : SerialFacility(parent), m_port(port)
{
    m_windowWatch.setSingleShot(true);
    m_windowWatch.setTimerType(Qt::PreciseTimer);
    // Looks at bytes the port has buffered but the window has not read yet, so the exchange can
    // end even if the window never calls Input().
    connect(&m_windowWatch, &QTimer::timeout, this, [this] {
        if (m_windowExchange)
            settleWindowExchange(m_windowExchange->watch(bytesOf(m_port.bufferedInput()),
                                                         std::chrono::steady_clock::now(),
                                                         std::chrono::system_clock::now()));
    });
    connect(&m_port, &SerialFacility::OnComm, this, &SharedPort::onComm);
    connect(&m_port, &SerialFacility::lineError, this, [this] {
        if (!m_toolTurn)
            countLineError();
    });
}

bool SharedPort::mayBeginToolTurn() const
{
    return m_port.PortOpen() && !m_toolTurn && !m_windowExchange;
}

SerialFacility &SharedPort::beginToolTurn()
{
    m_toolTurn = true;
    // The tool's LineExchange flushes the port's input when it begins, so the window's unread
    // bytes are copied first. The threshold is saved before it is overwritten below.
    m_windowBuffer = m_port.bufferedInput();
    m_windowThreshold = m_port.RThreshold();
    m_port.setInputMode(InputMode::Binary);
    m_port.setInputLen(0);
    m_port.setRThreshold(1);
    return m_port;
}

void SharedPort::endToolTurn()
{
    if (!m_toolTurn)
        return;
    m_toolTurn = false;
    m_windowBuffer.clear();
    m_port.setInBufferCount(0); // what came after the tool's reply is the tool's
    // Restored only if the window ever set it through this class; otherwise the tool's value
    // stays.
    if (m_windowInputMode)
        m_port.setInputMode(*m_windowInputMode);
    if (m_windowInputLen)
        m_port.setInputLen(*m_windowInputLen);
    m_port.setRThreshold(m_windowThreshold);
    // The list is emptied before the calls run, and the turn is already over, so a call the window
    // makes meanwhile goes straight to the port instead of joining the list.
    for (const auto &call : std::exchange(m_held, {}))
        call();
}

std::int32_t SharedPort::baud() const
{
    return parseLineSettings(m_port.Settings().toStdString()).value_or(0);
}

bool SharedPort::setCommPort(std::int16_t n)
{
    return m_port.setCommPort(n);
}

std::int16_t SharedPort::CommPort() const
{
    return m_port.CommPort();
}

bool SharedPort::setSettings(const QString &settings)
{
    // Setting the same string again leaves the tools' requests alone. On a real change, held calls
    // run first, still under the old settings.
    if (m_port.PortOpen() && settings != m_port.Settings())
        loseLine();
    return m_port.setSettings(settings);
}

QString SharedPort::Settings() const
{
    return m_port.Settings();
}

bool SharedPort::setPortOpen(bool open)
{
    // Runs before the reset below, because a held write goes out here while the port is still open
    // and may start a window exchange, which must not survive the change.
    if (m_port.PortOpen())
        loseLine();
    m_windowExchange.reset();
    m_windowWatch.stop();
    return m_port.setPortOpen(open);
}

bool SharedPort::PortOpen() const
{
    return m_port.PortOpen();
}

QString SharedPort::openRefusalHint() const
{
    return m_port.openRefusalHint();
}

bool SharedPort::setInBufferCount(int count)
{
    // Empties the saved copy at once, so the window reads no input even though the real flush is
    // held.
    if (m_toolTurn && count == 0)
        m_windowBuffer.clear();
    return windowCall([this, count] { return m_port.setInBufferCount(count); });
}

int SharedPort::InBufferCount() const
{
    return m_toolTurn ? int(m_windowBuffer.size()) : m_port.InBufferCount();
}

bool SharedPort::setOutBufferCount(int count)
{
    return windowCall([this, count] { return m_port.setOutBufferCount(count); });
}

bool SharedPort::setInputLen(int length)
{
    // Remembered outside a turn too, since endToolTurn() needs it to undo the tool's setting.
    m_windowInputLen = length;
    return windowCall([this, length] { return m_port.setInputLen(length); });
}

bool SharedPort::setInputMode(InputMode mode)
{
    m_windowInputMode = mode;
    return windowCall([this, mode] { return m_port.setInputMode(mode); });
}

bool SharedPort::setRThreshold(std::int16_t count)
{
    // Keeps RThreshold() in step with what the window just set, while the port still runs at the
    // tool's value.
    if (m_toolTurn)
        m_windowThreshold = count;
    return windowCall([this, count] { return m_port.setRThreshold(count); });
}

std::int16_t SharedPort::RThreshold() const
{
    return m_toolTurn ? m_windowThreshold : m_port.RThreshold();
}

bool SharedPort::setSThreshold(std::int16_t count)
{
    return windowCall([this, count] { return m_port.setSThreshold(count); });
}

bool SharedPort::setOutput(const QByteArray &bytes)
{
    // Checked up front because a held call reports true before it has run. The bytes are captured
    // by value, as the call may run after the caller has returned, and the exchange starts only
    // once they are written.
    if (!m_port.PortOpen())
        return false;
    return windowCall([this, bytes] {
        const bool written = m_port.setOutput(bytes);
        if (written)
            windowWrote(bytes);
        return written;
    });
}

QByteArray SharedPort::Input()
{
    // The saved bytes are handed out once; a second read in the same turn is empty.
    if (m_toolTurn)
        return std::exchange(m_windowBuffer, {});
    const QByteArray bytes = m_port.Input();
    if (m_windowExchange)
        settleWindowExchange(m_windowExchange->received(bytesOf(bytes), std::chrono::steady_clock::now(),
                                                        std::chrono::system_clock::now()));
    return bytes;
}

QByteArray SharedPort::bufferedInput()
{
    return m_toolTurn ? m_windowBuffer : m_port.bufferedInput();
}

int SharedPort::CommEvent() const
{
    return m_port.CommEvent();
}

void SharedPort::onComm()
{
    // Read before OnComm is emitted, as a slot may act on the port and change it.
    const int event = m_port.CommEvent();
    if (m_toolTurn) {
        if (event == ReceiveEvent)
            emit toolReceived(m_port.Input());
        if (event != DeviceLostEvent)
            return;
        // Ends the turn first, so that the window's slots see the real port again and not the
        // saved copy.
        loseLine();
        emit OnComm(); // the window's port is gone too
        return;
    }
    emit OnComm();
    if (event == DeviceLostEvent)
        loseLine();
}

bool SharedPort::windowCall(std::function<bool()> call)
{
    if (!m_toolTurn)
        return call();
    m_held.push_back(std::move(call));
    return true; // as the port would take it
}

void SharedPort::windowWrote(const QByteArray &bytes)
{
    // A write shorter than the frame leaves the rest zero, and a longer one is cut to the frame's
    // size.
    Frame frame{};
    std::copy_n(bytes.begin(), std::min<qsizetype>(bytes.size(), qsizetype(frame.size())), frame.begin());
    // The quiet after a complete reply is a tool's line's: so short that a cyclic run leaves turns.
    m_windowExchange.emplace(std::chrono::milliseconds(trailingQuietMs(std::max(baud(), 1))));
    settleWindowExchange(m_windowExchange->requestWritten(NoRequest, frame, {}, std::chrono::steady_clock::now(),
                                                          std::chrono::system_clock::now()));
}

void SharedPort::settleWindowExchange(const std::vector<Exchange> &closed)
{
    const auto next = m_windowExchange->nextWatch();
    if (std::ranges::any_of(closed, &Exchange::asked) || !next) {
        // Cleared before the signal, because SharedLine answers it by asking mayBeginToolTurn(),
        // which refuses while an exchange is set. Callers must not use m_windowExchange afterwards
        // without checking it.
        m_windowExchange.reset();
        m_windowWatch.stop();
        emit windowExchangeOver();
        return;
    }
    // Rounded up so the timer does not wake before the moment asked for: 2.3 ms becomes 3 ms. A
    // moment already past gives 0, which fires on the next pass of the event loop.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*next - std::chrono::steady_clock::now());
    m_windowWatch.start(std::max<std::chrono::milliseconds>(wait, std::chrono::milliseconds(0)));
}

void SharedPort::loseLine()
{
    // Tools drop their requests before the held window calls run, so none of them can take the
    // line in between.
    emit lineLost();
    endToolTurn();
}

} // namespace co2
