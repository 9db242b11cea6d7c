/*
 * Binds createSerialFacility to Win32SerialFacility; no parent is passed, so the unique_ptr alone
 * owns it.
 */
#include "platform/win32_serial_facility.h"

namespace co2 {

std::unique_ptr<SerialFacility> createSerialFacility(const QString &programDir)
{
    return std::make_unique<Win32SerialFacility>(programDir);
}

} // namespace co2
