#pragma once
// The window's serial facility, shared in turns with the tools' requests (SharedLine). While no
// tool has the line every call and event passes through unchanged, and the window's exchange is
// watched by the exchange observer's rules: it is over once its reply is complete and the line
// quiet after it, or its reply wait has ended with nothing come. Only then may a tool's turn begin.
// During one the window's flushes, thresholds and writes are held and replayed in order when it
// ends, the window reads its buffer as the turn found it, and the port's events, bytes and line
// errors are the tool's alone.

#include "core/exchange_observer.h"
#include "platform/serial_facility.h"

#include <QTimer>

#include <functional>
#include <optional>
#include <vector>

namespace co2 {

class SharedPort final : public SerialFacility {
    Q_OBJECT
public:
    explicit SharedPort(SerialFacility &port, QObject *parent = nullptr);

    // Open, no tool's turn under way and the window's exchange over.
    bool mayBeginToolTurn() const;
    // The port for one request of a tool's, in binary with a receive event for every byte.
    SerialFacility &beginToolTurn();
    // The window's input settings back, its held calls replayed in order.
    void endToolTurn();
    bool inToolTurn() const { return m_toolTurn; }
    // The rate the port runs at; 0 when its settings tell none.
    std::int32_t baud() const;

    bool setCommPort(std::int16_t n) override;
    std::int16_t CommPort() const override;
    bool setSettings(const QString &settings) override;
    QString Settings() const override;
    bool setPortOpen(bool open) override;
    bool PortOpen() const override;
    QString openRefusalHint() const override;
    bool setInBufferCount(int count) override;
    int InBufferCount() const override;
    bool setOutBufferCount(int count) override;
    bool setInputLen(int length) override;
    bool setInputMode(InputMode mode) override;
    bool setRThreshold(std::int16_t count) override;
    std::int16_t RThreshold() const override;
    bool setSThreshold(std::int16_t count) override;
    bool setOutput(const QByteArray &bytes) override;
    QByteArray Input() override;
    QByteArray bufferedInput() override;
    int CommEvent() const override;

signals:
    // The window's exchange is over: a tool's request may take the line.
    void windowExchangeOver();
    // Bytes the port received in a tool's turn.
    void toolReceived(const QByteArray &bytes);
    // The window closed its port, changed its rate or the device vanished: a tool's turn under
    // way has ended.
    void lineLost();

private:
    void onComm();
    // The window's call now, or when the tool's turn ends.
    bool windowCall(std::function<bool()> call);
    void windowWrote(const QByteArray &bytes);
    void settleWindowExchange(const std::vector<Exchange> &closed);
    void loseLine();

    SerialFacility &m_port;
    bool m_toolTurn = false;
    std::vector<std::function<bool()>> m_held; // the window's calls in a tool's turn
    QByteArray m_windowBuffer; // in a tool's turn: the window's unread bytes as the turn found them
    std::int16_t m_windowThreshold = 0;
    std::optional<InputMode> m_windowInputMode;
    std::optional<int> m_windowInputLen;
    std::optional<ExchangeObserver> m_windowExchange; // while the window's exchange is not over
    QTimer m_windowWatch;
};

} // namespace co2
