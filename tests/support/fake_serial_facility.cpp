/*
 * Keeps the port's state and its written frames in memory; deliver() needs an open port, preload()
 * does not.
 */
#include "fake_serial_facility.h"

namespace co2::test {

void FakeSerialFacility::deliver(const QByteArray &bytes)
{
    if (m_open)
        received(bytes);
}

void FakeSerialFacility::preload(const QByteArray &bytes)
{
    const std::int16_t threshold = RThreshold();
    // Threshold 0 turns receive events off, so the bytes just join the buffer.
    setRThreshold(0);
    received(bytes);
    setRThreshold(threshold);
}

bool FakeSerialFacility::openDevice(const QString &, std::int32_t)
{
    m_open = !refuseOpen;
    if (refuseOpen && !permissionHint.isEmpty())
        refusedPermission(permissionHint);
    return m_open;
}

bool FakeSerialFacility::writeDevice(const QByteArray &bytes)
{
    sent << bytes;
    return true;
}

} // namespace co2::test
