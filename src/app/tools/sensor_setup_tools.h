#pragma once
// The tools for setting up many sensors, in the observation window's menu: "地址分配…" (Ctrl+N, the
// addressing line) and "配置快照…" (Ctrl+Shift+S, snapshots compared and applied), both on the main
// window's line in turns with the window.

#include "app/tools/addressing_dialog.h"
#include "app/tools/snapshot_dialog.h"

#include <QObject>
#include <QPointer>

namespace co2 {

class frmMain;
class RequestLine;
class ToolsMenu;

class SensorSetupTools : public QObject {
    Q_OBJECT
public:
    SensorSetupTools(frmMain &window, RequestLine &line, ToolsMenu &menu);
    ~SensorSetupTools() override;

    void openAddressing();
    void openSnapshots();

    AddressingDialog *addressingDialog() const { return m_addressing; }
    SnapshotDialog *snapshotDialog() const { return m_snapshots; }
    // How a write is confirmed (a question box unless a test says otherwise).
    void setConfirmation(SnapshotDialog::Confirm confirm) { m_confirm = std::move(confirm); }

private:
    frmMain &m_window;
    RequestLine &m_line;
    SnapshotDialog::Confirm m_confirm;
    QPointer<AddressingDialog> m_addressing;
    QPointer<SnapshotDialog> m_snapshots;
};

} // namespace co2
