#pragma once
// The tools that watch the exchanges, with their entries in the observation window's menu:
// "趋势与统计" (Ctrl+T) and "开始记录…" / "停止记录" (Ctrl+L).

#include <QObject>
#include <memory>

class QAction;

namespace co2 {

class ExchangeMonitor;
class frmMain;
class MessageBoxes;
class SessionLog;
class ToolsMenu;
class TrendWindow;

class ExchangeTools final : public QObject {
    Q_OBJECT
public:
    ExchangeTools(frmMain &window, ToolsMenu &menu, ExchangeMonitor &monitor, MessageBoxes &boxes);
    ~ExchangeTools() override;

    // Made when first asked for, so that start-up does not build a window nobody has opened;
    // nothing (after a message) when it cannot be made.
    TrendWindow *trendWindow();
    SessionLog &sessionLog() { return *m_log; }

    void showTrend();
    // Stops a running log, or asks for a file and starts one.
    void toggleLog();

private:
    frmMain &m_window;
    ExchangeMonitor &m_monitor;
    MessageBoxes &m_boxes;
    TrendWindow *m_trend = nullptr; // a window of its own, owned by the main window
    std::unique_ptr<SessionLog> m_log;
    QAction *m_logEntry;
};

} // namespace co2
