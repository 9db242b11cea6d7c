#pragma once
// A pseudo-terminal owned by a test: the tool opens its slave end as a serial device (mapped as
// ports/COMn in a program folder), the test plays the other side of the line on the master end.
//
// The fixture keeps one slave descriptor of its own open for its whole life, so that the master
// never reports EIO while the tool has the slave closed, so that the line settings the tool
// applied can be read back at any time, and so that the kernel does not reuse the pseudo-terminal's
// number (and meet the tool's lock file) before the fixture is gone. That descriptor is in raw
// mode: no echo and no byte translation before the tool opens the device.
// Destroy the tool's facility (or stop the tool) before the fixture.

#include <QByteArray>
#include <QString>

namespace co2::test {

class PseudoTerminal {
public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;

    // False when the pseudo-terminal could not be created (errorText() says why).
    bool isValid() const;
    QString errorText() const;
    // The device the tool opens, such as /dev/pts/3.
    QString slavePath() const;

    // Creates <programDir>/ports/COM<n> as a link to the slave end.
    bool linkAsPort(const QString &programDir, int n) const;

    // Bytes to the tool, in order.
    bool write(const QByteArray &bytes);
    // Every byte the tool has sent that was not taken yet; does not wait.
    QByteArray readAvailable();
    // Runs the event loop until at least count untaken bytes have arrived or timeoutMs passed.
    bool waitForBytes(int count, int timeoutMs = 5000);
    // Whether bytes written to the tool wait in the device for it to read, after waiting up to
    // timeoutMs (without running the event loop) for them to get there.
    bool bytesWaitForTool(int timeoutMs = 0) const;

    // The slave's current line settings in the tool's Settings form, such as "19200,N,8,1"
    // (parity N, E or O; 5 to 8 data bits; 1 or 2 stop bits); empty once closed.
    QString lineSettings() const;

    // The device vanishes, as an unplugged adapter does: the tool's reads fail from now on, and
    // the slave path cannot be opened again.
    void closeMaster();
    bool isOpen() const;

private:
    void drainMaster();

    int m_master = -1;
    int m_slaveHold = -1;
    QString m_slavePath;
    QString m_error;
    QByteArray m_received;
};

} // namespace co2::test
