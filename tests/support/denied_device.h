#pragma once
// A device this process may not open while the object lives, as a serial adapter of the dialout
// group is to a user outside it: its mode is 000, and the calling thread's effective capabilities
// lose the two that override file permissions (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH), so that
// root is refused too (open fails with EACCES). Capabilities belong to a thread: open the device
// on the thread that made the object. Mode and capabilities are restored at the end.

#include <QString>

#include <sys/types.h>

namespace co2::test {

class DeniedDevice {
public:
    explicit DeniedDevice(const QString &path);
    ~DeniedDevice();
    DeniedDevice(const DeniedDevice &) = delete;
    DeniedDevice &operator=(const DeniedDevice &) = delete;

    // False when the mode or the capabilities could not be changed (errorText() says why).
    bool isValid() const { return m_error.isEmpty(); }
    QString errorText() const { return m_error; }

private:
    QString m_path;
    mode_t m_mode = 0;
    bool m_modeChanged = false;
    bool m_capabilitiesDropped = false;
    unsigned m_effective[2] = {0, 0};
    QString m_error;
};

} // namespace co2::test
