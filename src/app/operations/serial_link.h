#pragma once
// Start-up, port selection, OpenOnComm and saving the port settings: the only places that open
// and close the port, and the only reader and writer of comm.set.

#include <QString>

namespace co2 {

class frmMain;
class MessageBoxes;
class SerialFacility;

class SerialLink {
public:
    SerialLink(frmMain &window, SerialFacility &port, MessageBoxes &boxes, QString programDir);

    void startup(); // Load of frmMain
    void portSelection(); // Click of Combo1
    void saveSettings(); // Click of cmdCom "保存设置"
    void OpenOnComm();

    // A tool that needs the line for itself (the sensor finder) borrows it: the port is closed,
    // and given back at CommRate, open again if it was open before. CommReady is left alone.
    bool lendPort(); // false when the port was closed
    void takeBackPort(bool reopen);

    QString commSetPath() const;
    const QString &programDir() const { return m_programDir; }

private:
    // The steps port selection and saving share: close the link, then take the port of the
    // selected Combo1 entry (false, after "请选择端口", when none is selected).
    bool closeAndTakeSelectedPort();
    // Open, OpenOnComm, and the link counts as ready whether or not the port opened.
    void openLink();

    frmMain &m_window;
    SerialFacility &m_port;
    MessageBoxes &m_boxes;
    QString m_programDir;
};

} // namespace co2
