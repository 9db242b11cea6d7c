#pragma once
// The tools that watch the exchanges, with their entries in the observation window's menu:
// "趋势与统计" (Ctrl+T), "开始记录…" / "停止记录" (Ctrl+L) and the submenu "记录分文件" (none, daily,
// every 100 MB).

#include <QObject>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class QWidget;

namespace co2 {

class ExchangeHistory;
class ExchangeMonitor;
class frmMain;
class MessageBoxes;
class SessionLog;
class ToolsMenu;

// Makes the trend window ("趋势与统计") on the monitor's history, in the main window's font and
// background and owned by it; nothing, after a message, when it cannot be made. The program hands
// it in: the window lives above this library (src/trend), built directly where the program carries
// it, loaded from a module where it does not (the Linux program).
using TrendWindowMaker = std::function<QWidget *(ExchangeHistory &, MessageBoxes &, QWidget &mainWindow)>;

class ExchangeTools final : public QObject {
    Q_OBJECT
public:
    ExchangeTools(frmMain &window, ToolsMenu &menu, ExchangeMonitor &monitor, MessageBoxes &boxes,
                  TrendWindowMaker makeTrendWindow);
    ~ExchangeTools() override;

    // Made when first asked for, so that start-up does not build a window nobody has opened;
    // nothing (after a message) when it cannot be made.
    QWidget *trendWindow();
    SessionLog &sessionLog() { return *m_log; }

    void showTrend();
    // Stops a running log, or asks for a file and starts one.
    void toggleLog();

private:
    void addSplitChoices(QMenu &menu);

    frmMain &m_window;
    ExchangeMonitor &m_monitor;
    MessageBoxes &m_boxes;
    TrendWindowMaker m_makeTrendWindow;
    QWidget *m_trend = nullptr; // a window of its own, owned by the main window
    std::unique_ptr<SessionLog> m_log;
    QAction *m_logEntry;
};

} // namespace co2
