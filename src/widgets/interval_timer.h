#pragma once
// Timer2: an enabled flag and an interval in ms. It ticks only while
// enabled with an interval above 0, and keeps its period (precise timer, no drift).

#include <QObject>
#include <QTimer>

namespace co2 {

class IntervalTimer final : public QObject {
    Q_OBJECT
public:
    explicit IntervalTimer(QObject *parent = nullptr);
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    void setInterval(int ms);
    int interval() const { return m_interval; }
    bool isTicking() const { return m_timer.isActive(); }

signals:
    void Timer();

private:
    void apply();
    QTimer m_timer;
    bool m_enabled = true;
    int m_interval = 0;
};

} // namespace co2
